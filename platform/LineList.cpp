#include "LineList.h"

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
        std::string text;
        text.reserve(Piece + 4096);
        for (const auto& line : lines) {
            text += line;
            text += "\r\n";
            if (text.size() >= Piece) {
                out(text);
                text.clear();
            }
        }
        if (!text.empty()) out(text);
    });
}

TLineViews SplitLineViews(std::string_view text) {
    TLineViews lines;
    ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}
