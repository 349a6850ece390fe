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

void SaveLines(const std::string& fileName, const TLines& lines) {
    ReplaceFile(fileName, JoinLines(lines));
}

TLineViews SplitLineViews(std::string_view text) {
    TLineViews lines;
    ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}
