/*
 * Turns whole texts into lists of lines and back, and saves a list by streaming it through a
 * growing buffer into the file replacement, so the joined text never exists in memory at once.
 */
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

namespace {

constexpr std::size_t Piece = 1 << 16;  // large enough that handing it on costs nothing
constexpr std::size_t FirstRoom = 4096;

}  // namespace

// Only a reference to `out` is kept, so the function must outlive this object.
TLinePieces::TLinePieces(const std::function<void(std::string_view)>& out)
    : out_(out), buffer_(new char[FirstRoom]), room_(FirstRoom) {}

void TLinePieces::Flush() {
    if (used_ != 0) out_(std::string_view(buffer_.get(), used_));
    used_ = 0;
}

bool TLinePieces::MakeRoom(std::size_t need) {
    // Flushing comes before the length test, so an overlong line that Put hands on directly still
    // follows the lines buffered earlier.
    if (used_ + need > Piece) Flush();  // the piece is full: handed on first
    if (need > Piece) return false;
    if (used_ + need <= room_) return true;
    // Doubling from 4096 stops at 65536 at most: with 4000 bytes used and 200 needed, room becomes
    // 8192.
    std::size_t room = room_;
    while (room < used_ + need) room *= 2;
    std::unique_ptr<char[]> bigger(new char[room]);
    if (used_ != 0) std::memcpy(bigger.get(), buffer_.get(), used_);
    buffer_ = std::move(bigger);
    room_ = room;
    return true;
}

void SaveLines(const std::string& fileName, const TLines& lines) {
    ReplaceFileWith(fileName, [&](const TBytesOut& out) {
        TLinePieces pieces(out);
        for (const auto& line : lines) pieces.Put(line);
        // Nothing flushes on destruction, so without this call the last lines would be missing
        // from the file.
        pieces.Flush();
    });
}
