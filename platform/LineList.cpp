#include "LineList.h"

#include <cstring>
#include <memory>

const char* FindByteInLongText(const char* p, const char* end, char c) {
    const void* found = std::memchr(p, c, static_cast<std::size_t>(end - p));
    return found ? static_cast<const char*>(found) : end;
}

TLines SplitLines(std::string_view text) {
    TLines lines;
    ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::string JoinLines(const TLines& lines) {
    std::size_t total = 0;
    for (const auto& line : lines) total += line.size() + 2;
    std::string text;
    text.reserve(total);
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

TLines LoadLines(const std::string& fileName) { return SplitLines(ReadFileBytes(fileName)); }

// The joined text is handed on a piece at a time, so that a large list is never copied
// whole: the copy would cost more than writing it.
void SaveLines(const std::string& fileName, const TLines& lines) {
    ReplaceFileWith(fileName, [&](const TBytesOut& out) {
        constexpr std::size_t Piece = 1 << 16;
        const auto buffer = std::make_unique<char[]>(Piece);
        std::size_t used = 0;
        for (const auto& line : lines) {
            const std::size_t n = line.size() + 2;
            if (used + n > Piece) {
                out(std::string_view(buffer.get(), used));
                used = 0;
            }
            if (n > Piece) {  // a line longer than a piece goes on its own
                out(line);
                out("\r\n");
                continue;
            }
            char* p = buffer.get() + used;
            std::memcpy(p, line.data(), line.size());
            p[n - 2] = '\r';
            p[n - 1] = '\n';
            used += n;
        }
        if (used > 0) out(std::string_view(buffer.get(), used));
    });
}
