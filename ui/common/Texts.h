#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "LineList.h"

// The model keeps texts as code page 1250 bytes, exactly as in the files; widgets show
// Unicode. These are the only crossings between the two.
QString ToQ(std::string_view cp1250);
std::string FromQ(const QString& text);

// A memo's text as the lines the model's line lists hold, and back. A memo shows its
// lines joined by line feeds, with no line end after the last one.
TLines MemoLines(const QString& memoText);
QString MemoText(const TLines& lines);

// A file name from a dialog as the platform's path bytes, and back.
std::string PathBytes(const QString& path);
QString PathText(const std::string& bytes);

// The user's decimal separator, for numbers shown in edits.
char UserDecimalSeparator();
