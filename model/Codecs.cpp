#include "Codecs.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "Errors.h"
#include "FileSystem.h"
#include "LineList.h"

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

void AppendNumber(std::string& out, unsigned value) {
    char buf[16];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

namespace {

[[noreturn]] void NotInteger(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

[[noreturn]] void NotFloat(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The text of a value that is, once rounded to a double, a decimal of at most 15 digits and
// 0 to 6 of them after the point, from 0.0001 on: the general format with 15 digits writes
// that decimal (it is the 15-digit number nearest the value, as a double holds more than 15
// digits), and the decimal is found with a few multiplications where the general format
// costs a thousand instructions. Null for any other value. Script cameras are such numbers.
char* ShortDecimalForm(char* out, double value) {
    static constexpr double Scale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    static constexpr std::uint64_t Least[] = {1, 1, 1, 1, 1, 10, 100};  // 0.0001 on
    const double magnitude = std::fabs(value);
    for (int decimals = 0; decimals < 7; ++decimals) {
        const double scaled = magnitude * Scale[decimals];
        if (!(scaled < 1e15)) return nullptr;
        std::uint64_t n = static_cast<std::uint64_t>(scaled);  // a whole number, when it is one
        if (static_cast<double>(n) != scaled) continue;
        // Exact: n and the scale are doubles without rounding, and the division rounds once.
        if (n < Least[decimals] || static_cast<double>(n) / Scale[decimals] != magnitude) continue;
        while (decimals > 0 && n % 10 == 0) n /= 10, --decimals;
        char digits[16];
        char* const end = digits + sizeof digits;
        char* first = end;
        do *--first = static_cast<char>('0' + n % 10);
        while ((n /= 10) != 0);
        if (value < 0) *out++ = '-';
        if (end - first <= decimals) {
            *out++ = '0';
            *out++ = '.';
            for (auto zeros = decimals - (end - first); zeros > 0; --zeros) *out++ = '0';
        }
        for (const char* d = first; d < end; ++d) {
            if (end - d == decimals && d != first) *out++ = '.';
            *out++ = *d;
        }
        return out;
    }
    return nullptr;
}

// Where the first significant digit of a number in the normalised form [-]d*[.d*][e[+-]d+]
// stands: 0 for 1 to 9.99, negative below 1, positive from 10. Saturates far out.
long long DecimalMagnitude(std::string_view norm) {
    const auto ePos = norm.find('e');
    const std::string_view mantissa = norm.substr(0, ePos);
    long long exponent = 0;
    if (ePos != std::string_view::npos) {
        std::string_view e = norm.substr(ePos + 1);
        const bool negative = !e.empty() && e.front() == '-';
        if (!e.empty() && (e.front() == '-' || e.front() == '+')) e.remove_prefix(1);
        for (char c : e) exponent = std::min(exponent * 10 + (c - '0'), 1000000000LL);
        if (negative) exponent = -exponent;
    }
    const auto point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    const auto firstWhole = whole.find_first_not_of("-0");
    if (firstWhole != std::string_view::npos)
        return exponent + static_cast<long long>(whole.size() - firstWhole) - 1;
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    const auto firstFraction = fraction.find_first_not_of('0');
    if (firstFraction == std::string_view::npos) return 0;  // zero
    return exponent - static_cast<long long>(firstFraction) - 1;
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
    // Most numbers of a script: up to nine decimal digits and nothing else, which always fit.
    if (!text.empty() && text.size() <= 9) {
        std::int32_t v = 0;
        std::size_t i = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) v = v * 10 + (text[i] - '0');
        if (i == text.size()) return v;
    }
    std::string_view s = text;
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    if (s.empty()) NotInteger(text);

    // Hexadecimal: "$", "x", "X", "0x", "0X", no sign.
    std::size_t hexStart = 0;
    if (s.front() == '$' || s.front() == 'x' || s.front() == 'X')
        hexStart = 1;
    else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        hexStart = 2;
    if (hexStart) {
        s.remove_prefix(hexStart);
        if (s.empty()) NotInteger(text);
        std::uint64_t v = 0;
        for (char c : s) {
            const int d = HexDigit(c);
            if (d < 0) NotInteger(text);
            v = v * 16 + static_cast<unsigned>(d);
            if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                NotInteger(text);
        }
        return static_cast<std::int32_t>(v);
    }

    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) NotInteger(text);
    const std::uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
    std::uint64_t v = 0;
    for (char c : s) {
        if (!IsDigit(c)) NotInteger(text);
        v = v * 10 + static_cast<unsigned>(c - '0');
        if (v > limit) NotInteger(text);
    }
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(v))
                    : static_cast<std::int32_t>(v);
}

std::string FloatToStr(double value, char decimalSeparator) {
    std::string out;
    AppendFloat(out, value, decimalSeparator);
    return out;
}

namespace {

// The text of AppendFloat at out, at most 24 bytes; returns its end.
char* FloatChars(char* out, double value, char decimalSeparator) {
    if (std::isnan(value)) return std::copy_n("NAN", 3, out);
    if (std::isinf(value))
        return value < 0 ? std::copy_n("-INF", 4, out) : std::copy_n("INF", 3, out);
    if (value == 0) {
        *out = '0';
        return out + 1;
    }
    char* const start = out;
    char* end = ShortDecimalForm(out, value);
    if (!end) {
        // The general format with 15 digits is this form already (plain for decimal exponents
        // -4 to 14, trailing zeros dropped), independent of the C locale; only the exponent
        // is written without "+" and leading zeros.
        end = std::to_chars(out, out + 32, value, std::chars_format::general, 15).ptr;
        if (char* e = std::find(out, end, 'e'); e != end) {
            const char* digits = e + 1;
            const bool negative = *digits == '-';
            if (*digits == '+' || *digits == '-') ++digits;
            while (digits + 1 < end && *digits == '0') ++digits;
            *e++ = 'E';
            if (negative) *e++ = '-';
            end = std::copy(digits, static_cast<const char*>(end), e);
        }
    }
    if (decimalSeparator != '.')
        if (char* dot = std::find(start, end, '.'); dot != end) *dot = decimalSeparator;
    return end;
}

}  // namespace

void AppendFloat(std::string& out, double value, char decimalSeparator) {
    char buf[32];
    out.append(buf, FloatChars(buf, value, decimalSeparator));
}

double StrToFloat(std::string_view text, char decimalSeparator) {
    std::string_view s = text;
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);

    // Most numbers of a script: a sign, at most 15 digits and the separator. The digits and
    // the power of ten are doubles without rounding, so the one division rounds once, as
    // from_chars does, for a far smaller cost; every other form takes the long way.
    if (!IsDigit(decimalSeparator)) {
        const char* p = s.data();
        const char* const end = p + s.size();
        const bool negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+')) ++p;
        std::uint64_t digits = 0;
        int count = 0, fractionDigits = -1;  // -1: no separator yet
        for (; p < end; ++p) {
            if (IsDigit(*p)) {
                digits = digits * 10 + static_cast<unsigned>(*p - '0');
                ++count;
                if (fractionDigits >= 0) ++fractionDigits;
            } else if (*p == decimalSeparator && fractionDigits < 0) {
                fractionDigits = 0;
            } else {
                break;
            }
            if (count > 15) break;
        }
        if (p == end && count > 0) {
            static constexpr double Power[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
            double value = static_cast<double>(digits);
            if (fractionDigits > 0) value /= Power[fractionDigits];
            return negative ? -value : value;
        }
    }

    // Rebuilt in the one form from_chars reads, so the user's separator never reaches it.
    // The form is never longer than the text; a number in a script is short, so it is
    // built on the stack.
    char shortForm[64];
    std::string longForm;
    char* const form =
        s.size() <= sizeof shortForm ? shortForm : (longForm.resize(s.size()), longForm.data());
    char* out = form;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') *out++ = '-';
        ++i;
    }
    std::size_t mantissaDigits = 0;
    while (i < s.size() && IsDigit(s[i])) *out++ = s[i++], ++mantissaDigits;
    if (i < s.size() && s[i] == decimalSeparator) {
        *out++ = '.';
        ++i;
        while (i < s.size() && IsDigit(s[i])) *out++ = s[i++], ++mantissaDigits;
    }
    if (mantissaDigits == 0) NotFloat(text);
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        *out++ = 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) *out++ = s[i++];
        std::size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) *out++ = s[i++], ++expDigits;
        if (expDigits == 0) NotFloat(text);
    }
    if (i != s.size()) NotFloat(text);
    const std::string_view norm(form, static_cast<std::size_t>(out - form));

    double value = 0;
    const auto res = std::from_chars(norm.data(), norm.data() + norm.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too small to hold rounds to zero; too large to hold is refused.
        if (DecimalMagnitude(norm) >= 0) NotFloat(text);
        return norm.front() == '-' ? -0.0 : 0.0;
    }
    if (res.ec != std::errc() || res.ptr != norm.data() + norm.size() || !std::isfinite(value))
        NotFloat(text);
    return value;
}

std::string GetField(std::string_view text, std::int32_t n, char separator) {
    if (n <= 0) return {};
    std::size_t start = 0;
    for (std::int32_t field = 1; field < n; ++field) {
        const auto next = text.find(separator, start);
        if (next == std::string_view::npos) break;  // past the last field: repeat the last one
        start = next + 1;
    }
    const auto end = text.find(separator, start);
    return std::string(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
}

int SeparatorPos(std::string_view text, char separator, std::uint8_t n) {
    if (n == 0) return 0;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == separator && ++count == n) return static_cast<int>(i + 1);
    return 0;
}

void TrimLeading(char c, std::string& text) {
    const auto first = text.find_first_not_of(c);
    text.erase(0, first == std::string::npos ? text.size() : first);
}

std::string UpperText(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string FlagText(bool flag) { return flag ? "ENABLED" : "DISABLED"; }

namespace {

// Fields 1 to N of the text, cut as GetField cuts them, in one scan.
template <std::size_t N>
std::array<std::string_view, N> Fields(std::string_view text, char separator) {
    std::array<std::string_view, N> fields;
    std::size_t start = 0;
    for (std::size_t n = 0; n < N; ++n) {
        const auto end = FindByte(text, separator, start);
        fields[n] = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        // Past the last field the last one is repeated.
        if (end != std::string_view::npos) start = end + 1;
    }
    return fields;
}

std::string_view WithoutLeading(char c, std::string_view text) {
    const auto first = text.find_first_not_of(c);
    return text.substr(first == std::string_view::npos ? text.size() : first);
}

}  // namespace

bool ParseFlag(std::string_view text) {
    return WithoutLeading(' ', text) == "ENABLED";
}

TCamera ParseCamera(std::string_view text, char decimalSeparator) {
    const auto f = Fields<7>(WithoutLeading(' ', text), ',');
    TCamera c;
    c.X1 = StrToFloat(f[0], decimalSeparator);
    c.Y1 = StrToFloat(f[1], decimalSeparator);
    c.Z1 = StrToFloat(f[2], decimalSeparator);
    c.X2 = StrToFloat(f[3], decimalSeparator);
    c.Y2 = StrToFloat(f[4], decimalSeparator);
    c.Z2 = StrToFloat(f[5], decimalSeparator);
    c.Room = static_cast<std::uint16_t>(StrToInt(f[6]));
    return c;
}

std::string CameraText(const TCamera& c, char decimalSeparator) {
    std::string s;
    AppendCamera(s, c, decimalSeparator);
    return s;
}

// Made on the stack and appended once: a camera line is written for every level.
void AppendCamera(std::string& out, const TCamera& c, char decimalSeparator) {
    char buf[6 * 32 + 8];
    char* p = buf;
    for (double v : {c.X1, c.Y1, c.Z1, c.X2, c.Y2, c.Z2}) {
        p = FloatChars(p, v, decimalSeparator);
        *p++ = ',';
    }
    out.append(buf, std::to_chars(p, buf + sizeof buf, c.Room).ptr);
}

TLayer1 ParseLayer(std::string_view text) {
    const auto f = Fields<4>(WithoutLeading(' ', text), ',');
    TLayer1 l;
    l.Red = static_cast<std::uint8_t>(StrToInt(f[0]));
    l.Green = static_cast<std::uint8_t>(StrToInt(f[1]));
    l.Blue = static_cast<std::uint8_t>(StrToInt(f[2]));
    l.Speed = static_cast<std::uint8_t>(StrToInt(f[3]));
    return l;
}

std::string LayerText(const TLayer1& l) {
    std::string s;
    AppendLayer(s, l);
    return s;
}

void AppendLayer(std::string& out, const TLayer1& l) {
    AppendNumber(out, l.Red);
    out += ',';
    AppendNumber(out, l.Green);
    out += ',';
    AppendNumber(out, l.Blue);
    out += ',';
    AppendNumber(out, l.Speed);
}

std::string TrackName(std::uint16_t n) {
    std::string s = IntToStr(n);
    if (s.size() < 3) s.insert(0, 3 - s.size(), '0');
    return s;
}

bool FileCanOpen(const std::string& fileName) { return FileCanOpenReadWrite(fileName); }

char16_t Cp1250Char(unsigned char byte) {
    // Code points of the bytes 0x80 to 0xFF; 0 where the code page leaves a byte unused.
    static constexpr char16_t High[128] = {
        0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160,
        0x2039, 0x015A, 0x0164, 0x017D, 0x0179, 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0,
        0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB,
        0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6,
        0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1,
        0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A,
        0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
        0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2,
        0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED,
        0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159,
        0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};
    return byte < 0x80 ? byte : High[byte - 0x80];
}

std::string Cp1250ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        const char16_t u = Cp1250Char(c);
        if (u == 0 && c != 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD for bytes the code page leaves unused
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}
