#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "FileSystem.h"

// The line rules of every text the program loads and saves: a text splits at CR LF, at a
// lone CR and at a lone LF; a last line without a line end still counts; a NUL ends the
// text. Saving writes every line, the last one included, followed by CR LF.
using TLines = std::vector<std::string>;

TLines SplitLines(std::string_view text);

// The lines joined, each followed by CR LF.
std::string JoinLines(const TLines& lines);

// Throws EFOpenError ("Cannot open file %s") when the file cannot be opened.
TLines LoadLines(const std::string& fileName);

// Replaces the file atomically with the lines, each followed by CR LF.
void SaveLines(const std::string& fileName, const TLines& lines);

// Lines joined as SaveLines writes them, CR LF after each, handed on a piece at a time, so
// that a large text is never held whole and each line is copied once. The piece is a buffer
// of its own, written with plain copies (a string's append checks and grows on every one of
// a hundred thousand lines); it starts small and grows to 64 KiB, so a short text costs one
// small allocation. A line longer than a piece is handed on by itself.
class TLinePieces {
public:
    explicit TLinePieces(const std::function<void(std::string_view)>& out);
    TLinePieces(const TLinePieces&) = delete;
    TLinePieces& operator=(const TLinePieces&) = delete;

    void Put(std::string_view line) {
        const std::size_t need = line.size() + 2;
        if (need > room_ - used_ && !MakeRoom(need)) {
            out_(line);
            out_("\r\n");
            return;
        }
        char* p = buffer_.get() + used_;
        if (!line.empty()) std::memcpy(p, line.data(), line.size());
        p[line.size()] = '\r';
        p[line.size() + 1] = '\n';
        used_ += need;
    }

    // Hands on what the piece holds.
    void Flush();

private:
    // Room for `need` more bytes: a full piece handed on, a buffer smaller than a piece made
    // bigger. False when the line is longer than a piece.
    bool MakeRoom(std::size_t need);

    const std::function<void(std::string_view)>& out_;
    std::unique_ptr<char[]> buffer_;
    std::size_t room_;
    std::size_t used_ = 0;
};

// The first byte from p on that is one of `bytes`, or end. Sixteen or eight bytes at a
// time: a script line and most of its fields are short, so the start-up of a library search
// would cost more than the search.
template <std::size_t N>
inline const char* FindAnyByte(const char* p, const char* end, const char (&bytes)[N]) {
#if defined(__SSE2__) || defined(_M_X64)
    if (end - p >= 16) {
        __m128i wanted[N];
        for (std::size_t i = 0; i < N; ++i) wanted[i] = _mm_set1_epi8(bytes[i]);
        const auto found = [&](const char* at) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            __m128i equal = _mm_cmpeq_epi8(chunk, wanted[0]);
            for (std::size_t i = 1; i < N; ++i)
                equal = _mm_or_si128(equal, _mm_cmpeq_epi8(chunk, wanted[i]));
            return static_cast<unsigned>(_mm_movemask_epi8(equal));
        };
        for (; end - p >= 16; p += 16)
            if (const unsigned f = found(p)) return p + std::countr_zero(f);
        if (p == end) return end;
        // The last 16 bytes, less those already looked at: one load in place of a loop over
        // the rest.
        const unsigned seen = static_cast<unsigned>(16 - (end - p));
        if (const unsigned f = found(end - 16) >> seen) return p + std::countr_zero(f);
        return end;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            // A byte of x is zero where the text has that byte; the lowest flagged byte is
            // exact (a false flag only ever follows a true one).
            std::uint64_t found = 0;
            for (const char b : bytes) {
                const std::uint64_t x = word ^ (ones * static_cast<unsigned char>(b));
                found |= (x - ones) & ~x & highs;
            }
            if (found) return p + (std::countr_zero(found) >> 3);
            p += 8;
        }
    }
    for (; p < end; ++p)
        for (const char b : bytes)
            if (*p == b) return p;
    return end;
}

// The first CR or LF from p on, or end.
inline const char* FindLineEnd(const char* p, const char* end) {
    return FindAnyByte(p, end, {'\r', '\n'});
}

// The first c from p on, or end. The library searches a long text faster.
const char* FindByteInLongText(const char* p, const char* end, char c);

inline const char* FindByte(const char* p, const char* end, char c) {
    if (end - p >= 256) return FindByteInLongText(p, end, c);
    const char bytes[] = {c};
    return FindAnyByte(p, end, bytes);
}

// The position of the first c in the text from `from` on, or npos, as std::string_view::find.
inline std::size_t FindByte(std::string_view text, char c, std::size_t from = 0) {
    if (from >= text.size()) return std::string_view::npos;
    const char* const end = text.data() + text.size();
    const char* at = FindByte(text.data() + from, end, c);
    return at == end ? std::string_view::npos : static_cast<std::size_t>(at - text.data());
}

// Calls line(std::string_view) with every line of the text, by the line rules above.
template <typename F>
void ForEachLine(std::string_view text, F&& line) {
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* eol = FindLineEnd(p, end);
        line(std::string_view(p, static_cast<std::size_t>(eol - p)));
        if (eol == end) break;
        p = eol + 1;
        if (*eol == '\r' && p < end && *p == '\n') ++p;
    }
}

// The lines of a text that comes in pieces, the same as ForEachLine gives for the whole
// text: a line may run across pieces, and so may a CR LF.
class TLineSplitter {
public:
    // Calls line with every line the piece completes. False once a NUL has ended the text:
    // later pieces add nothing.
    template <typename F>
    bool Feed(std::string_view piece, F&& line) {
        if (ended_) return false;
        if (const auto nul = piece.find('\0'); nul != std::string_view::npos) {
            piece = piece.substr(0, nul);
            ended_ = true;
        }
        const char* p = piece.data();
        const char* const end = p + piece.size();
        if (afterCr_ && p < end) {
            afterCr_ = false;
            if (*p == '\n') ++p;
        }
        while (p < end) {
            const char* eol = FindLineEnd(p, end);
            if (eol == end) {
                carry_.append(p, end);
                break;
            }
            if (carry_.empty()) {
                line(std::string_view(p, static_cast<std::size_t>(eol - p)));
            } else {
                carry_.append(p, eol);
                line(std::string_view(carry_));
                carry_.clear();
            }
            p = eol + 1;
            if (*eol == '\r') {
                if (p == end)
                    afterCr_ = true;
                else if (*p == '\n')
                    ++p;
            }
        }
        return !ended_;
    }

    // Calls line with the last line when the text ended inside it.
    template <typename F>
    void Finish(F&& line) {
        if (!carry_.empty()) line(std::string_view(carry_));
        carry_.clear();
    }

private:
    std::string carry_;     // the start of a line that an earlier piece ended inside
    bool afterCr_ = false;  // the piece before ended with a CR: a leading LF belongs to it
    bool ended_ = false;    // a NUL ended the text
};

// Calls line with every line of the file, by the line rules above, reading the file a
// piece at a time so that it is never held whole. Throws as ReadFileBytes does; the lines of
// the pieces read before a failure have been handed on by then.
template <typename F>
void ForEachFileLine(const std::string& fileName, F&& line) {
    TLineSplitter splitter;
    ReadFilePieces(fileName, [&](std::string_view piece) { return splitter.Feed(piece, line); });
    splitter.Finish(line);
}
