// The crossing between the model's code page 1250 bytes and the widgets' Unicode, made by
// the model's own table of the code page on every build (a Qt without ICU has no converter
// of it).
#include <gtest/gtest.h>

#include <QStringDecoder>
#include <QStringEncoder>

#include "Texts.h"

namespace {

std::string AllBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

TEST(Cp1250Texts, PolishLettersAndSignsBothWays) {
    const std::string bytes = "\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\x80\x84\x96";
    const QString text = QStringLiteral("ĄĆĘŁŃÓŚŹŻąćęłńóśźż€„–");
    EXPECT_EQ(ToQ(bytes), text);
    EXPECT_EQ(FromQ(text), bytes);
}

TEST(Cp1250Texts, EveryByteSurvivesARoundTrip) {
    // The five bytes the code page leaves unused too, as the control characters of their
    // numbers.
    const QString text = ToQ(AllBytes());
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(FromQ(text), AllBytes());
    EXPECT_EQ(text[0x81], QChar(0x81));
}

TEST(Cp1250Texts, ACharacterOutsideTheCodePageIsOneSubstituteAndAnInvisibleOneNone) {
    EXPECT_EQ(FromQ(QStringLiteral("a\u0100b\U0001F600c")), std::string("a\x1A" "b\x1A" "c"));
    EXPECT_EQ(FromQ(QString(QChar(0xD800))), std::string("\x1A"));
    EXPECT_EQ(FromQ(QStringLiteral("a\u200Db\uFEFFc\U000E0041")), "abc");
}

// Where Qt has ICU (Debian's), its converter of the code page is the reference.
TEST(Cp1250Texts, AgreesWithQtsConverterWhereThereIsOne) {
    QStringDecoder decode("windows-1250");
    QStringEncoder encode("windows-1250");
    if (!decode.isValid() || !encode.isValid()) GTEST_SKIP() << "this Qt has no converter of code page 1250";
    const QByteArray bytes = QByteArray::fromStdString(AllBytes());
    const QString text = decode(bytes);
    EXPECT_EQ(ToQ(AllBytes()), text);
    EXPECT_EQ(FromQ(text), AllBytes());
    // Every character, one at a time, so that a difference names it.
    for (char32_t u = 1; u < 0x110000; ++u) {
        if (u >= 0xD800 && u < 0xE000) continue;
        const QString one = QString::fromUcs4(&u, 1);
        ASSERT_EQ(FromQ(one), QByteArray(encode(one)).toStdString()) << "U+" << std::hex << unsigned(u);
    }
}

}  // namespace
