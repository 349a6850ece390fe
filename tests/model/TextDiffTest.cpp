// Two texts compared line by line: the lines paired, a change's removed lines before its
// added ones, the comments a change removes counted, the unified diff's hunks, and texts too
// far apart compared level by level or said to differ throughout, never at great length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextDiff.h"

namespace {

using Kind = TDiffLine::Kind;

// The comparison as one string a line: " 3 3", "-4  ", "+  4".
std::vector<std::string> Shown(const TTextDiff& d) {
    std::vector<std::string> out;
    for (const TDiffLine& l : d.Lines) {
        const char mark = l.Type == Kind::Same ? ' ' : l.Type == Kind::Removed ? '-' : '+';
        out.push_back(mark + (l.OldLine ? std::to_string(l.OldLine) : std::string(" ")) + ' ' +
                      (l.NewLine ? std::to_string(l.NewLine) : std::string(" ")));
    }
    return out;
}

TEST(TextDiff, PairsTheLinesAndPutsAChangesRemovedLinesFirst) {
    const TLines before = {"[Level]", "; moja plansza", "Name=Alfa", "", "Level=a,1", "Legend=x"};
    const TLines after = {"[Level]", "Name=\tAlfa", "Level=a,1", "Legend=x", "Cut=1"};
    const TTextDiff d = DiffLines(before, after);
    EXPECT_EQ(Shown(d), (std::vector<std::string>{" 1 1", "-2  ", "-3  ", "-4  ", "+  2", " 5 3", " 6 4", "+  5"}));
    EXPECT_EQ(d.Removed, 3u);
    EXPECT_EQ(d.Added, 2u);
    EXPECT_EQ(d.RemovedComments, 1u);
    EXPECT_FALSE(d.Throughout);
    EXPECT_FALSE(d.Equal());
}

TEST(TextDiff, EqualAndEmptyTexts) {
    const TLines text = {"a", "b"};
    EXPECT_TRUE(DiffLines(text, text).Equal());
    EXPECT_EQ(Shown(DiffLines(text, text)), (std::vector<std::string>{" 1 1", " 2 2"}));
    EXPECT_EQ(UnifiedDiff(text, text, DiffLines(text, text), "a", "b"), "");
    EXPECT_EQ(Shown(DiffLines({}, text)), (std::vector<std::string>{"+  1", "+  2"}));
    EXPECT_EQ(Shown(DiffLines(text, {})), (std::vector<std::string>{"-1  ", "-2  "}));
}

// The hunks as GNU diff -u writes them for the same two files.
TEST(TextDiff, UnifiedHunksWithThreeLinesOfContext) {
    TLines before, after;
    for (int i = 1; i <= 20; ++i) before.push_back("l" + std::to_string(i));
    after = before;
    after[1] = "L2";                    // a change near the start
    after.erase(after.begin() + 9);     // l10 removed
    after.insert(after.begin() + 11, "new");  // a line added after l12, close enough to join
    after.push_back("end");             // and one at the end, far off
    const TTextDiff d = DiffLines(before, after);
    EXPECT_EQ(UnifiedDiff(before, after, d, "script.txt", "script.txt (znormalizowany)"),
              "--- script.txt\n+++ script.txt (znormalizowany)\n"
              "@@ -1,5 +1,5 @@\n l1\n-l2\n+L2\n l3\n l4\n l5\n"
              "@@ -7,9 +7,9 @@\n l7\n l8\n l9\n-l10\n l11\n l12\n+new\n l13\n l14\n l15\n"
              "@@ -18,3 +18,4 @@\n l18\n l19\n l20\n+end\n");
    // A text that gains its only line, and one that loses all: the empty side's range
    // names the line before it.
    EXPECT_EQ(UnifiedDiff({}, {"x"}, DiffLines({}, {"x"}), "a", "b"), "--- a\n+++ b\n@@ -0,0 +1 @@\n+x\n");
    EXPECT_EQ(UnifiedDiff({"x", "y"}, {}, DiffLines({"x", "y"}, {}), "a", "b"), "--- a\n+++ b\n@@ -1,2 +0,0 @@\n-x\n-y\n");
}

// A designer's script against the same script written anew: nearly every line differs,
// but level for level. Compared block by block, quickly, and still paired.
TEST(TextDiff, TextsApartOnEveryLineAreComparedLevelByLevelOrSaidToDifferThroughout) {
    TLines before, after;
    for (int level = 0; level < 3000; ++level) {
        before.push_back("[Level]");
        after.push_back("[Level]");
        for (int key = 0; key < 8; ++key) {
            before.push_back("Key" + std::to_string(key) + "=" + std::to_string(level));
            after.push_back("Key" + std::to_string(key) + "=\t" + std::to_string(level));
        }
    }
    const TTextDiff byLevel = DiffLines(before, after);
    EXPECT_FALSE(byLevel.Throughout);
    EXPECT_EQ(byLevel.Removed, 3000u * 8);
    EXPECT_EQ(byLevel.Added, 3000u * 8);
    ASSERT_GE(byLevel.Lines.size(), 18u);
    EXPECT_EQ(byLevel.Lines[17].Type, Kind::Same) << "the second level's header is paired";
    EXPECT_EQ(byLevel.Lines[17].OldLine, 10u);

    // One level fewer on the new side: no blocks to pair, and too much to search.
    after.erase(after.begin(), after.begin() + 9);
    const TTextDiff apart = DiffLines(before, after);
    EXPECT_TRUE(apart.Throughout);
    // All but the first line, "[Level]" in both.
    EXPECT_EQ(apart.Removed, before.size() - 1);
    EXPECT_EQ(apart.Added, after.size() - 1);
}

// Two texts held whole give the diff of their lines, however their line ends differ and
// wherever the bytes they share start and end: that part is passed over, not split.
TEST(TextDiff, TextsHeldWholeGiveTheDiffOfTheirLines) {
    std::string longText;
    for (int i = 1; i <= 2000; ++i) longText += "Name=\tPlansza " + std::to_string(i) + "\r\n";
    std::string longChanged = longText;
    longChanged.replace(longChanged.find("Plansza 1500\r\n"), 14, "Plansza 1500 \xB9\r\n");
    const std::string repeated =
        "\r\nl1\r\n\r\nl1\r\nl0\r\n\r\nl2\r\nl1\r\nl2\r\nl2\r\nl2\r\n\r\nl2\r\n";
    const struct {
        const char* name;
        std::string before, after;
    } cases[] = {
        {"a line changed in a long text", longText, longChanged},
        {"other line ends before the change", "a\nb\nc\nd\n", "a\r\nb\r\nX\r\nd\r\n"},
        {"a line added to the same lines", "a\na\na\na\na\n", "a\r\na\na\na\na\na\n"},
        {"a line of a run removed", repeated + "l2\r\nl1\r\n\r\nl3\r\n",
         repeated + "l1\r\n\r\nl3\r\n"},
        {"a lone CR, and a last line without its end", "a\rb\r\nc", "a\nb\nB\nc"},
        {"the same lines, other line ends", "a\nb", "a\r\nb\r\n"},
        {"a NUL ends a text", std::string("a\nb\0c\n", 7), "a\nb\n"},
        {"from nothing", "", "x\r\n"},
        {"to nothing", "x\r\ny", ""},
    };
    for (const auto& c : cases) {
        const TLines before = SplitLines(c.before), after = SplitLines(c.after);
        for (std::size_t context = 0; context <= 3; ++context) {
            SCOPED_TRACE(std::string(c.name) + ", context " + std::to_string(context));
            EXPECT_EQ(UnifiedDiff(c.before, c.after, "a", "b", context),
                      UnifiedDiff(before, after, DiffLines(before, after), "a", "b", context));
        }
    }
    EXPECT_EQ(UnifiedDiff(longText, longChanged, "a", "b"),
              "--- a\n+++ b\n@@ -1497,7 +1497,7 @@\n Name=\tPlansza 1497\n Name=\tPlansza 1498\n"
              " Name=\tPlansza 1499\n-Name=\tPlansza 1500\n+Name=\tPlansza 1500 \xB9\n "
              "Name=\tPlansza 1501\n"
              " Name=\tPlansza 1502\n Name=\tPlansza 1503\n");
    EXPECT_EQ(UnifiedDiff("a\nb", "a\r\nb\r\n", "a", "b"), "");
}

}  // namespace
