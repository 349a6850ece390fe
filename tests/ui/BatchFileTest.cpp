// "Buduj źródło": the question, and kompiluj.bat in the editor folder, byte for byte, with
// the settings' own bytes and whole lines whatever the length of the folders.
#include <fstream>
#include <QDir>

#include "OknoFixture.h"
#include "Texts.h"

namespace fs = std::filesystem;

namespace {

class BatchFile : public OknoFixture {
protected:
    // The settings as the paths dialog leaves them: code page 1250 bytes.
    void SetDirs(const std::string& editorDir, const std::string& scriptDir) {
        w->Opcje->EditorDir = editorDir;
        w->Opcje->ScriptDir = scriptDir;
        ASSERT_EQ(w->Opcje->EditorDir.str(), editorDir);
        ASSERT_EQ(w->Opcje->ScriptDir.str(), scriptDir);
    }

    void Build(bool yes) {
        prompts.answers.push_back(yes);
        Click("SpeedButton5");
    }

    // The question for an editor folder given as code page 1250 bytes.
    static QString Question(const std::string& editorDir) {
        return QStringLiteral("Spowoduje to stworzenie pliku BAT\nw \"") + ToQ(editorDir) + QDir::separator() +
               QStringLiteral("kompiluj.bat\". Czy kontynłować ?");
    }

    // The four lines, each ended by CR LF, nothing else.
    static std::string Lines(const std::string& editorDir, const std::string& scriptDir) {
        return "cd " + scriptDir + "\r\nscript.exe script.txt\r\ncd " + editorDir + "\r\ncopy script\\*.dat " +
               editorDir + " > nul\r\n";
    }

    // Opened by its path as such: on Windows a narrow name would be read in another code page.
    static std::string Bat(const fs::path& folder) {
        std::ifstream in(folder / "kompiluj.bat", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

}  // namespace

namespace {

// An editor folder under the test's folder: its name in the settings (code page 1250) and
// on disk (UTF-8); a script folder that is only text.
struct Dirs {
    const char* label;
    std::string editorCp1250;
    std::string editorOnDisk;
    std::string scriptDir;
};

class BatchFileLines : public BatchFile, public ::testing::WithParamInterface<Dirs> {};

}  // namespace

TEST_P(BatchFileLines, AnsweredYesWritesTheFourLinesByteForByte) {
    const Dirs& c = GetParam();
    const fs::path folder = dir.Path() / fs::u8path(c.editorOnDisk);
    fs::create_directories(folder);
    const std::string editorDir = dir.Path().string() + "/" + c.editorCp1250;
    SetDirs(editorDir, c.scriptDir);

    Build(true);

    EXPECT_EQ(prompts.Texts(Kind::Question), std::vector<QString>{Question(editorDir)});
    EXPECT_EQ(prompts.shown.size(), 1u) << "nothing is shown after writing";
    EXPECT_EQ(Bat(folder), Lines(editorDir, c.scriptDir));
    EXPECT_EQ(Entries(folder), std::set<std::string>{"kompiluj.bat"});
}

INSTANTIATE_TEST_SUITE_P(
    Folders, BatchFileLines,
    ::testing::Values(Dirs{"Ordinary", "Edytor", "Edytor", "C:\\Edytor\\script"},
                      // Line 1 keeps the space of "cd ".
                      Dirs{"EmptyScriptFolder", "Edytor", "Edytor", ""},
                      // "ł" is the byte 0xB3 in the lines and stays so.
                      Dirs{"CodePage1250", "Edytor \xB3\xF3\x64\x9F", "Edytor łódź", "D:\\Gry\\Skrypty \xB3\xF3\x64\x9F"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BatchFile, TheLiteralLinesForAnOrdinaryPair) {
    const fs::path folder = dir.Path() / "Edytor";
    fs::create_directories(folder);
    const std::string e = folder.string();
    SetDirs(e, e + "/script");
    Build(true);
    EXPECT_EQ(Bat(folder), "cd " + e + "/script\r\n"
                           "script.exe script.txt\r\n"
                           "cd " + e + "\r\n"
                           "copy script\\*.dat " + e + " > nul\r\n");
}

// Folders of 255 characters: the file's path and lines 1, 3 and 4 are longer than a short
// string and are written whole.
TEST_F(BatchFile, FoldersOf255CharactersGiveWholeLinesAndTheWholeFileName) {
    const fs::path folder = DeepFolder(dir.Path() / "edytor", 255);
    const std::string editorDir = folder.string();
    const std::string scriptDir = "D:\\" + std::string(252, 's');
    SetDirs(editorDir, scriptDir);

    Build(true);

    ASSERT_EQ(prompts.shown.size(), 1u);
    const QString full = Question(editorDir);
    ASSERT_GT(full.size(), 255);
    EXPECT_TRUE(prompts.shown[0].text.startsWith(full.left(255))) << prompts.shown[0].text.toStdString();
    EXPECT_EQ(Bat(folder), Lines(editorDir, scriptDir));
    EXPECT_EQ(Entries(folder), std::set<std::string>{"kompiluj.bat"});
    EXPECT_EQ(Entries(folder.parent_path()), std::set<std::string>{folder.filename().string()})
        << "a file with a cut name was written beside the folder";
}

// The file would go to the root folder, which a test does not write: the question only.
TEST_F(BatchFile, AnEmptyEditorFolderAsksForTheFileInTheRootFolder) {
    const fs::path root = fs::path(QDir::rootPath().toStdString()) / "kompiluj.bat";
    const bool existed = fs::exists(root);
    SetDirs("", "C:\\script");

    Build(false);

    EXPECT_EQ(prompts.Texts(Kind::Question),
              std::vector<QString>{QStringLiteral("Spowoduje to stworzenie pliku BAT\nw \"") + QDir::separator() +
                                   QStringLiteral("kompiluj.bat\". Czy kontynłować ?")});
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(fs::exists(root), existed);
}

// A root folder keeps its own separator, so the path holds two in a row; nothing is written.
TEST_F(BatchFile, ARootEditorFolderGivesTwoSeparatorsInARow) {
    const QString rootDir = QDir::rootPath();  // "/" here, "C:/" shown natively on Windows
    SetDirs(QDir::toNativeSeparators(rootDir).toStdString(), "C:\\script");

    Build(false);

    EXPECT_EQ(prompts.Texts(Kind::Question),
              std::vector<QString>{QStringLiteral("Spowoduje to stworzenie pliku BAT\nw \"") +
                                   QDir::toNativeSeparators(rootDir) + QDir::separator() +
                                   QStringLiteral("kompiluj.bat\". Czy kontynłować ?")});
}

TEST_F(BatchFile, AnsweredNoWritesNothingAndLeavesAnOldFile) {
    const fs::path folder = dir.Path() / "Edytor";
    fs::create_directories(folder);
    SetDirs(folder.string(), "C:\\script");

    Build(false);
    EXPECT_TRUE(Entries(folder).empty());

    const std::string old = "stary plik\r\n";
    std::ofstream((folder / "kompiluj.bat").string(), std::ios::binary) << old;
    Build(false);
    EXPECT_EQ(Bat(folder), old);
    EXPECT_EQ(Entries(folder), std::set<std::string>{"kompiluj.bat"});
    EXPECT_EQ(prompts.Texts(Kind::Question).size(), 2u);
    EXPECT_EQ(prompts.shown.size(), 2u);
}

// Each press builds the lines from the settings of that moment and replaces the file.
TEST_F(BatchFile, PressedTwiceLeavesOneFileTheSecond) {
    const fs::path folder = dir.Path() / "Edytor";
    fs::create_directories(folder);
    SetDirs(folder.string(), "C:\\pierwszy");
    Build(true);
    ASSERT_EQ(Bat(folder), Lines(folder.string(), "C:\\pierwszy"));

    SetDirs(folder.string(), "C:\\drugi");
    Build(true);
    EXPECT_EQ(Bat(folder), Lines(folder.string(), "C:\\drugi"));
    EXPECT_EQ(Entries(folder), std::set<std::string>{"kompiluj.bat"});
    EXPECT_TRUE(prompts.Texts(Kind::ErrorReport).empty());
}

// A file that cannot be written goes to the default error report; no file, or the old one
// whole, and nothing left beside it.
TEST_F(BatchFile, AFileThatCannotBeWrittenIsReportedAndNothingChanges) {
    struct Case {
        const char* label;
        bool folderExists;
        bool readOnlyOldFile;
    };
    for (const Case c : {Case{"missing folder", false, false}, Case{"read-only old file", true, true}}) {
        SCOPED_TRACE(c.label);
        prompts.Clear();
        const fs::path parent = dir.Path() / c.label;
        fs::create_directories(parent);
        const fs::path folder = parent / "Edytor";
        const std::string old = "stary plik\r\n";
        if (c.folderExists) {
            fs::create_directories(folder);
            std::ofstream((folder / "kompiluj.bat").string(), std::ios::binary) << old;
            if (c.readOnlyOldFile)
                fs::permissions(folder / "kompiluj.bat",
                                fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        SetDirs(folder.string(), "C:\\script");

        Build(true);

        const auto reports = prompts.Texts(Kind::ErrorReport);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(reports[0].contains(QString::fromStdString((folder / "kompiluj.bat").string())))
            << reports[0].toStdString();
        if (c.folderExists) {
            EXPECT_EQ(Bat(folder), old);
            EXPECT_EQ(Entries(folder), std::set<std::string>{"kompiluj.bat"});
        } else {
            EXPECT_TRUE(Entries(parent).empty());
        }
    }
}
