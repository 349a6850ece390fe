#include "Texts.h"

#include <QFile>
#include <QLocale>
#include <array>

#include "Codecs.h"

// Code page 1250 both ways, from the model's one table of it (Qt converts named code pages
// only with ICU, which a Windows build of Qt may lack). As the system's converters do, the
// five unused bytes stand for the control characters of the same numbers, so that any
// bytes survive a round trip; a character outside the code page becomes SUB (0x1A), one that
// shows nothing is left out.
namespace {

const std::array<char16_t, 256>& CharsOfBytes() {
    static const std::array<char16_t, 256> chars = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char16_t u = Cp1250Char(static_cast<unsigned char>(b));
            t[static_cast<std::size_t>(b)] = u == 0 ? static_cast<char16_t>(b) : u;
        }
        return t;
    }();
    return chars;
}

constexpr char kNoSuchByte = 0x1A;

// Characters that show nothing (joiners, direction marks, variation selectors, the byte order
// mark): dropped rather than substituted, as the system's converters do.
bool Invisible(char32_t u) {
    return u == 0x034F || u == 0x061C || u == 0x115F || u == 0x1160 || u == 0x17B4 || u == 0x17B5 ||
           (u >= 0x180B && u <= 0x180F) || (u >= 0x200B && u <= 0x200F) ||
           (u >= 0x202A && u <= 0x202E) || (u >= 0x2060 && u <= 0x206F) || u == 0x3164 ||
           (u >= 0xFE00 && u <= 0xFE0F) || u == 0xFEFF || u == 0xFFA0 || (u >= 0xFFF0 && u <= 0xFFF8) ||
           (u >= 0x1BCA0 && u <= 0x1BCA3) || (u >= 0x1D173 && u <= 0x1D17A) ||
           (u >= 0xE0000 && u <= 0xE0FFF);
}

// The byte of every character of the Basic Multilingual Plane; kNoSuchByte where none.
const std::array<char, 0x10000>& BytesOfChars() {
    static const std::array<char, 0x10000> bytes = [] {
        std::array<char, 0x10000> t;
        t.fill(kNoSuchByte);
        for (int b = 0; b < 256; ++b) t[CharsOfBytes()[static_cast<std::size_t>(b)]] = static_cast<char>(b);
        return t;
    }();
    return bytes;
}

}  // namespace

QString ToQ(std::string_view cp1250) {
    const auto& chars = CharsOfBytes();
    QString text(static_cast<qsizetype>(cp1250.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (unsigned char c : cp1250) *out++ = QChar(chars[c]);
    return text;
}

std::string FromQ(const QString& text) {
    const auto& bytes = BytesOfChars();
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // One character, two halves.
            if (!Invisible(QChar::surrogateToUcs4(c, text[i + 1]))) out += kNoSuchByte;
            ++i;
        } else if (!Invisible(c.unicode())) {
            out += bytes[c.unicode()];
        }
    }
    return out;
}

TLines MemoLines(const QString& memoText) {
    // A memo's lines are its text cut at every line feed: n line feeds make n + 1 lines,
    // so a last empty line survives; an empty memo has no lines.
    TLines lines;
    if (memoText.isEmpty()) return lines;
    const std::string bytes = FromQ(memoText);
    std::size_t start = 0;
    for (;;) {
        const auto end = bytes.find('\n', start);
        lines.emplace_back(bytes, start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

QString MemoText(const TLines& lines) {
    std::string joined;
    std::size_t total = 0;
    for (const auto& line : lines) total += line.size() + 1;
    joined.reserve(total);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) joined += '\n';
        joined += lines[i];
    }
    return ToQ(joined);
}

std::string PathBytes(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString PathText(const std::string& bytes) {
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

char UserDecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point[0].unicode() < 0x80 ? static_cast<char>(point[0].unicode())
                                                          : '.';
}
