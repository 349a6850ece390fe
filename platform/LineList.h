#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// The same lines as views into the text, for readers that only look at them.
using TLineViews = std::vector<std::string_view>;
TLineViews SplitLineViews(std::string_view text);
