// The profile (INI) reader the script reader uses for its single sections.

#include <gtest/gtest.h>

#include <string>

#include "LineList.h"
#include "ProfileReader.h"

namespace {

// The text goes through SplitLines, so the tests can use any line end, and the line numbers they
// expect are those of its lines.
TProfileReader Reader(std::string_view text) { return TProfileReader(SplitLines(text)); }

}  // namespace

// Letter case counts neither in the file nor in the question: the header [options] is found as
// "Options", and its key LOADSAVE as "LoadSave". The value keeps the case it has in the file.
TEST(ProfileReader, SectionAndKeyMatchInAnyCase) {
    const auto r = Reader("[PCExtensions]\r\nLevel=.RE4\r\nfmv=.BIK\r\n[options]\r\nLOADSAVE=ENABLED\r\n");
    for (const char* section : {"PCExtensions", "pcextensions", "PCEXTENSIONS", "pCeXtEnSiOnS"}) {
        SCOPED_TRACE(section);
        EXPECT_EQ(r.ReadString(section, "Level", "dflt"), ".RE4");
        EXPECT_EQ(r.ReadString(section, "LEVEL", "dflt"), ".RE4");
        EXPECT_EQ(r.ReadString(section, "level", "dflt"), ".RE4");
        EXPECT_EQ(r.ReadString(section, "FMV", "dflt"), ".BIK");
    }
    EXPECT_EQ(r.ReadString("Options", "LoadSave", "dflt"), "ENABLED");
}

TEST(ProfileReader, CaseFoldingCoversOnlyAsciiLetters) {
    // Bytes with diacritics (code page 1250) are compared as they are.
    const auto r = Reader("[Sekcja\xB9]\nKlucz\xEA=1\n");
    EXPECT_EQ(r.ReadString("SEKCJA\xB9", "KLUCZ\xEA", "d"), "1");
    // The key is the same as above, so only the one byte in the section name can make this fail to
    // match.
    EXPECT_EQ(r.ReadString("SEKCJA\xA5", "KLUCZ\xEA", "d"), "d");  // \xA5 is capital of \xB9
}

TEST(ProfileReader, BlanksTrimmedAtBothEnds) {
    // Blanks and TABs go from both ends of the key and of the value, also when the whole line is
    // indented, as with F.
    const auto r = Reader(
        "[Sec]\n"
        "A=  value  \n"
        "B=\t value\t \t\n"
        "  C  =x\n"
        "\tD\t=\ty\n"
        "E=a b\tc\n"
        "  F=z  \n");
    EXPECT_EQ(r.ReadString("Sec", "A", "d"), "value");
    EXPECT_EQ(r.ReadString("Sec", "B", "d"), "value");
    EXPECT_EQ(r.ReadString("Sec", "C", "d"), "x");
    EXPECT_EQ(r.ReadString("Sec", "D", "d"), "y");
    EXPECT_EQ(r.ReadString("Sec", "E", "d"), "a b\tc");  // blanks inside stay
    EXPECT_EQ(r.ReadString("Sec", "F", "d"), "z");
}

TEST(ProfileReader, SectionHeaderWithBlanks) {
    // Blanks are dropped outside the brackets and inside them, so the name is "Title".
    const auto r = Reader("  [ Title ]  \nLevel=data\\title,104\n");
    EXPECT_EQ(r.ReadString("Title", "Level", "d"), "data\\title,104");
}

// Only the first equals sign separates key and value, the others belong to the value.
TEST(ProfileReader, ValueRunsFromTheFirstEqualsSign) {
    const auto r = Reader("[Sec]\nKey=a=b=c\n");
    EXPECT_EQ(r.ReadString("Sec", "Key", "d"), "a=b=c");
}

TEST(ProfileReader, MissingSectionOrKeyGivesDefault) {
    const auto r = Reader("[Title]\nLevel=x\n");
    // The key Level exists, but under [Title]: a missing section must not fall back to another
    // one.
    EXPECT_EQ(r.ReadString("Options", "Level", "ENABLED"), "ENABLED");
    EXPECT_EQ(r.ReadString("Title", "LoadCamera", "49231,-1445,40383,47042,-346,41382,28"),
              "49231,-1445,40383,47042,-346,41382,28");
    // "Level2" is not in the file, and "Level" must not match it as a mere beginning.
    EXPECT_EQ(r.ReadString("Title", "Level2", ""), "");
    EXPECT_FALSE(r.Find("Options", "Level").has_value());
    EXPECT_FALSE(r.Find("Title", "LoadCamera").has_value());
}

TEST(ProfileReader, NoLinesOrDefaultConstructedGiveDefaults) {
    EXPECT_EQ(Reader("").ReadString("A", "B", "dflt"), "dflt");
    EXPECT_EQ(TProfileReader().ReadString("A", "B", "dflt"), "dflt");
    EXPECT_FALSE(TProfileReader().Find("A", "B").has_value());
}

// A key with nothing, or only blanks, after its equals sign is present. Its empty value must win
// over the default, which is for missing keys only.
TEST(ProfileReader, EmptyValueIsEmptyNotDefault) {
    const auto r = Reader("[Options]\nLoadSave=\nTitle=   \nAnyLevel=\t\n");
    EXPECT_EQ(r.ReadString("Options", "LoadSave", "ENABLED"), "");
    EXPECT_EQ(r.ReadString("Options", "Title", "ENABLED"), "");
    EXPECT_EQ(r.ReadString("Options", "AnyLevel", "ENABLED"), "");
    // An assertion that stops the test, because the next line dereferences the optional, which is
    // undefined when it is empty.
    ASSERT_TRUE(r.Find("Options", "LoadSave").has_value());
    EXPECT_EQ(r.Find("Options", "LoadSave")->text, "");
}

// Lengths on both sides of the limit: 2046 and 2047 pass whole, 2048 and 5000 are cut to 2047. For
// E, cutting before trimming would leave only 2044 letters, as the three leading blanks would use
// up part of the limit.
TEST(ProfileReader, ValueCutTo2047Characters) {
    const std::string v2046(2046, 'a'), v2047(2047, 'b'), v2048(2048, 'c'), v5000(5000, 'd');
    const auto r = Reader("[S]\nA=" + v2046 + "\nB=" + v2047 + "\nC=" + v2048 + "\nD=" + v5000 +
                          "\nE=   " + v2047 + "   \n");
    EXPECT_EQ(TProfileReader::MaxValue, 2047u);
    EXPECT_EQ(r.ReadString("S", "A", ""), v2046);
    EXPECT_EQ(r.ReadString("S", "B", ""), v2047);
    EXPECT_EQ(r.ReadString("S", "C", ""), std::string(2047, 'c'));
    EXPECT_EQ(r.ReadString("S", "D", ""), std::string(2047, 'd'));
    EXPECT_EQ(r.ReadString("S", "E", ""), v2047);  // blanks go before the cut
}

TEST(ProfileReader, FirstOfRepeatedSectionsCounts) {
    // [OPTIONS] counts as a repeat of [Options], since section names match in any case.
    const auto r = Reader(
        "[Options]\nLoadSave=DISABLED\n"
        "[Title]\nLevel=x,1\n"
        "[OPTIONS]\nLoadSave=ENABLED\nFlyCheat=ENABLED\n");
    EXPECT_EQ(r.ReadString("Options", "LoadSave", "d"), "DISABLED");
    // The second occurrence is not read at all, not even for keys the first lacks.
    EXPECT_EQ(r.ReadString("Options", "FlyCheat", "d"), "d");
    EXPECT_EQ(r.ReadString("Title", "Level", "d"), "x,1");
}

TEST(ProfileReader, FirstOfRepeatedKeysCounts) {
    const auto r = Reader("[Sec]\nKey=first\nKEY=second\n key = third\n");
    EXPECT_EQ(r.ReadString("Sec", "Key", "d"), "first");
    ASSERT_TRUE(r.Find("sec", "key").has_value());
    EXPECT_EQ(r.Find("sec", "key")->line, 2);
}

// A line is a comment when its first character other than a blank or TAB is a semicolon.
TEST(ProfileReader, CommentLinesAreSkipped) {
    const auto r = Reader(
        "; leading comment\n"
        "[Sec]\n"
        ";Key=commented\n"
        "   ; Other=commented too\n"
        "\t;Tabbed=commented\n"
        "Key=real\n"
        "just some words\n");
    EXPECT_EQ(r.ReadString("Sec", "Key", "d"), "real");
    EXPECT_EQ(r.ReadString("Sec", "Other", "d"), "d");
    // Asks with the semicolon in the name, to show that the comment was not stored as a key called
    // ";Other".
    EXPECT_EQ(r.ReadString("Sec", ";Other", "d"), "d");
    EXPECT_EQ(r.ReadString("Sec", "Tabbed", "d"), "d");
    // A line without an equals sign makes no key, not even one with an empty value.
    EXPECT_EQ(r.ReadString("Sec", "just some words", "d"), "d");
}

// Quotes are part of the value, and the blanks inside them stay because trimming stops at the
// quote.
TEST(ProfileReader, QuotesAreKept) {
    const auto r = Reader("[Sec]\nA=\"quoted\"\nB='single'\nC=\" spaced \"\n");
    EXPECT_EQ(r.ReadString("Sec", "A", "d"), "\"quoted\"");
    EXPECT_EQ(r.ReadString("Sec", "B", "d"), "'single'");
    EXPECT_EQ(r.ReadString("Sec", "C", "d"), "\" spaced \"");
}

TEST(ProfileReader, LinesBeforeTheFirstSectionBelongToNone) {
    const auto r = Reader("Key=orphan\n[Sec]\nOther=1\n");
    // An empty section name does not reach the lines above the first header either.
    EXPECT_EQ(r.ReadString("", "Key", "d"), "d");
    EXPECT_EQ(r.ReadString("Sec", "Key", "d"), "d");
    EXPECT_EQ(r.ReadString("Sec", "Other", "d"), "1");
}

TEST(ProfileReader, KeysBelongToTheirOwnSection) {
    const auto r = Reader("[PSXExtensions]\nLevel=.PSX\n[PCExtensions]\nLevel=.RE4\n");
    EXPECT_EQ(r.ReadString("PSXExtensions", "Level", "d"), ".PSX");
    EXPECT_EQ(r.ReadString("PCExtensions", "Level", "d"), ".RE4");
    EXPECT_EQ(r.ReadString("Title", "Level", "d"), "d");
}

TEST(ProfileReader, ValueLineNumberCountsEveryLineFromOne) {
    const auto r = Reader(
        "; comment\r\n"      // 1
        "\r\n"               // 2
        "[Title]\r\n"        // 3
        "Level=data,1\r\n"   // 4
        "\n"                 // 5
        "LoadCamera=1,2\r"   // 6 (lone CR)
        "[Options]\n"        // 7
        "LoadSave=ENABLED"); // 8 (no line end)
    ASSERT_TRUE(r.Find("Title", "Level").has_value());
    EXPECT_EQ(r.Find("Title", "Level")->line, 4);
    EXPECT_EQ(r.Find("Title", "Level")->text, "data,1");
    ASSERT_TRUE(r.Find("title", "loadcamera").has_value());
    EXPECT_EQ(r.Find("title", "loadcamera")->line, 6);
    ASSERT_TRUE(r.Find("OPTIONS", "LOADSAVE").has_value());
    EXPECT_EQ(r.Find("OPTIONS", "LOADSAVE")->line, 8);
    EXPECT_EQ(r.Find("OPTIONS", "LOADSAVE")->text, "ENABLED");
}

TEST(ProfileReader, HeaderWithoutClosingBracket) {
    // Without a closing bracket the name runs to the end of the line; with one, whatever follows
    // the bracket is ignored.
    const auto r = Reader("[Title\nLevel=a,1\n[Options] trailing\nTitle=ENABLED\n");
    EXPECT_EQ(r.ReadString("Title", "Level", "d"), "a,1");
    EXPECT_EQ(r.ReadString("Options", "Title", "d"), "ENABLED");
}

TEST(ProfileReader, KeyWithInnerBlanks) {
    const auto r = Reader("[Sec]\nMy Key = v\n");
    EXPECT_EQ(r.ReadString("sec", "my key", "d"), "v");
    // Blanks inside a key are part of its name, so leaving them out names another key.
    EXPECT_EQ(r.ReadString("sec", "mykey", "d"), "d");
}

// A reader told which keys it will be asked for answers those exactly as a full reader does,
// repeated sections and keys, letter case and line numbers included, and nothing else.
TEST(ProfileReader, WantedKeysReadAsTheFullReaderReadsThem) {
    // The same section is written both "sec" and "Sec", and the order differs from that in the
    // texts: neither may matter to the answers.
    static constexpr TProfileReader::Key wanted[] = {
        {"Options", "LoadSave"}, {"Title", "Level"},        {"Options", "FlyCheat"},
        {"sec", "Key"},          {"PCExtensions", "Level"}, {"Sec", "My Key"},
    };
    // The texts repeat the cases tested singly above: repeated sections and keys, orphan lines,
    // mixed line ends, an unclosed header, a value over the length limit, and comments.
    const std::string texts[] = {
        "[Options]\nLoadSave=DISABLED\n[Title]\nLevel=x,1\n[OPTIONS]\nLoadSave=ENABLED\n"
        "FlyCheat=ENABLED\n",
        "[Sec]\nKey=first\nKEY=second\n key = third\n",
        "Key=orphan\n[Sec]\nOther=1\n",
        "[PSXExtensions]\nLevel=.PSX\n[PCExtensions]\nLevel=.RE4\n[pcextensions]\nLevel=.X\n",
        "; comment\r\n\r\n[Title]\r\nLevel=data,1\r\n\nLoadCamera=1,2\r[Options]\nLoadSave=ON",
        "  [ Title ]  \nLevel=  a,1  \n[Options] trailing\nFlyCheat\nFlyCheat=\t\n",
        "[Sec]\nMy Key = v\n[Title\nLEVEL=" + std::string(3000, 'v') + "\n",
        "[Sekcja\xB9]\nKey=1\n[SEC]\n;Key=commented\nKey=\"q\"\n",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        const auto lines = SplitLines(text);
        const TProfileReader full(lines);
        TProfileReader filtered(wanted);
        // Every line is handed over, also those with no wanted key, since the filtering reader has
        // to count them to give the same line numbers.
        for (const auto& line : lines) filtered.AddLine(line);
        // Each key is asked for as listed, then its name under "SEC", which for some keys is a
        // pair not on the list, and then a listed pair in another letter case.
        for (const auto& key : wanted)
            for (const auto& [section, name] :
                 {std::pair{key.section, key.key}, std::pair{std::string_view("SEC"), key.key},
                  std::pair{std::string_view("options"), std::string_view("LOADSAVE")}}) {
                SCOPED_TRACE(std::string(section) + "/" + std::string(name));
                const auto expected = full.Find(section, name);
                const auto got = filtered.Find(section, name);
                ASSERT_EQ(got.has_value(), expected.has_value());
                // Both readers agree that there is no such key, so there is no text or line to
                // compare.
                if (!expected) continue;
                EXPECT_EQ(got->text, expected->text);
                EXPECT_EQ(got->line, expected->line);
            }
        // Some of the texts do hold these two keys, but they were not asked for. Level is wanted
        // only in other sections, so section and key must match as a pair.
        EXPECT_FALSE(filtered.Find("Sec", "Other").has_value());
        EXPECT_FALSE(filtered.Find("PSXExtensions", "Level").has_value());
    }
}
