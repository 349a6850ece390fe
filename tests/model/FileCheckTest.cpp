// The check of a script against the disk: a small folder of files made here, and a table of
// scripts read against it, each with the problems it must give, in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FileCheck.h"
#include "Paths.h"
#include "TempDir.h"
#include "WavWriter.h"

namespace fs = std::filesystem;

namespace {

// The folder: an editor folder with two levels, an audio folder with a good track, a broken
// one in capitals and a folder in a track's place, a scripts folder with a language file in
// another letter case than the scripts name it.
class Disk {
public:
    Disk() : settings_("opcje.dat", TOpcje::Deferred{}) {
        fs::create_directories(dir_.Path() / "edytor" / "data");
        fs::create_directories(dir_.Path() / "audio" / "009.wav");
        fs::create_directories(dir_.Path() / "skrypty");
        dir_.Write("edytor/data/title.RE4", "poziom");
        dir_.Write("edytor/data/alfa.RE4", "poziom");
        wav::WritePcm16(dir_.File("audio/104.wav"), 22050, 100);
        dir_.Write("audio/007.WAV", "RIFF, ale nie d\xBCwi\xEAk");
        dir_.Write("skrypty/english.txt", "x");
        dir_.Write("skrypty/Polski.txt", "x");
        settings_.EditorDir = Editor();
        settings_.AudioDir = Audio();
        settings_.ScriptDir = Scripts();
    }

    std::string Editor() const { return dir_.File("edytor"); }
    std::string Audio() const { return dir_.File("audio"); }
    std::string Scripts() const { return dir_.File("skrypty"); }
    TOpcje& Settings() { return settings_; }

    // A file below the editor folder, with the platform's separators.
    std::string Level(const std::string& relative) const {
        std::string path = JoinPath(Editor(), relative);
        for (auto& c : path)
            if (c == '/') c = PathSeparator;
        return path;
    }

private:
    TempDir dir_;
    TOpcje settings_;
};

const std::string Head =
    "[PCExtensions]\r\n"        // 1
    "Level=.RE4\r\n"            // 2
    "[Language]\r\n"            // 3
    "File=\t0,english.txt\r\n"  // 4
    "File=\t1,POLSKI.TXT\r\n";  // 5

struct Expected {
    TFileOwner owner;
    std::size_t index;
    std::string name;
    int line;
    std::string path;
    TFileFault fault;
};

std::string MessageOf(TFileFault fault) {
    switch (fault) {
        case TFileFault::Missing: return "brak pliku";
        case TFileFault::Unreadable: return "nie mo\xBFna odczyta\xE6 pliku";
        case TFileFault::NotPlayable: return "to nie jest plik WAV, kt\xF3ry edytor odtworzy: ";
        case TFileFault::DirNotSet: return "katalog ";
    }
    return {};
}

void ExpectProblems(const std::vector<TFileProblem>& found, const std::vector<Expected>& expected) {
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE("problem " + std::to_string(i) + ": " + found[i].Name + ": " + found[i].Path +
                     ": " + found[i].Message);
        const auto& f = found[i];
        const auto& e = expected[i];
        EXPECT_EQ(f.Owner, e.owner);
        EXPECT_EQ(f.Index, e.index);
        EXPECT_EQ(f.Name, e.name);
        EXPECT_EQ(f.Line, e.line);
        EXPECT_EQ(f.Path, e.path);
        EXPECT_EQ(f.Fault, e.fault);
        const std::string start = MessageOf(e.fault);
        EXPECT_EQ(f.Message.substr(0, start.size()), start);
        if (e.fault == TFileFault::Missing || e.fault == TFileFault::Unreadable) {
            EXPECT_EQ(f.Message, start);
        }
        if (e.fault == TFileFault::NotPlayable) {
            EXPECT_GT(f.Message.size(), start.size());  // with the reason
        }
    }
}

}  // namespace

TEST(CheckScriptFiles, TableOfScriptsAgainstOneFolder) {
    Disk disk;
    const auto sep = std::string(1, PathSeparator);
    const std::string missingLanguage = JoinPath(disk.Scripts(), "niemiecki.txt");
    // A track found in another letter case is shown as found; where file names ignore case
    // the system finds it under the name looked for.
    const std::string brokenTrack = JoinPath(disk.Audio(), FileNamesIgnoreCase ? "007.wav" : "007.WAV");
    struct Case {
        const char* name;
        std::string text;
        std::vector<Expected> problems;
    };
    const Case cases[] = {
        {"every file there, some in another letter case",
         Head +
             "[Title]\r\n"                    // 6
             "Level=data\\title,104\r\n"      // 7
             "[Level]\r\n"                    // 8
             "Name=\tAlfa\r\n"                // 9
             "Level=\tDATA\\ALFA,104\r\n"     // 10
             "[Level]\r\n"                    // 11
             "Level=\tdata\\alfa,104\r\n",    // 12
         {}},
        {"a missing language, a broken title track, a level missing with its track, a folder "
         "in a track's place, a broken track named again",
         Head +
             "File=\t2,niemiecki.txt\r\n"     // 6
             "[Title]\r\n"                    // 7
             "Level=data\\title,7\r\n"        // 8
             "[Level]\r\n"                    // 9
             "Name=\tA\r\n"                   // 10
             "Level=\tdata\\alfa,104\r\n"     // 11
             "[Level]\r\n"                    // 12
             "Name=\tBeta \xB9\r\n"           // 13: a name in code page 1250
             "Level=\tdata\\beta,12\r\n"      // 14
             "[Level]\r\n"                    // 15
             "Level=\tdata\\alfa,9\r\n"       // 16
             "Name=\tC\r\n"                   // 17
             "[Level]\r\n"                    // 18
             "Name=\tD\r\n"                   // 19
             "Level=\tdata\\alfa,7\r\n",      // 20
         {{TFileOwner::Language, 2, "J\xEAzyk 2", 6, missingLanguage, TFileFault::Missing},
          {TFileOwner::Title, 0, "Menu", 8, brokenTrack, TFileFault::NotPlayable},
          {TFileOwner::Level, 1, "Plansza 2: Beta \xB9", 14, disk.Level("data/beta.RE4"), TFileFault::Missing},
          {TFileOwner::Level, 1, "Plansza 2: Beta \xB9", 14, JoinPath(disk.Audio(), "012.wav"), TFileFault::Missing},
          {TFileOwner::Level, 2, "Plansza 3: C", 16, JoinPath(disk.Audio(), "009.wav"), TFileFault::Unreadable},
          {TFileOwner::Level, 3, "Plansza 4: D", 20, brokenTrack, TFileFault::NotPlayable}}},
        {"the title's level missing, its default named on no line",
         "[PCExtensions]\r\nLevel=.TR4\r\n[Title]\r\n",
         {{TFileOwner::Title, 0, "Menu", 0, disk.Level("data/title.TR4"), TFileFault::Missing}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TScript script;
        script.ReadFromText(c.text);
        ExpectProblems(CheckScriptFiles(script, disk.Settings()), c.problems);
    }
}

// A directory that is not set is one problem, however many files it holds; the files under
// the others are still looked for.
TEST(CheckScriptFiles, DirectoryNotSetIsOneProblem) {
    Disk disk;
    const std::string text = Head +
                             "[Title]\r\nLevel=data\\title,104\r\n"        // 6, 7
                             "[Level]\r\nLevel=\tdata\\beta,104\r\n"       // 8, 9
                             "[Level]\r\nLevel=\tdata\\beta,104\r\n";      // 10, 11
    TScript script;
    script.ReadFromText(text);
    disk.Settings().AudioDir = "";
    disk.Settings().ScriptDir = "";
    const auto problems = CheckScriptFiles(script, disk.Settings());
    ExpectProblems(problems,
                   {{TFileOwner::Settings, 1, "Opcje", 0, "", TFileFault::DirNotSet},
                    {TFileOwner::Settings, 2, "Opcje", 0, "", TFileFault::DirNotSet},
                    {TFileOwner::Level, 0, "Plansza 1: Level", 9, disk.Level("data/beta.RE4"), TFileFault::Missing},
                    {TFileOwner::Level, 1, "Plansza 2: Level", 11, disk.Level("data/beta.RE4"), TFileFault::Missing}});
    EXPECT_EQ(problems[0].Message, "katalog Edytor\\Audio nie jest ustawiony");
    EXPECT_EQ(problems[1].Message, "katalog Edytor\\Scripts nie jest ustawiony");

    // The scripts folder is needed only by languages; the editor folder always.
    TScript noLanguages;
    noLanguages.ReadFromText("[Title]\r\nLevel=data\\title,104\r\n");
    disk.Settings().EditorDir = "";
    ExpectProblems(CheckScriptFiles(noLanguages, disk.Settings()),
                   {{TFileOwner::Settings, 0, "Opcje", 0, "", TFileFault::DirNotSet},
                    {TFileOwner::Settings, 1, "Opcje", 0, "", TFileFault::DirNotSet}});
}

// A track named by many levels is probed once, and its verdict given to each of them.
TEST(CheckScriptFiles, EachTrackIsProbedOnce) {
    Disk disk;
    std::string text = Head + "[Title]\r\nLevel=data\\title,104\r\n";
    for (int i = 0; i < 5; ++i) text += "[Level]\r\nLevel=\tdata\\alfa,104\r\n";
    TScript script;
    script.ReadFromText(text);
    std::vector<std::string> asked;
    const auto problems = CheckScriptFiles(script, disk.Settings(), [&](const std::string& path) {
        asked.push_back(path);
        return std::optional<std::string>("zepsuty");
    });
    EXPECT_EQ(asked, std::vector<std::string>{JoinPath(disk.Audio(), "104.wav")});
    ASSERT_EQ(problems.size(), 6u);
    for (const auto& p : problems) {
        EXPECT_EQ(p.Fault, TFileFault::NotPlayable);
        EXPECT_EQ(p.Message, "to nie jest plik WAV, kt\xF3ry edytor odtworzy: zepsuty");
    }
    // Every probe of this build agrees about the folder's tracks.
    for (const auto& probe : {TWavProbe(RiffWavFault), DefaultWavProbe()}) {
        EXPECT_FALSE(probe(JoinPath(disk.Audio(), "104.wav")));
        EXPECT_TRUE(probe(JoinPath(disk.Audio(), "007.WAV")));
    }
}
