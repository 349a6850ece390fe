#include "Texts.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>

QString ToQ(std::string_view cp1250) {
    QStringDecoder decode("windows-1250");
    return decode(QByteArrayView(cp1250.data(), static_cast<qsizetype>(cp1250.size())));
}

std::string FromQ(const QString& text) {
    QStringEncoder encode("windows-1250", QStringConverter::Flag::Default);
    const QByteArray bytes = encode(text);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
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
