// Paths as the editor joins them, and files found again in another letter case.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Paths.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

const std::string Sep(1, PathSeparator);

}  // namespace

TEST(JoinPath, JoinsWholeWithTheSeparator) {
    EXPECT_EQ(JoinPath("audio", "104.wav"), "audio" + Sep + "104.wav");
    EXPECT_EQ(JoinPath("", "104.wav"), Sep + "104.wav");  // from the root, as the editor does
    EXPECT_EQ(JoinPath("audio" + Sep, "104.wav"), "audio" + Sep + Sep + "104.wav");
    EXPECT_EQ(JoinPath("skrypty", " Polski.TXT"), "skrypty" + Sep + " Polski.TXT");
}

TEST(SameNameIgnoringCase, LettersOfEveryCentralEuropeanAlphabet) {
    const std::pair<const char*, const char*> same[] = {
        {"ENGLISH.TXT", "english.txt"},
        {"ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "zażółć gęślą jaźń"},
        {"ČŘŠŽŇŤĎĚŮ", "čřšžňťďěů"},  // Czech
        {"ŐŰÁÉÍÓÚÖÜ", "őűáéíóúöü"},  // Hungarian
        {"ĹĽŔ", "ĺľŕ"},                // Slovak
        {"Ÿ", "ÿ"},                   // the one pair of two blocks
        {"Data\\Level8.RE4", "data\\level8.re4"},
    };
    for (const auto& [a, b] : same) {
        EXPECT_TRUE(SameNameIgnoringCase(a, b)) << a << " ~ " << b;
        EXPECT_TRUE(SameNameIgnoringCase(b, a)) << b << " ~ " << a;
    }
    const std::pair<const char*, const char*> different[] = {
        {"a.txt", "b.txt"}, {"ą", "a"}, {"ł", "l"}, {"×", "÷"}, {"english.txt", "english.txt "},
        {"ı", "i"},  // dotless i is a letter of its own
    };
    for (const auto& [a, b] : different) EXPECT_FALSE(SameNameIgnoringCase(a, b)) << a << " ~ " << b;
}

// The editor's rule, where names differ by letter case: the path itself, else a file of the
// same folder in another case, else the path unchanged.
TEST(CaseFinder, FindsAFileOfTheSameFolderInAnotherCase) {
    if (FileNamesIgnoreCase)
        GTEST_SKIP() << "file names ignore letter case here: every path names its file as it is";
    TempDir dir;
    const std::string d = dir.Path().string();
    dir.Write("Polski.txt", "x");
    dir.Write("english.txt", "x");
    fs::create_directory(dir.Path() / "Niemiecki.txt");  // a folder is not the file looked for
    TCaseFinder finder;
    EXPECT_EQ(finder.ExistingFile(d + "/POLSKI.TXT"), d + "/Polski.txt");
    EXPECT_EQ(finder.ExistingFile(d + "/english.txt"), d + "/english.txt");
    EXPECT_EQ(finder.ExistingFile(d + "/niemiecki.txt"), d + "/niemiecki.txt");
    EXPECT_EQ(finder.ExistingFile(d + "/czeski.txt"), d + "/czeski.txt");
    EXPECT_EQ(finder.ExistingFile(d + "/brak/POLSKI.TXT"), d + "/brak/POLSKI.TXT");
    // A file made after the folder was listed is still found under its own name.
    dir.Write("Nowy.txt", "x");
    EXPECT_EQ(finder.ExistingFile(d + "/Nowy.txt"), d + "/Nowy.txt");
    EXPECT_EQ(ExistingFileIgnoringCase(d + "/NOWY.TXT"), d + "/Nowy.txt");
}

// A level's name is a relative path: each of its parts may be in another case, below a
// directory setting taken as it is.
TEST(CaseFinder, FindsEveryPartBelowADirectory) {
    if (FileNamesIgnoreCase)
        GTEST_SKIP() << "file names ignore letter case here: every path names its file as it is";
    TempDir dir;
    const std::string d = dir.Path().string();
    fs::create_directories(dir.Path() / "Edytor" / "data" / "Zamek");
    dir.Write("Edytor/data/level8.re4", "x");
    dir.Write("Edytor/data/Zamek/wieża.re4", "x");
    dir.Write("Edytor/DATA2", "a file, not a folder");
    TCaseFinder finder;
    const std::string e = d + "/Edytor";
    EXPECT_EQ(finder.ExistingFileBelow(e, "DATA/LEVEL8.RE4"), e + "/data/level8.re4");
    EXPECT_EQ(finder.ExistingFileBelow(e, "data/level8.re4"), e + "/data/level8.re4");
    EXPECT_EQ(finder.ExistingFileBelow(e, "Data/zamek/WIEŻA.RE4"), e + "/data/Zamek/wieża.re4");
    EXPECT_EQ(finder.ExistingFileBelow(e, "data//LEVEL8.RE4"), e + "/data/level8.re4");
    // Not found: the joined path, unchanged.
    EXPECT_EQ(finder.ExistingFileBelow(e, "DATA/level9.re4"), e + "/DATA/level9.re4");
    EXPECT_EQ(finder.ExistingFileBelow(e, "data2/x.re4"), e + "/data2/x.re4");
    EXPECT_EQ(finder.ExistingFileBelow(e, "DATA"), e + "/DATA");  // a folder is no file
    // The directory itself is not looked for in another case.
    EXPECT_EQ(finder.ExistingFileBelow(d + "/EDYTOR", "data/level8.re4"), d + "/EDYTOR/data/level8.re4");
}
