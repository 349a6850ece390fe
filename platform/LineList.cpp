#include "LineList.h"

#include "FileSystem.h"

namespace {

// Calls `line` with every line of the text, by the line rules above.
template <typename F>
void ForEachLine(std::string_view text, F&& line) {
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    std::size_t start = 0;
    const std::size_t n = text.size();
    const char* p = text.data();
    while (start < n) {
        // memchr for CR and LF separately would scan twice; one pass over the bytes is enough.
        std::size_t i = start;
        while (i < n && p[i] != '\r' && p[i] != '\n') ++i;
        line(std::string_view(p + start, i - start));
        if (i < n && p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
        start = i + 1;
    }
}

}  // namespace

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
