#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Records.h"

// The value formats of the script text and the small text functions the reader, the
// writer and the audio preview share. Script text always uses a full stop as the decimal
// separator; the windows pass the user's own separator for what they show.

// --- Number conversions -----------------------------------------------------------------

// Decimal text, a leading "-" when negative.
std::string IntToStr(std::int64_t value);
// Its decimal digits appended to `out`, as IntToStr gives them.
void AppendNumber(std::string& out, unsigned value);

// Leading spaces are skipped; then an optional sign and decimal digits, or a hexadecimal
// number after "$", "x", "X", "0x" or "0X". Nothing may follow. The value must fit 32
// signed bits. Otherwise EConvertError "'%s' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);

// At most 15 significant digits, plain notation for exponents -3 to 15 (of 0.d1d2...),
// otherwise d1.d2...E[-]x. Zero is "0".
std::string FloatToStr(double value, char decimalSeparator = '.');
// The same text appended to `out`.
void AppendFloat(std::string& out, double value, char decimalSeparator = '.');

// Blanks (spaces) around; an optional sign, digits, optionally the separator and digits,
// optionally an exponent. Otherwise EConvertError "'%s' is not a valid floating point value".
double StrToFloat(std::string_view text, char decimalSeparator = '.');

// --- Text utilities ---------------------------------------------------------------------

// Field n (from 1) of the text cut at every separator. Past the last field the last field
// is repeated; n of 0 or less gives an empty text.
std::string GetField(std::string_view text, std::int32_t n, char separator);

// The position (from 1) of the n-th separator, 0 when n is 0 or there are fewer.
int SeparatorPos(std::string_view text, char separator, std::uint8_t n);

// Removes every c from the front of the text.
void TrimLeading(char c, std::string& text);

// The letters a to z made capitals; every other byte unchanged.
std::string UpperText(std::string_view text);

// The Unicode character of a byte of code page 1250; 0 for the five bytes the code page
// leaves unused. The one table of the code page, for the command line and the windows.
char16_t Cp1250Char(unsigned char byte);

// A text of the script's code page 1250 as UTF-8, for a terminal or a file name; bytes the
// code page leaves unused become U+FFFD.
std::string Cp1250ToUtf8(std::string_view text);

// --- Value forms ------------------------------------------------------------------------

bool ParseFlag(std::string_view text);
std::string FlagText(bool flag);

// Six floats and a room number joined by ","; the room keeps its low 16 bits. Fails with
// the first field that does not convert, delivering nothing.
TCamera ParseCamera(std::string_view text, char decimalSeparator = '.');
std::string CameraText(const TCamera& camera, char decimalSeparator = '.');
void AppendCamera(std::string& out, const TCamera& camera, char decimalSeparator = '.');

// Red, green, blue and speed joined by ","; each keeps its low 8 bits.
TLayer1 ParseLayer(std::string_view text);
std::string LayerText(const TLayer1& layer);
void AppendLayer(std::string& out, const TLayer1& layer);

// The track number with leading zeros to three digits: 7 gives "007".
std::string TrackName(std::uint16_t n);

// True when the existing file opens for reading and writing; never fails.
bool FileCanOpen(const std::string& fileName);
