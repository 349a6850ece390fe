// The other forms of the reader and the writer give exactly what the main ones give: the
// read of a text in memory, the read that counts the levels instead of keeping them, the
// text written as it is made, and the text written with the levels read again one by one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Errors.h"
#include "LineList.h"
#include "TScript.h"
#include "TempDir.h"

using namespace std::string_literals;

namespace {

// What a read ends with: the generated text, and the error it raised, if any.
struct Outcome {
    std::string text;
    std::string error;
    int line = 0;
    std::size_t levels = 0;

    friend bool operator==(const Outcome&, const Outcome&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Outcome& o) {
        return os << "error \"" << o.error << "\" at line " << o.line << ", " << o.levels
                  << " levels, text:\n"
                  << o.text;
    }
};

// A script that already holds a level: every read appends to what is there.
template <typename Read>
Outcome ReadWith(Read&& read) {
    TScript s;
    s.Reset();
    s.Levels.AddLevel(std::make_unique<TLevel>());
    Outcome o;
    try {
        o.levels = read(s);
    } catch (const EError& e) {
        o.error = e.what();
        o.line = e.Line();
    }
    TLines lines;
    s.BuildText(lines);
    o.text = JoinLines(lines);
    return o;
}

struct Case {
    std::string name;
    std::string text;
};

const std::string Messy =
    "; a hand-made script\n[Options]\nDemoDisk=ENABLED\nAnyLevel=ENABLED\nLoadSave=DISABLED\n"
    "[pcextensions]\nLevel = .RE4\n[Language]\n\nfile= 0,English.txt\n; "
    "comment\nFILE=\t1,Polski.TXT\n"
    "[Title]\nLoadCamera=1.5,2,3,4,5,6,7\nLevel=data\\title,3\n[level]\nname=Zamek\nKey=1,Klucz,"
    "abc\n"
    "Puzzle=2,Puzzle\nLoadCamera=1,2,3,4,5,6,7\nMIRROR=ABCDEFGHIJKLMN\n[Junk]\nName=Nobody\n[Level]"
    "\n"
    "Layer1=300,1,2,4\nPickup=3,Gun,\tx\rPuzzleCombo=1,2\r\nPuzzleCombo= 7,8,Half,of,it\n[Level]\n"
    "Level=data\\x,5\r\n";

// Lines that run across the pieces a file is read in, a CR LF split between two of them.
std::string Large() {
    std::string text = "[Title]\r\n[Options]\r\n[Language]\r\nFile=0,a.txt\r\n";
    for (int n = 0; text.size() < 200000; ++n)
        text += "[Level]\r\nName=" + std::string(n % 700, 'n') + "\rKey=1,k" + std::to_string(n) +
                ",d\n";
    text.resize(65535);
    text += "\r\nLegend=after the split\r\n";
    return text;
}

class Forms : public ::testing::TestWithParam<Case> {
protected:
    TempDir dir;
};

}  // namespace

TEST_P(Forms, AllReadsAgree) {
    const std::string& text = GetParam().text;
    const std::string file = dir.Write("script.txt", text);
    const Outcome fromFile = ReadWith([&](TScript& s) {
        s.ReadFromFile(file);
        return s.Levels.Items.Count() - 1;
    });
    const Outcome fromText = ReadWith([&](TScript& s) {
        s.ReadFromText(text);
        return s.Levels.Items.Count() - 1;
    });
    EXPECT_EQ(fromText, fromFile);
    EXPECT_EQ(GetParam().name.rfind("Bad", 0) == 0, !fromFile.error.empty()) << fromFile.error;

    // Counted, the file's levels are handed on one by one and the script keeps only its own.
    std::string handed;
    Outcome counted = ReadWith([&](TScript& s) {
        return s.ReadCountingLevels(file, [&](const TLevel& level) { handed += level.Name + ";"; });
    });
    if (fromFile.error.empty()) {
        EXPECT_EQ(counted.levels, fromFile.levels);
        TScript read;
        read.ReadFromFile(file);
        std::string names;
        for (const auto& level : read.Levels.Items) names += level->Name + ";";
        EXPECT_EQ(handed, names);
    }
    counted.levels = fromFile.levels;
    EXPECT_EQ(counted.error, fromFile.error);
    EXPECT_EQ(counted.line, fromFile.line);

    EXPECT_EQ(IsScriptText(text), IsScriptFile(file));
}

TEST_P(Forms, AllWritesAgree) {
    const std::string file = dir.Write("script.txt", GetParam().text);
    TScript read;
    try {
        read.ReadFromFile(file);
    } catch (const EError&) {
        return;  // a read that fails is not written by the command line
    }
    TLines lines;
    read.BuildText(lines);
    const std::string joined = JoinLines(lines);

    std::string streamed;
    read.WriteText([&](std::string_view piece) { streamed += piece; });
    EXPECT_EQ(streamed, joined);
    read.SaveText(dir.File("saved.txt"));
    EXPECT_EQ(TempDir::Read(dir.File("saved.txt")), joined);

    // Read once, with the levels' text kept in place of the levels.
    TScript head;
    std::string levelsText;
    EXPECT_EQ(head.ReadWritingLevels(file, [&](std::string_view piece) { levelsText += piece; }),
              read.Levels.Items.Count());
    EXPECT_EQ(head.Levels.Items.Count(), 0u);
    std::string again;
    head.WriteText([&](std::string_view piece) { again += piece; });
    EXPECT_EQ(again + levelsText, joined);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, Forms,
    ::testing::Values(
        Case{"Messy", Messy}, Case{"Empty", ""}, Case{"Large", Large()},
        Case{"NulEndsTheText",
             "[Title]\r\n[Options]\r\n[Language]\r\n[Level]\r\nName=a\0\r\n[Level]\r\n"s},
        Case{"EndsInLoneCr", "[Level]\r\nName=x\r"},
        // Lines longer than the writer's first buffer and than a whole piece of its text.
        Case{"LongLines", "[Level]\nName=" + std::string(5000, 'n') + "\nLegend=" +
                              std::string(70000, 'l') + "\nKey=1,k,d\n[Level]\nName=" +
                              std::string(3000, 'm') + "\n"},
        // Items of one level, given back, are filled again by the next: long names after
        // short ones and the other way round, combinations after single items.
        Case{"ItemsFromLevelToLevel",
             "[Level]\nName=a\nPuzzle=1,a name longer than the room of a short string,d\n"
             "Key=2,k\nPuzzleCombo=3,4,c,data\n[Level]\nName=b\nPuzzleCombo=5,6,x,y\n"
             "PuzzleCombo=7,8,another name longer than the room of a short string\n"
             "Pickup=9,p,\t  padded data\n[Level]\nName=c\n[Level]\nName=d\nKey=1,n,\n"
             "Puzzle=2,q\nPickup=3,r,s\nKey=4,t,u\n"},
        Case{"BadTitleCamera", "[Level]\nName=a\n[Title]\nLoadCamera=1,x\n[Language]\nFile=x,a\n"},
        Case{"BadTitleTrack", "[Title]\nLevel=t,zz\n[Level]\nName=a\n"},
        Case{"BadLanguageNumberStopsTheLevels",
             "[Language]\nFile=1,a\nFile= q,b\n[Level]\nName=a\n"},
        Case{"BadItemAfterTwoLevels",
             "[Level]\nName=a\n[Level]\nName=b\nKey=1,k\n[Level]\nName=c\nPuzzle=x,p\n[Level]"
             "\nName=d\n"},
        Case{"BadCameraInTheLastLevel", "[Level]\nName=a\n[Level]\nLoadCamera=1,2,3,4,5,6,x\n"}),
    [](const auto& info) { return info.param.name; });
