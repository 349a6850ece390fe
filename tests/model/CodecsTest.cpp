// Value codecs, number conversions and text utilities.

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <locale>
#include <optional>
#include <string>
#include <vector>

#include "Codecs.h"
#include "Errors.h"
#include "CommaLocale.h"
#include "TempDir.h"

namespace {

// The message of the EConvertError the call raises, or "<no error>".
template <class F>
std::string ConvertErrorOf(F&& f) {
    // Only EConvertError is caught here. Another exception type passes through the helper, and
    // GoogleTest reports it as a failure of the test.
    try {
        f();
    } catch (const EConvertError& e) {
        return e.what();
    }
    // Reached when the call returned normally. This text equals none of the expected messages, so
    // a call that accepts a bad value fails the comparison instead of passing unnoticed.
    return "<no error>";
}

// The text goes between the quotes exactly as given, blanks included, so "7 " is expected as '7 '
// with its space.
std::string IntError(const std::string& text) {
    return "'" + text + "' is not a valid integer value";
}

std::string FloatError(const std::string& text) {
    return "'" + text + "' is not a valid floating point value";
}

}  // namespace

// --- IntToStr ----------------------------------------------------------------------------

TEST(IntToStr, DecimalWithMinusOnlyForNegatives) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(7), "7");
    EXPECT_EQ(IntToStr(-1445), "-1445");
    EXPECT_EQ(IntToStr(65535), "65535");
    // The magnitude of the minimum, 2147483648, does not fit in a signed 32-bit integer, so a
    // conversion that first negates the number would overflow on this value.
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int32_t>::max()), "2147483647");
}

// --- StrToInt ----------------------------------------------------------------------------

struct IntCase {
    const char* text;
    std::int32_t value;
};

class StrToIntAccepts : public ::testing::TestWithParam<IntCase> {};

TEST_P(StrToIntAccepts, GivesTheValue) {
    const auto& c = GetParam();
    // Zero is also the expected value of rows such as "-0" and "$0". For those a throwing call
    // would leave v looking right, and the no-throw check is what exposes it.
    std::int32_t v = 0;
    EXPECT_NO_THROW(v = StrToInt(c.text)) << "text [" << c.text << "]";
    EXPECT_EQ(v, c.value) << "text [" << c.text << "]";
}

// Leading spaces are skipped, then comes either an optional sign with decimal digits or a
// hexadecimal introducer. The limit lies on the value, not on the number of digits, so a long run
// of zeros before 12 still gives 12. In "$1F" the digits give 1 * 16 + 15 = 31.
INSTANTIATE_TEST_SUITE_P(
    Table, StrToIntAccepts,
    ::testing::Values(IntCase{"0", 0}, IntCase{"7", 7}, IntCase{"104", 104},
                      IntCase{"-1", -1}, IntCase{"+42", 42}, IntCase{"-0", 0},
                      IntCase{"007", 7}, IntCase{"000000000000000000012", 12},
                      IntCase{" 5", 5}, IntCase{"   -5", -5}, IntCase{"  +5", 5},
                      IntCase{"2147483647", 2147483647},
                      IntCase{"-2147483648", std::numeric_limits<std::int32_t>::min()},
                      IntCase{"+2147483647", 2147483647},
                      // Hexadecimal, every introducer, digits of either case.
                      IntCase{"$1F", 31}, IntCase{"$1f", 31}, IntCase{"x1F", 31},
                      IntCase{"X1f", 31}, IntCase{"0x1F", 31}, IntCase{"0X1f", 31},
                      IntCase{"$0", 0}, IntCase{"  $10", 16}, IntCase{"0x0000FF", 255},
                      IntCase{"$7FFFFFFF", 2147483647}));

class StrToIntRefuses : public ::testing::TestWithParam<const char*> {};

TEST_P(StrToIntRefuses, WithTheWholeTextInTheMessage) {
    const std::string text = GetParam();
    // The message must quote the text before any skipping of spaces: " 7 " is reported with both
    // its blanks, not as "7".
    EXPECT_EQ(ConvertErrorOf([&] { StrToInt(text); }), IntError(text));
}

// Spaces are accepted in front but not behind, and a tab in neither place. A sign cannot stand
// before a hexadecimal introducer, and an introducer needs at least one digit. "$80000000" is
// 2147483648, one above the largest value, and is refused rather than wrapped to a negative
// number.
INSTANTIATE_TEST_SUITE_P(
    Table, StrToIntRefuses,
    ::testing::Values("", " ", "   ", "7 ", " 7 ", "7\t", "\t7", "abc", "1a", "12x", "+", "-",
                      "+-1", "--1", "- 1", "1.0", "1e3", "1,2", "2147483648", "-2147483649",
                      "99999999999999999999", "-99999999999999999999", "$", "x", "X", "0x",
                      "0X", "-$1", "+$1", "-0x1", "$G", "0xZZ", "$1 ", "$80000000",
                      "$FFFFFFFFF", "0x1g"));

// --- FloatToStr --------------------------------------------------------------------------

struct FloatTextCase {
    double value;
    const char* text;
};

class FloatToStrWrites : public ::testing::TestWithParam<FloatTextCase> {};

TEST_P(FloatToStrWrites, TheScriptsForm) {
    const auto& c = GetParam();
    EXPECT_EQ(FloatToStr(c.value), c.text) << "value " << c.value;
}

// The value is first rounded to 15 significant digits, and the exponent of the rounded number
// picks the notation. As 0.d1d2..., 999999999999999 has exponent 15 and stays plain, while 1e15
// has 16 and becomes "1E15". At the small end 0.0001 has exponent -3 and stays plain, while
// 0.00001 has -4. Hence seventeen nines just below 0.0001 round up and print plain, but the
// fifteen nines of the last row keep the exponent form.
INSTANTIATE_TEST_SUITE_P(
    Table, FloatToStrWrites,
    ::testing::Values(
        // The documented examples.
        FloatTextCase{49231, "49231"}, FloatTextCase{-1445, "-1445"}, FloatTextCase{0.5, "0.5"},
        FloatTextCase{0.0001, "0.0001"}, FloatTextCase{0.00001, "1E-5"},
        FloatTextCase{1e15, "1E15"},
        // Zero in both signs.
        FloatTextCase{0.0, "0"}, FloatTextCase{-0.0, "0"},
        // Plain notation up to exponent 15 of 0.d1d2..., without trailing zeros.
        FloatTextCase{1, "1"}, FloatTextCase{10, "10"}, FloatTextCase{100, "100"},
        FloatTextCase{1.5, "1.5"}, FloatTextCase{-1.5, "-1.5"}, FloatTextCase{123.25, "123.25"},
        FloatTextCase{999999999999999.0, "999999999999999"},
        FloatTextCase{-999999999999999.0, "-999999999999999"},
        FloatTextCase{100000000000000.0, "100000000000000"},
        FloatTextCase{0.001, "0.001"}, FloatTextCase{0.00012, "0.00012"},
        FloatTextCase{-0.0001, "-0.0001"},
        // Exponent form outside that band.
        FloatTextCase{-0.00001, "-1E-5"}, FloatTextCase{0.000015, "1.5E-5"},
        FloatTextCase{1.5e-7, "1.5E-7"}, FloatTextCase{-2.5e-10, "-2.5E-10"},
        FloatTextCase{1e16, "1E16"}, FloatTextCase{1.5e15, "1.5E15"},
        FloatTextCase{-1e15, "-1E15"}, FloatTextCase{1.25e20, "1.25E20"},
        FloatTextCase{1e100, "1E100"}, FloatTextCase{1e-100, "1E-100"},
        FloatTextCase{123456789012345678.0, "1.23456789012346E17"},
        FloatTextCase{std::numeric_limits<double>::max(), "1.79769313486232E308"},
        FloatTextCase{std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        FloatTextCase{2.5e-310, "2.50000000000002E-310"},  // short, but not of full precision
        FloatTextCase{1234567890123456.0, "1.23456789012346E15"},
        // 15 significant digits, rounded.
        FloatTextCase{0.1 + 0.2, "0.3"}, FloatTextCase{1.0 / 3, "0.333333333333333"},
        FloatTextCase{2.0 / 3, "0.666666666666667"}, FloatTextCase{-2.0 / 3, "-0.666666666666667"},
        FloatTextCase{0.1, "0.1"}, FloatTextCase{1.1, "1.1"},
        FloatTextCase{123.456789012345678, "123.456789012346"},
        FloatTextCase{9999999999999999.0, "1E16"},
        // Rounding that lifts the exponent into the plain band.
        FloatTextCase{0.000099999999999999999, "0.0001"},
        FloatTextCase{9.99999999999999e-5, "9.99999999999999E-5"}));

// The separator replaces just the decimal point. The exponent part keeps its form, and a whole
// number such as 49231 contains no separator at all.
TEST(FloatToStr, UsesTheGivenDecimalSeparator) {
    EXPECT_EQ(FloatToStr(0.5, ','), "0,5");
    EXPECT_EQ(FloatToStr(-1.25, ','), "-1,25");
    EXPECT_EQ(FloatToStr(1.5e-7, ','), "1,5E-7");
    EXPECT_EQ(FloatToStr(49231, ','), "49231");
    EXPECT_EQ(FloatToStr(0.5), "0.5");  // a full stop unless asked otherwise
}

// --- StrToFloat --------------------------------------------------------------------------

struct FloatParseCase {
    const char* text;
    double value;
};

class StrToFloatAccepts : public ::testing::TestWithParam<FloatParseCase> {};

TEST_P(StrToFloatAccepts, GivesTheValue) {
    const auto& c = GetParam();
    // No row expects -12345, so a call that throws leaves a value that fails the comparison too.
    // Zero would not do, because several rows expect it.
    double v = -12345;
    EXPECT_NO_THROW(v = StrToFloat(c.text)) << "text [" << c.text << "]";
    // The comparison is exact, without a tolerance: the text "0.1" must give the very double that
    // the compiler gives for the literal 0.1.
    EXPECT_EQ(v, c.value) << "text [" << c.text << "]";
}

// Unlike StrToInt, this conversion accepts spaces behind the number as well as in front. The
// exponent letter may be of either case. A magnitude below the range of a double, as in "1e-400",
// becomes zero and is not an error.
INSTANTIATE_TEST_SUITE_P(
    Table, StrToFloatAccepts,
    ::testing::Values(FloatParseCase{"0", 0}, FloatParseCase{"49231", 49231},
                      FloatParseCase{"-1445", -1445}, FloatParseCase{"+3", 3},
                      FloatParseCase{"0.5", 0.5}, FloatParseCase{"-0.5", -0.5},
                      FloatParseCase{"1.5E3", 1500}, FloatParseCase{"1.5e3", 1500},
                      FloatParseCase{"1E-5", 0.00001}, FloatParseCase{"2e+2", 200},
                      FloatParseCase{"1E15", 1e15}, FloatParseCase{" 1.5", 1.5},
                      FloatParseCase{"1.5 ", 1.5}, FloatParseCase{"   -2.25   ", -2.25},
                      FloatParseCase{"0.1", 0.1}, FloatParseCase{"0.3", 0.3},
                      FloatParseCase{"1.7976931348623157e308", 1.7976931348623157e308},
                      FloatParseCase{"1e-400", 0.0}));

class StrToFloatRefuses : public ::testing::TestWithParam<const char*> {};

TEST_P(StrToFloatRefuses, WithTheWholeTextInTheMessage) {
    const std::string text = GetParam();
    EXPECT_EQ(ConvertErrorOf([&] { StrToFloat(text); }), FloatError(text));
}

// Overflow is an error in both signs, in contrast to underflow: 1.8e308 lies just above the
// largest double, about 1.797e308. Tabs are not blanks here, an exponent letter needs digits after
// it, and the "inf", "nan" and hexadecimal forms that the C library's strtod reads are refused.
INSTANTIATE_TEST_SUITE_P(Table, StrToFloatRefuses,
                         ::testing::Values("", " ", "abc", "1a", "1.5x", "1e", "1e+", "e5",
                                           "+", "-", ".", "1.2.3", "0,5", "1,5E3", "\t1",
                                           "1\t", "1 2", "--1", "$10", "0x10", "inf", "nan",
                                           "1e400", "-1e400", "1.8e308"));

// The given separator takes the place of the full stop and is not accepted beside it, so "0.5" is
// refused when a comma is asked for. The message still quotes the caller's text with its own
// separator. "-1,25E2" is -1.25 * 100 = -125.
TEST(StrToFloat, UsesTheGivenDecimalSeparator) {
    EXPECT_EQ(StrToFloat("0,5", ','), 0.5);
    EXPECT_EQ(StrToFloat("-1,25E2", ','), -125.0);
    EXPECT_EQ(ConvertErrorOf([] { StrToFloat("0.5", ','); }), FloatError("0.5"));
    EXPECT_EQ(ConvertErrorOf([] { StrToFloat("0,5"); }), FloatError("0,5"));
}

TEST(StrToFloat, RoundTripsFloatToStrWithinFifteenDigits) {
    // These values have at most 15 significant digits, so the text holds them completely and exact
    // equality can be demanded. A value such as 1.0 / 3 would not qualify: it is written
    // 0.333333333333333 and reads back as a different double.
    for (double v : {49231.0, -1445.0, 0.5, 0.0001, 0.00001, 1e15, 999999999999999.0, 1.5e-7,
                     -2.5e-10, 123.25, 0.3}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(StrToFloat(FloatToStr(v)), v);
        EXPECT_EQ(StrToFloat(FloatToStr(v, ','), ','), v);
    }
}

// A text too small for a double rounds to zero however it is written.
TEST(StrToFloat, TinyValueWithoutExponentRoundsToZero) {
    const std::string tiny = "0." + std::string(400, '0') + "1";  // 1E-401
    // Starts away from zero, so that the final comparison cannot succeed on the initial value.
    double v = -1;
    EXPECT_NO_THROW(v = StrToFloat(tiny))
        << "1e-400 converts to 0, but the same magnitude written without an exponent fails";
    EXPECT_EQ(v, 0.0);
}

// A text too large for a double is refused however it is written.
TEST(StrToFloat, HugeMantissaWithNegativeExponentIsRefused) {
    // The mantissa is 1E400 and the exponent takes away one power of ten, leaving 1E399, still far
    // above 1.8E308. The sign of the exponent alone therefore does not tell an underflow from an
    // overflow.
    const std::string huge = "1" + std::string(400, '0') + "e-1";  // 1E399
    EXPECT_EQ(ConvertErrorOf([&] { StrToFloat(huge); }), FloatError(huge))
        << "a value of 1E399 must not come back as 0";
}

// --- Locale independence -----------------------------------------------------------------

TEST(NumberConversions, IgnoreTheProcessLocale) {
    CommaLocale locale;
    // Without such a locale the checks below would pass even for conversions that follow the
    // process locale, so the test is skipped instead of being counted as passed.
    if (!locale.Active()) GTEST_SKIP() << "no locale with a comma decimal separator";

    // The locale is really in force: the C library now writes a comma.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", 0.5);
    // A fatal assertion, because the remaining checks prove nothing unless the comma is in force.
    ASSERT_STREQ(buf, "0,5") << "locale " << locale.Name();

    EXPECT_EQ(FloatToStr(0.5), "0.5");
    EXPECT_EQ(FloatToStr(-1.25e-7), "-1.25E-7");
    EXPECT_EQ(FloatToStr(0.5, ','), "0,5");
    EXPECT_EQ(StrToFloat("0.5"), 0.5);
    EXPECT_EQ(StrToFloat("-1.5E3"), -1500.0);
    // A reader built on the locale's own decimal point would accept this text as 0.5 here. The
    // default separator must remain the full stop.
    EXPECT_EQ(ConvertErrorOf([] { StrToFloat("0,5"); }), FloatError("0,5"));
    EXPECT_EQ(StrToFloat("0,5", ','), 0.5);
    EXPECT_EQ(StrToInt("1445"), 1445);

    // Five coordinates are left untouched and appear as zeros in the text, so the check also
    // relies on the defaults of TCamera.
    TCamera c;
    c.X1 = 0.5;
    c.Room = 3;
    EXPECT_EQ(CameraText(c), "0.5,0,0,0,0,0,3");
    EXPECT_EQ(ParseCamera("0.5,1.25,2,3,4,5,6").Y1, 1.25);
}

// --- GetField ----------------------------------------------------------------------------

TEST(GetField, Table) {
    struct Case {
        const char* text;
        std::int32_t n;
        char sep;
        const char* field;
    };
    // Fields count from 1. A number past the end gives the last field, and a number below 1 gives
    // an empty text. A closing separator opens one more, empty field, so "a,b," has three and
    // asking for the fifth gives the empty third. ParseCamera and ParseLayer show the same rule
    // when a short text repeats its last value. A field ends at the next separator: field 2 of
    // "Name=Big=Hall" is "Big", not the whole rest.
    const Case cases[] = {
        {"a,b,c", 1, ',', "a"},
        {"a,b,c", 2, ',', "b"},
        {"a,b,c", 3, ',', "c"},
        {"a,b,c", 4, ',', "c"},
        {"a,b,c", 9, ',', "c"},
        {"a,b,c", std::numeric_limits<std::int32_t>::max(), ',', "c"},
        {"a,b,c", 0, ',', ""},
        {"a,b,c", -1, ',', ""},
        {"a,b,c", std::numeric_limits<std::int32_t>::min(), ',', ""},
        {"a,,c", 2, ',', ""},
        {",a", 1, ',', ""},
        {",a", 2, ',', "a"},
        {"a,b,", 3, ',', ""},
        {"a,b,", 4, ',', ""},
        {"a,b,", 5, ',', ""},
        {"abc", 1, ',', "abc"},
        {"abc", 2, ',', "abc"},
        {"", 1, ',', ""},
        {"", 2, ',', ""},
        {"", 100, ',', ""},
        {",", 1, ',', ""},
        {",", 2, ',', ""},
        {"Name=Big=Hall", 1, '=', "Name"},
        {"Name=Big=Hall", 2, '=', "Big"},
        {"Name=Big=Hall", 3, '=', "Hall"},
        {"[LEVEL]", 1, '=', "[LEVEL]"},
        {"[LEVEL]", 2, '=', "[LEVEL]"},
        {" a , b ", 2, ',', " b "},
        {"data\\title,104", 1, ',', "data\\title"},
        {"data\\title,104", 2, ',', "104"},
        {"a;b", 2, ',', "a;b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text [") + c.text + "] n " + std::to_string(c.n) + " sep '" +
                     c.sep + "'");
        EXPECT_EQ(GetField(c.text, c.n, c.sep), c.field);
    }
}

TEST(GetField, KeepsBytesAboveAscii) {
    // These bytes are negative numbers where plain char is signed, so the search for the separator
    // has to leave them alone. A hexadecimal escape runs on as long as hexadecimal digits follow;
    // here a backslash, the comma or the closing quote ends it.
    const std::string text = "\xB9\xE6,\xEA\x9C\x9F";  // ąć,ęśź in code page 1250
    EXPECT_EQ(GetField(text, 2, ','), "\xEA\x9C\x9F");
}

// --- SeparatorPos ------------------------------------------------------------------------

TEST(SeparatorPos, Table) {
    struct Case {
        std::string text;
        char sep;
        // The number is a single byte, so 255 is the highest occurrence that can be asked for; the
        // last row of the table tests it.
        std::uint8_t n;
        int pos;
    };
    std::string long400(400, 'x');
    long400[299] = ',';  // position 300
    std::string many(400, ',');  // 400 commas: the 255th stands at 255
    // Positions count from 1, and 0 means that there is no such separator, including when
    // occurrence 0 is asked for. A position counted from 1 is also the zero-based offset of the
    // text behind the separator: in "1,Gold key,abc" the second comma is at 11, and substr(11)
    // gives "abc".
    const Case cases[] = {
        {"a,b,c", ',', 1, 2},
        {"a,b,c", ',', 2, 4},
        {"a,b,c", ',', 3, 0},
        {"a,b,c", ',', 0, 0},
        {"", ',', 1, 0},
        {"", ',', 0, 0},
        {",", ',', 1, 1},
        {"abc", ',', 1, 0},
        {"1,Gold key,abc", ',', 2, 11},
        {"2,1,Half,abc", ',', 3, 9},
        {"a=b=c", '=', 2, 4},
        {long400, ',', 1, 300},
        {long400, ',', 2, 0},
        {many, ',', 255, 255},
    };
    for (const auto& c : cases) {
        // The text is cut to 20 characters to keep the trace readable for the rows of 400; the
        // size tells those rows apart from the short ones.
        SCOPED_TRACE("text [" + c.text.substr(0, 20) + "] size " + std::to_string(c.text.size()) +
                     " n " + std::to_string(c.n));
        EXPECT_EQ(SeparatorPos(c.text, c.sep, c.n), c.pos);
    }
}

TEST(SeparatorPos, ExactBeyondShortStringLength) {
    // Both positions lie above 255, where a result kept in one byte would wrap: 300 would come
    // back as 44 and 800 as 32.
    std::string text(1000, 'x');
    text[299] = ',';
    text[799] = ',';
    EXPECT_EQ(SeparatorPos(text, ',', 1), 300);
    EXPECT_EQ(SeparatorPos(text, ',', 2), 800);
    EXPECT_EQ(SeparatorPos(text, ',', 3), 0);
}

// --- TrimLeading -------------------------------------------------------------------------

TEST(TrimLeading, Table) {
    struct Case {
        char c;
        const char* in;
        const char* out;
    };
    // One call removes the leading run of the one given character and stops at the first different
    // one, even if that is another kind of blank. Text behind that point is untouched, and a text
    // made up of the character alone becomes empty.
    const Case cases[] = {
        {' ', "   ", ""},
        {' ', "", ""},
        {' ', " \tx", "\tx"},
        {' ', "x  ", "x  "},
        {' ', "  a b ", "a b "},
        {' ', "\t x", "\t x"},
        {'\t', "\t\t x", " x"},
        {'\t', " \tx", " \tx"},
        {'0', "007", "7"},
        {'0', "000", ""},
    };
    for (const auto& c : cases) {
        // The character is traced as its code, since a space and a tab would look alike in the
        // output.
        SCOPED_TRACE(std::string("c ") + std::to_string(int(c.c)) + " in [" + c.in + "]");
        // TrimLeading changes its argument in place, so each row works on its own copy.
        std::string text = c.in;
        TrimLeading(c.c, text);
        EXPECT_EQ(text, c.out);
    }
}

TEST(TrimLeading, SpacesThenTabsAsTheReaderDoes) {
    std::string text = "  \t\t 0,english.txt";
    // The order matters. The spaces go first and bring the tabs to the front, then the tabs go.
    // The space behind the tabs stays, because the pass for spaces is already over. With the calls
    // swapped, the tab pass would find a space in front and remove nothing, leaving "\t\t
    // 0,english.txt".
    TrimLeading(' ', text);
    TrimLeading('\t', text);
    EXPECT_EQ(text, " 0,english.txt");
}

// --- UpperText ---------------------------------------------------------------------------

TEST(UpperText, Table) {
    struct Case {
        // A std::string rather than a pointer, because one row has a zero byte inside. That row
        // also gives its length of 3, as a string built from the pointer alone would end at the
        // zero.
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"[level]", "[LEVEL]"},
        {"[Level]", "[LEVEL]"},
        {"", ""},
        {"abcxyz", "ABCXYZ"},
        {"ABC", "ABC"},
        {"a1b2=c;d\te", "A1B2=C;D\tE"},
        {"`{@[", "`{@["},  // neighbours of the letter ranges stay
        // Code page 1250 letters with diacritics stay as they are: ą ć ę ł ń ó ś ź ż.
        {"\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF", "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF"},
        {"z\xB3oto", "Z\xB3OTO"},
        {std::string("a\0b", 3), std::string("A\0B", 3)},
        {"\x80\xFF", "\x80\xFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("in [" + c.in + "]");
        EXPECT_EQ(UpperText(c.in), c.out);
    }
}

TEST(UpperText, EveryByteOutsideLowerAsciiIsUnchanged) {
    // The counter is an int so that the loop can end: an unsigned char would wrap from 255 to 0
    // and stay below 256 forever.
    for (int b = 0; b < 256; ++b) {
        const std::string in(1, static_cast<char>(b));
        // The expected byte is computed by hand rather than with toupper, whose result depends on
        // the C locale. For 'b' it is 'b' - 'a' + 'A', which is 'B'.
        const std::string expected(
            1, (b >= 'a' && b <= 'z') ? static_cast<char>(b - 'a' + 'A') : static_cast<char>(b));
        EXPECT_EQ(UpperText(in), expected) << "byte " << b;
    }
}

// --- ParseFlag / FlagText ----------------------------------------------------------------

TEST(ParseFlag, Table) {
    struct Case {
        const char* text;
        bool flag;
    };
    // Leading spaces are dropped, and what remains must be exactly ENABLED, in capitals with
    // nothing behind it. Other texts read as false without an error, so a misspelt flag cannot be
    // told from a disabled one.
    const Case cases[] = {
        {"ENABLED", true},   {"  ENABLED", true}, {" ENABLED", true},
        {"\tENABLED", false}, {" \tENABLED", false}, {"ENABLED ", false},
        {"Enabled", false},  {"enabled", false},  {"DISABLED", false},
        {"", false},         {"   ", false},      {"ENABLE", false},
        {"ENABLEDX", false}, {"ENABLED\t", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text [") + c.text + "]");
        EXPECT_EQ(ParseFlag(c.text), c.flag);
    }
}

TEST(FlagText, BothValuesAndRoundTrip) {
    EXPECT_EQ(FlagText(true), "ENABLED");
    EXPECT_EQ(FlagText(false), "DISABLED");
    EXPECT_TRUE(ParseFlag(FlagText(true)));
    // DISABLED reads as false because it is not ENABLED, not because the word is recognised.
    EXPECT_FALSE(ParseFlag(FlagText(false)));
}

// --- ParseCamera / CameraText ------------------------------------------------------------

namespace {

// The arguments stand in the order of the fields in the text, so a row's text and its expected
// camera can be compared from left to right.
TCamera Cam(double x1, double y1, double z1, double x2, double y2, double z2, std::uint16_t room) {
    TCamera c;
    c.X1 = x1;
    c.Y1 = y1;
    c.Z1 = z1;
    c.X2 = x2;
    c.Y2 = y2;
    c.Z2 = z2;
    c.Room = room;
    return c;
}

}  // namespace

TEST(ParseCamera, Table) {
    struct Case {
        const char* text;
        TCamera camera;
    };
    // The six coordinates are read as floating point and the room as an integer, which is why
    // "$10" is accepted in the seventh place. The room is cut to 16 bits without an error: 65537 -
    // 65536 gives 1, and -1 gives 65535.
    const Case cases[] = {
        {"49231,-1445,40383,47042,-346,41382,28", Cam(49231, -1445, 40383, 47042, -346, 41382, 28)},
        {"1,2,3", Cam(1, 2, 3, 3, 3, 3, 3)},  // missing fields repeat the last
        {"5", Cam(5, 5, 5, 5, 5, 5, 5)},
        {"1,2,3,4,5,6,7,8,9", Cam(1, 2, 3, 4, 5, 6, 7)},  // fields after the seventh ignored
        {"1,2,3,4,5,6,65537", Cam(1, 2, 3, 4, 5, 6, 1)},   // low 16 bits
        {"1,2,3,4,5,6,65536", Cam(1, 2, 3, 4, 5, 6, 0)},
        {"1,2,3,4,5,6,-1", Cam(1, 2, 3, 4, 5, 6, 65535)},
        {"1,2,3,4,5,6,$10", Cam(1, 2, 3, 4, 5, 6, 16)},
        {"   1,2,3,4,5,6,7", Cam(1, 2, 3, 4, 5, 6, 7)},  // leading spaces stripped
        {"1 ,2 , 3,4,5,6,7", Cam(1, 2, 3, 4, 5, 6, 7)},  // blanks around floats convert
        {"0.5,-1.25,1E3,2e-2,0,-0,9", Cam(0.5, -1.25, 1000, 0.02, 0, 0, 9)},
        {"1,2,3,4,5,6, 7", Cam(1, 2, 3, 4, 5, 6, 7)},  // leading space of the room skipped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text [") + c.text + "]");
        TCamera got;
        EXPECT_NO_THROW(got = ParseCamera(c.text));
        EXPECT_EQ(got, c.camera);
    }
}

TEST(ParseCamera, FirstFailingFieldEndsWithItsError) {
    struct Case {
        const char* text;
        std::string message;
    };
    // Fields are converted from left to right and the first bad one ends the reading, so
    // "x,y,3,4,5,6,z" reports x alone. The message quotes the field, not the whole line. In "1,2,3
    // " the last field "3 " serves four coordinates, where a trailing space is allowed, and fails
    // when it is used once more as the room.
    const Case cases[] = {
        {"1,2,3,4,5,6,7 ", IntError("7 ")},  // the room with a trailing space
        {"1,2,3,4,5,6,7.5", IntError("7.5")},
        {"1,2,3,4,5,6,", IntError("")},
        {"1,2,3,4,5,6,abc", IntError("abc")},
        {"x,y,3,4,5,6,z", FloatError("x")},
        {"1,y,3,4,5,6,z", FloatError("y")},
        {"1,2,3,4,5,bad,z", FloatError("bad")},
        {"1,2,3,4,5,6,z", IntError("z")},
        {"", FloatError("")},
        {"1,,3,4,5,6,7", FloatError("")},
        {"\t1,2,3,4,5,6,7", FloatError("\t1")},  // only spaces are stripped in front
        {"1,2,3 ", IntError("3 ")},              // repeated last field fails as the room
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text [") + c.text + "]");
        EXPECT_EQ(ConvertErrorOf([&] { ParseCamera(c.text); }), c.message);
    }
}

TEST(ParseCamera, RoomSevenWithSpaceFailsButFloatWithSpaceConverts) {
    // The message is spelled out here instead of built with IntError, so the wording is also
    // checked independently of that helper.
    EXPECT_EQ(ConvertErrorOf([] { ParseCamera("1,2,3,4,5,6,7 "); }),
              "'7 ' is not a valid integer value");
    TCamera c;
    EXPECT_NO_THROW(c = ParseCamera("1 ,2,3,4,5,6 ,7"));
    EXPECT_EQ(c, Cam(1, 2, 3, 4, 5, 6, 7));
}

TEST(ParseCamera, DestinationKeepsItsValueOnFailure) {
    TCamera dest = Cam(9, 9, 9, 9, 9, 9, 9);
    // The camera is returned by value, so an exception leaves before the assignment and the old
    // contents remain complete, with no coordinates from the failed text.
    EXPECT_THROW(dest = ParseCamera("1,2,3,4,5,6,x"), EConvertError);
    EXPECT_EQ(dest, Cam(9, 9, 9, 9, 9, 9, 9));
}

TEST(ParseCamera, UsesTheGivenDecimalSeparator) {
    // The comma still divides the fields whatever decimal separator is given, so a different
    // character is needed here to write a fraction inside a field.
    EXPECT_EQ(ParseCamera("0;5,1,2,3,4,5,6", ';'), Cam(0.5, 1, 2, 3, 4, 5, 6));
    EXPECT_EQ(ConvertErrorOf([] { ParseCamera("0.5,1,2,3,4,5,6", ';'); }), FloatError("0.5"));
}

TEST(CameraText, TitleDefaultRoundTrip) {
    const std::string text = "49231,-1445,40383,47042,-346,41382,28";
    // The text comes back byte for byte because its numbers are already in the form that
    // FloatToStr writes. A field such as "1E3" would come back as "1000".
    EXPECT_EQ(CameraText(ParseCamera(text)), text);
}

TEST(CameraText, Table) {
    EXPECT_EQ(CameraText(TCamera{}), "0,0,0,0,0,0,0");
    // Fields follow the rules of FloatToStr, so a third is cut to 15 digits and negative zero
    // loses its sign. The room 65535 is the largest that its 16 bits hold.
    EXPECT_EQ(CameraText(Cam(0.5, -1.25, 1e15, 0.00001, 1.0 / 3, -0.0, 65535)),
              "0.5,-1.25,1E15,1E-5,0.333333333333333,0,65535");
    EXPECT_EQ(CameraText(Cam(1, 2, 3, 4, 5, 6, 7)), "1,2,3,4,5,6,7");
}

TEST(CameraText, RoundTripsThroughParseCamera) {
    for (const auto& c : {Cam(1, 2, 3, 4, 5, 6, 7), Cam(0.5, -1.25, 1e15, 0.00001, 1.5e-7, 0, 65535),
                          Cam(-49231, 1445, 0.125, 2.5e20, -3, 7, 0)}) {
        const std::string text = CameraText(c);
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseCamera(text), c);
    }
}

TEST(CameraText, CommaSeparatorSplitsFractionsIntoFields) {
    // With a comma as the user's separator, 0.5 is written 0,5 and reads back as two fields.
    const TCamera c = Cam(0.5, 1, 2, 3, 4, 5, 6);
    const std::string text = CameraText(c, ',');
    EXPECT_EQ(text, "0,5,1,2,3,4,5,6");
    // The text has eight fields, and reading stops after the seventh. The halves of 0,5 become X1
    // and Y1, the later values move one place along, the room receives 5, and the final 6 is
    // dropped. No error is raised.
    EXPECT_EQ(ParseCamera(text, ','), Cam(0, 5, 1, 2, 3, 4, 5));
}

// --- ParseLayer / LayerText --------------------------------------------------------------

namespace {

TLayer1 Layer(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t s) {
    TLayer1 l;
    l.Red = r;
    l.Green = g;
    l.Blue = b;
    l.Speed = s;
    return l;
}

}  // namespace

TEST(ParseLayer, Table) {
    struct Case {
        const char* text;
        TLayer1 layer;
    };
    // All four fields are integers cut to their low 8 bits without an error: 300 - 256 gives 44,
    // -1 gives 255 and 65535 gives 255. Missing fields repeat the last one, and a fifth or later
    // field is not converted, so "junk" does no harm.
    const Case cases[] = {
        {"300,0,-1,20", Layer(44, 0, 255, 20)},
        {"1,2,3", Layer(1, 2, 3, 3)},
        {"7", Layer(7, 7, 7, 7)},
        {"10,10,255,20", Layer(10, 10, 255, 20)},
        {"256,257,-256,65535", Layer(0, 1, 0, 255)},
        {"1,2,3,4,5,junk", Layer(1, 2, 3, 4)},
        {"  1,2,3,4", Layer(1, 2, 3, 4)},
        {"1, 2,  3,   4", Layer(1, 2, 3, 4)},
        {"$FF,0x10,X0a,+4", Layer(255, 16, 10, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text [") + c.text + "]");
        // A fresh layer already holds 10,10,255,20, the value one row expects, so for that row the
        // no-throw check is what shows that the text was really read.
        TLayer1 got;
        EXPECT_NO_THROW(got = ParseLayer(c.text));
        EXPECT_EQ(got, c.layer);
    }
}

TEST(ParseLayer, FirstFailingFieldEndsWithItsError) {
    struct Case {
        const char* text;
        std::string message;
    };
    // With integers throughout, a trailing space or a fraction is refused in whichever field it
    // stands. "1,2,3 " therefore fails at blue, its third field, and not at a repeated one as in
    // ParseCamera.
    const Case cases[] = {
        {"1,2,x,4", IntError("x")},
        {"a,b,c,d", IntError("a")},
        {"1,2,3,4 ", IntError("4 ")},
        {"1,2,3 ", IntError("3 ")},
        {"1,,3,4", IntError("")},
        {"", IntError("")},
        {"1.5,2,3,4", IntError("1.5")},
        {"\t1,2,3,4", IntError("\t1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text [") + c.text + "]");
        EXPECT_EQ(ConvertErrorOf([&] { ParseLayer(c.text); }), c.message);
    }
}

TEST(LayerText, TableAndRoundTrip) {
    EXPECT_EQ(LayerText(Layer(10, 10, 255, 20)), "10,10,255,20");
    // Fixes the default layer, which is not all zeros as the default camera is.
    EXPECT_EQ(LayerText(TLayer1{}), "10,10,255,20");
    EXPECT_EQ(LayerText(Layer(0, 0, 0, 0)), "0,0,0,0");
    EXPECT_EQ(LayerText(Layer(44, 0, 255, 20)), "44,0,255,20");
    // The text is written from the stored bytes, so numbers that were cut on reading come back in
    // their reduced form.
    EXPECT_EQ(LayerText(ParseLayer("300,0,-1,20")), "44,0,255,20");
    for (const auto& l : {Layer(1, 2, 3, 4), Layer(255, 255, 255, 255), Layer(0, 128, 7, 99)})
        EXPECT_EQ(ParseLayer(LayerText(l)), l);
}

// --- TrackName ---------------------------------------------------------------------------

TEST(TrackName, Table) {
    struct Case {
        std::uint16_t n;
        const char* name;
    };
    // Three digits is a minimum width, filled with zeros in front. Longer numbers are written in
    // full, so 1000 keeps its four digits.
    const Case cases[] = {{0, "000"},      {7, "007"},     {9, "009"},       {10, "010"},
                          {42, "042"},     {99, "099"},    {100, "100"},     {104, "104"},
                          {999, "999"},    {1000, "1000"}, {65535, "65535"}};
    for (const auto& c : cases) EXPECT_EQ(TrackName(c.n), c.name) << "n " << c.n;
}

TEST(TrackName, WiderCallerPassesLowSixteenBits) {
    // 65543 - 65536 is 7. The cast stands at the call because the parameter has 16 bits and the
    // higher ones are lost before the function runs.
    EXPECT_EQ(TrackName(static_cast<std::uint16_t>(65543)), "007");
}

// --- FileCanOpen -------------------------------------------------------------------------

namespace fs = std::filesystem;

TEST(FileCanOpen, MissingFileIsFalse) {
    TempDir dir;
    EXPECT_FALSE(FileCanOpen(dir.File("nothing.wav")));
    // Here the parent folders are missing as well, which must also give false rather than an
    // exception.
    EXPECT_FALSE(FileCanOpen(dir.File("no/such/folder/x.wav")));
    EXPECT_FALSE(FileCanOpen(""));
}

TEST(FileCanOpen, WritableFileIsTrueAndUntouched) {
    TempDir dir;
    // The length is given because the content has a zero byte in the middle; without it the string
    // would end after "RIFF".
    const auto path = dir.Write("104.wav", std::string("RIFF\0\x01\x02", 7));
    const auto before = fs::last_write_time(path);
    EXPECT_TRUE(FileCanOpen(path));
    // The question must not alter the file. Opening it for writing with truncation would also
    // succeed, but would leave it empty.
    EXPECT_EQ(TempDir::Read(path), std::string("RIFF\0\x01\x02", 7));
    EXPECT_EQ(fs::last_write_time(path), before);
}

TEST(FileCanOpen, EmptyFileIsTrue) {
    TempDir dir;
    EXPECT_TRUE(FileCanOpen(dir.Write("empty.wav", "")));
}

TEST(FileCanOpen, FileWithoutWriteBitsIsFalseEvenForRoot) {
    TempDir dir;
    const auto path = dir.Write("ro.wav", "data");
    // On POSIX systems root may open a file whatever its mode says, so a successful open does not
    // settle the answer there; a file without write bits must still give false. The first two
    // modes allow reading, which shows that read access is not enough.
    for (auto perms : {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                       fs::perms::owner_read | fs::perms::owner_exec, fs::perms::none}) {
        fs::permissions(path, perms);
        EXPECT_FALSE(FileCanOpen(path)) << "perms " << static_cast<int>(perms);
    }
}

TEST(FileCanOpen, DirectoryIsFalse) {
    TempDir dir;
    // Some C libraries let fopen open a directory for reading, so a path that exists and opens is
    // not yet proof of a file.
    fs::create_directory(dir.Path() / "sub");
    EXPECT_FALSE(FileCanOpen(dir.File("sub")));
}
