// The main window: start-up and shutdown, Read, New, Compile and Save, the gathering of
// the global controls and its error boxes, the settings file, and what assistive
// technology finds. Driven with real input on the real window, headless.
#include <QDir>
#include <QLabel>
#include <filesystem>
#include <set>

#include "OknoFixture.h"
#include "PolishUser.h"
#include "Texts.h"

namespace fs = std::filesystem;

namespace {

// Two levels, one language, a title camera and Polish letters in code page 1250:
// "Świątynia" and "Zażółć".
const std::vector<std::string> kScriptLines = {
    "[Title]",
    "LoadCamera=1,2,3,4,5,6,7",
    "Level=data\\title,9",
    "[Options]",
    "AnyLevel=ENABLED",
    "[Language]",
    "File=0,english.txt",
    "[Level]",
    "Name=\x8Cwi\xB9tynia",
    "Legend=Za\xBF\xF3\xB3\xE6",
    "Level=data\\swiat,3",
    "[Level]",
    "Name=Beta",
    "Horizon=ENABLED",
    "Level=data\\beta,4",
};

// The same script with a level line whose track is missing, on line 15.
std::string FailingScript() {
    auto lines = kScriptLines;
    lines[14] = "Level=data\\beta";
    return CrLf(lines);
}

std::set<std::string> FolderNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

class MainWindow : public OknoFixture {
protected:
    // The two-level script read, its second level chosen.
    void ReadScriptAndChooseBeta() {
        ReadText(CrLf(kScriptLines));
        ASSERT_TRUE(prompts.shown.empty());
        ChooseLevel(1);
        ASSERT_EQ(w->Levels->CurrentLevel, &w->Script->Levels.Items[1]);
    }
};

}  // namespace

// --- Start -----------------------------------------------------------------------------

TEST_F(MainWindow, StartsOnTheLevelsPageWithNothingCurrent) {
    EXPECT_EQ(ShownTitle(), QStringLiteral("Edytor skryptów do DARO"));
    auto* pages = Find<QTabWidget>("PageControl1");
    EXPECT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("Plansze"));
    EXPECT_EQ(w->Levels->CurrentLevel, nullptr);
    EXPECT_EQ(w->Languages->CurrentLanguage, nullptr);
    ExpectEnabling(false, false);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(MainWindow, CompileRightAfterStartGathersTheDesignedValues) {
    Click("SpeedButton6");

    EXPECT_TRUE(prompts.shown.empty());
    const QStringList lines = MemoLinesShown();
    ASSERT_GE(lines.size(), 52);
    EXPECT_EQ(lines[3], QStringLiteral(";  "));  // empty note
    for (const char* expected :
         {"LoadSave=\tDISABLED", "Title=\tDISABLED", "PlayAnyLevel=\tENABLED", "FlyCheat=\tDISABLED",
          "DemoDisc=\tDISABLED", "LoadCamera=\t0,0,0,0,0,0,0", "Level=\t,0"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(expected))) << expected;
    EXPECT_FALSE(lines.contains(QStringLiteral("[Level]")));
}

// --- Read ------------------------------------------------------------------------------

TEST_F(MainWindow, ReadShowsTheFileAndFillsTheControlsWithNothingChosen) {
    ReadText(CrLf(kScriptLines));

    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(files.openDirs.size(), 1u);
    EXPECT_EQ(MemoLinesShown().join(u'\n'),
              QStringLiteral("[Title]\nLoadCamera=1,2,3,4,5,6,7\nLevel=data\\title,9\n[Options]\n"
                             "AnyLevel=ENABLED\n[Language]\nFile=0,english.txt\n[Level]\n"
                             "Name=Świątynia\nLegend=Zażółć\nLevel=data\\swiat,3\n[Level]\n"
                             "Name=Beta\nHorizon=ENABLED\nLevel=data\\beta,4"));

    EXPECT_EQ(ComboTexts(Levels()), (QStringList{QStringLiteral("Świątynia"), QStringLiteral("Beta")}));
    EXPECT_EQ(Levels()->currentIndex(), -1);
    auto* langs = Find<QComboBox>("cbLang");
    EXPECT_EQ(ComboTexts(langs), QStringList{QStringLiteral("0,english.txt")});
    EXPECT_EQ(langs->currentIndex(), -1);

    EXPECT_EQ(Edit("edX1")->text(), QStringLiteral("1"));
    EXPECT_EQ(Edit("edZ2")->text(), QStringLiteral("6"));
    EXPECT_EQ(Edit("edRoom")->text(), QStringLiteral("7"));
    EXPECT_EQ(Edit("edTitleLevel")->text(), QStringLiteral("data\\title"));
    EXPECT_EQ(Edit("edTitleSnd")->text(), QStringLiteral("9"));
    EXPECT_FALSE(Box("CheckBox3")->isChecked());  // PlayAnyLevel on shows unticked
    EXPECT_EQ(Find<QListWidget>("lsPc")->item(0)->text(), QStringLiteral("Level = .RE4"));

    EXPECT_EQ(w->Levels->CurrentLevel, nullptr);
    EXPECT_EQ(w->Languages->CurrentLanguage, nullptr);
    ExpectEnabling(false, true);
}

struct RefusedRead {
    const char* name;
    enum { Cancel, Missing, File } how;
    std::string content;
    std::optional<FakePrompts::Kind> kind;
    std::vector<QString> fragments;  // all of them in the one box shown
    // An error that names a line shows the file it is a line of, in the source memo only.
    bool memoShowsFile = false;
    friend void PrintTo(const RefusedRead& c, std::ostream* os) { *os << c.name; }
};

class ReadRefused : public MainWindow, public ::testing::WithParamInterface<RefusedRead> {};

// Whatever stops a Read, the script being edited and the controls stay as they were; so
// does the source, but for the text of a file whose error names a line.
TEST_P(ReadRefused, KeepsEverythingAsItWas) {
    const auto& c = GetParam();
    ReadScriptAndChooseBeta();
    ShowPage(QStringLiteral("Wersja"));
    Type(Edit("edNote"), QStringLiteral("nie zebrana"));
    const TScript* script = w->Script.get();
    const TLevel* current = w->Levels->CurrentLevel;
    const QString memo = Memo()->toPlainText();
    // The unsaved note is dropped when asked; the Read is then refused.
    prompts.choices.push_back(TAnswer::No);

    switch (c.how) {
        case RefusedRead::Cancel:
            files.openAnswers.push_back(std::nullopt);
            Key(Qt::Key_F3);
            break;
        case RefusedRead::Missing:
            ReadFile(dir.File("brak.txt"));
            break;
        case RefusedRead::File:
            ReadText(c.content, "other.txt");
            break;
    }

    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Zapisać zmiany w skrypcie ?"));
    prompts.shown.erase(prompts.shown.begin());
    if (c.kind) {
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].kind, *c.kind);
        for (const auto& f : c.fragments)
            EXPECT_TRUE(prompts.shown[0].text.contains(f))
                << f.toStdString() << " in " << prompts.shown[0].text.toStdString();
    } else {
        EXPECT_TRUE(prompts.shown.empty());
    }

    EXPECT_EQ(w->Script.get(), script);
    ASSERT_EQ(w->Script->Levels.Items.Count(), 2u);
    EXPECT_EQ(w->Script->Levels.Items[0].Name, "\x8Cwi\xB9tynia");
    EXPECT_EQ(w->Script->Languages.Items.Count(), 1u);
    EXPECT_EQ(w->Script->TitleCamera, (TCamera{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(w->Levels->CurrentLevel, current);
    EXPECT_EQ(Memo()->toPlainText(), c.memoShowsFile ? MemoText(SplitLines(c.content)) : memo);
    EXPECT_EQ(ComboTexts(Levels()), (QStringList{QStringLiteral("Świątynia"), QStringLiteral("Beta")}));
    EXPECT_EQ(Edit("edLevelName")->text(), QStringLiteral("Beta"));
    EXPECT_EQ(Edit("edNote")->text(), QStringLiteral("nie zebrana"));
    ExpectEnabling(true, true);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, ReadRefused,
    ::testing::Values(
        RefusedRead{"Cancelled", RefusedRead::Cancel, "", std::nullopt, {}},
        RefusedRead{"NotAScript", RefusedRead::File,
                    CrLf({"[Title]", "[Options]", "[Language]", "[Levels]", "Name=x"}),
                    FakePrompts::Kind::Error, {QStringLiteral("Nieprawidłowy plik skryptu !")}},
        RefusedRead{"MissingFile", RefusedRead::Missing, "", FakePrompts::Kind::ErrorReport,
                    {QStringLiteral("Cannot open file "), QStringLiteral("brak.txt.")}},
        RefusedRead{"ConversionErrorInALevelLine", RefusedRead::File, FailingScript(),
                    FakePrompts::Kind::ErrorReport,
                    {QStringLiteral("'data\\beta' is not a valid integer value."), QStringLiteral("15")}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- New -------------------------------------------------------------------------------

TEST_F(MainWindow, NewAnsweredNoChangesNothing) {
    ReadScriptAndChooseBeta();
    const QString memo = Memo()->toPlainText();
    prompts.answers.push_back(false);

    Key(Qt::Key_F4);

    ASSERT_EQ(prompts.Texts(Kind::Question), std::vector<QString>{QStringLiteral("Jesteś pewien ?")});
    EXPECT_EQ(w->Script->Levels.Items.Count(), 2u);
    EXPECT_EQ(w->Levels->CurrentLevel, &w->Script->Levels.Items[1]);
    EXPECT_EQ(Levels()->count(), 2);
    EXPECT_EQ(Memo()->toPlainText(), memo);
    ExpectEnabling(true, true);
}

TEST_F(MainWindow, NewAnsweredYesEmptiesTheListsAndKeepsTheSource) {
    ReadScriptAndChooseBeta();
    const QString memo = Memo()->toPlainText();
    prompts.answers.push_back(true);

    Key(Qt::Key_F4);

    ASSERT_EQ(prompts.Texts(Kind::Question), std::vector<QString>{QStringLiteral("Jesteś pewien ?")});
    EXPECT_TRUE(w->Script->Levels.Items.Empty());
    EXPECT_TRUE(w->Script->Languages.Items.Empty());
    EXPECT_EQ(Levels()->count(), 0);
    EXPECT_EQ(Find<QComboBox>("cbLang")->count(), 0);
    EXPECT_EQ(w->Levels->CurrentLevel, nullptr);
    EXPECT_EQ(w->Languages->CurrentLanguage, nullptr);
    EXPECT_EQ(Memo()->toPlainText(), memo);
    ExpectEnabling(false, false);
}

// --- Gathering -------------------------------------------------------------------------

TEST_F(MainWindow, WyborPlanszyShowsAndGathersTheInverseOfPlayAnyLevel) {
    ReadText(CrLf({"[Title]", "[Options]", "[Language]", "[Level]"}));
    EXPECT_TRUE(Box("CheckBox3")->isChecked());  // PlayAnyLevel off

    ShowPage(QStringLiteral("Opcje"));
    Click("SpeedButton6");
    EXPECT_TRUE(MemoLinesShown().contains(QStringLiteral("PlayAnyLevel=\tDISABLED")));

    Toggle(Box("CheckBox3"));
    Click("SpeedButton6");
    EXPECT_TRUE(w->Script->PlayAnyLevel);
    EXPECT_TRUE(MemoLinesShown().contains(QStringLiteral("PlayAnyLevel=\tENABLED")));
    EXPECT_TRUE(prompts.shown.empty());
}

// A note keeps 255 characters; the header line holds 252 of them. The "Wersja" view shows
// the gathered note only after the next ShowScript.
TEST_F(MainWindow, LongNoteIsCutToWhatTheModelAndTheHeaderHold) {
    ShowPage(QStringLiteral("Wersja"));
    auto* view = Find<QPlainTextEdit>("mnWersja");
    const QString before = view->toPlainText();
    Type(Edit("edNote"), QString(300, u'n'));

    Click("SpeedButton6");

    EXPECT_EQ(w->Script->Note.view(), std::string(255, 'n'));
    EXPECT_TRUE(MemoLinesShown().contains(QStringLiteral(";  ") + QString(252, u'n')));
    EXPECT_EQ(view->toPlainText(), before);

    NewDroppingChanges();
    EXPECT_EQ(view->toPlainText().split(u'\n').value(3), QStringLiteral(";  ") + QString(252, u'n'));
    EXPECT_EQ(Edit("edNote")->text(), QString(255, u'n'));
}

class CameraError : public MainWindow, public ::testing::WithParamInterface<bool> {};

// A camera field that does not parse leaves the camera whole as it was; everything else
// is still gathered and the text still generated. Save gathers twice, so says it twice.
TEST_P(CameraError, KeepsTheCameraWholeAndGathersTheRest) {
    const bool save = GetParam();
    ReadText(CrLf(kScriptLines));
    ShowPage(QStringLiteral("Menu"));
    Type(Edit("edX1"), QStringLiteral("10"));
    Type(Edit("edY1"), QStringLiteral("abc"));
    Type(Edit("edTitleLevel"), QStringLiteral("data\\menu"));
    Type(Edit("edTitleSnd"), QStringLiteral("12"));
    ShowPage(QStringLiteral("Wersja"));
    Type(Edit("edNote"), QStringLiteral("nowa"));
    ShowPage(QStringLiteral("Opcje"));
    SetTicked(Box("CheckBox4"), true);

    if (save) {
        SaveAs(std::nullopt);
    } else {
        Click("SpeedButton6");
    }

    const std::vector<QString> box(save ? 2 : 1, QStringLiteral("Błąd w danych kamery menu !"));
    EXPECT_EQ(prompts.Texts(Kind::Error), box);
    EXPECT_EQ(prompts.shown.size(), box.size());
    EXPECT_EQ(w->Script->TitleCamera, (TCamera{1, 2, 3, 4, 5, 6, 7}));
    const QStringList lines = MemoLinesShown();
    EXPECT_TRUE(lines.contains(QStringLiteral("LoadCamera=\t1,2,3,4,5,6,7")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Level=\tdata\\menu,12")));
    EXPECT_TRUE(lines.contains(QStringLiteral(";  nowa")));
    EXPECT_TRUE(lines.contains(QStringLiteral("FlyCheat=\tENABLED")));
    EXPECT_EQ(Edit("edY1")->text(), QStringLiteral("abc"));  // no ShowScript after gathering
}

INSTANTIATE_TEST_SUITE_P(MainWindow, CameraError, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Save" : "Compile"; });

TEST_F(MainWindow, EmptyTitleTrackIsRefusedAndKeepsTheOldTrack) {
    ReadText(CrLf(kScriptLines));
    ShowPage(QStringLiteral("Menu"));
    Edit("edTitleSnd")->clear();

    Click("SpeedButton6");

    EXPECT_EQ(prompts.Texts(Kind::Error),
              std::vector<QString>{QStringLiteral("Błędnie wprowadzony numer ścieżki audio w menu !")});
    EXPECT_EQ(w->Script->TitleTrack, 9);
    EXPECT_TRUE(MemoLinesShown().contains(QStringLiteral("Level=\tdata\\title,9")));
}

struct Narrowed {
    const char* edit;
    const char* typed;
    std::uint16_t stored;
    friend void PrintTo(const Narrowed& c, std::ostream* os) { *os << c.edit << " " << c.typed; }
};

class SixteenBits : public MainWindow, public ::testing::WithParamInterface<Narrowed> {};

// Room and title track keep the low 16 bits of what was typed, and show it so after the
// next ShowScript (New keeps the title values).
TEST_P(SixteenBits, KeepsTheLowBits) {
    const auto& c = GetParam();
    ShowPage(QStringLiteral("Menu"));
    Type(Edit(c.edit), QString::fromLatin1(c.typed));

    Click("SpeedButton6");

    EXPECT_TRUE(prompts.shown.empty());
    const bool room = std::string_view(c.edit) == "edRoom";
    EXPECT_EQ(room ? w->Script->TitleCamera.Room : w->Script->TitleTrack, c.stored);
    NewDroppingChanges();
    EXPECT_EQ(Edit(c.edit)->text(), QString::number(c.stored));
}

INSTANTIATE_TEST_SUITE_P(MainWindow, SixteenBits,
                         ::testing::Values(Narrowed{"edRoom", "-1", 65535}, Narrowed{"edRoom", "65543", 7},
                                           Narrowed{"edTitleSnd", "-1", 65535},
                                           Narrowed{"edTitleSnd", "131072", 0}),
                         [](const auto& info) {
                             return std::string(info.param.edit) + "_" + std::to_string(info.index);
                         });

// --- The user's locale ------------------------------------------------------------------

// As a Polish designer runs the editor: the title camera and a level's camera dialog show
// and read numbers with a comma and refuse a full stop, while the script text, made and
// saved, keeps the full stop whatever the C library's locale.
TEST_F(MainWindow, WidgetsUseTheUsersDecimalCommaAndTheScriptAFullStop) {
    const PolishUser polish;
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    EXPECT_TRUE(polish.CLocaleToo()) << "no comma locale for the C library on this machine";
    CreateForms();
    ReadText(CrLf({"[Title]", "LoadCamera=0.5,-1.25,3,4,5,6,7", "[Options]", "[Language]", "[Level]",
                   "Name=Alfa", "LoadCamera=1.5,2,3,4,5,6,7", "Level=data\\alfa,1"}));
    ASSERT_TRUE(prompts.shown.empty());
    EXPECT_EQ(Edit("edX1")->text(), QStringLiteral("0,5"));
    EXPECT_EQ(Edit("edY1")->text(), QStringLiteral("-1,25"));

    ChooseLevel(0);
    OnModal(
        [&](QDialog& d) {
            auto* x1 = Child<QLineEdit>(d, "edX1");
            auto* y1 = Child<QLineEdit>(d, "edY1");
            EXPECT_EQ(x1->text(), QStringLiteral("1,5"));
            Retype(y1, QStringLiteral("0.25"));
            QTest::mouseClick(Child<QToolButton>(d, "SpeedButton1"), Qt::LeftButton);
            EXPECT_EQ(prompts.Texts(Kind::Error), std::vector<QString>{QStringLiteral("Błąd w danych !")});
            ASSERT_TRUE(d.isVisible()) << "a full stop is refused";
            Retype(y1, QStringLiteral("0,25"));
            QTest::mouseClick(Child<QToolButton>(d, "SpeedButton1"), Qt::LeftButton);
        },
        [&] { Click("SpeedButton12"); });
    EXPECT_EQ(w->Script->Levels.Items[0].LoadCamera, (TCamera{1.5, 0.25, 3, 4, 5, 6, 7}));

    prompts.Clear();
    ShowPage(QStringLiteral("Menu"));
    Type(Edit("edZ1"), QStringLiteral("2.75"));
    Click("SpeedButton6");
    EXPECT_EQ(prompts.Texts(Kind::Error), std::vector<QString>{QStringLiteral("Błąd w danych kamery menu !")});
    EXPECT_EQ(w->Script->TitleCamera, (TCamera{0.5, -1.25, 3, 4, 5, 6, 7}));

    prompts.Clear();
    Type(Edit("edZ1"), QStringLiteral("2,75"));
    SaveAs(QString::fromStdString(dir.File("wynik.txt")));
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(w->Script->TitleCamera, (TCamera{0.5, -1.25, 2.75, 4, 5, 6, 7}));
    const std::string saved = TempDir::Read(dir.File("wynik.txt"));
    for (const char* line : {"LoadCamera=\t0.5,-1.25,2.75,4,5,6,7", "LoadCamera=\t1.5,0.25,3,4,5,6,7"}) {
        EXPECT_TRUE(MemoLinesShown().contains(QString::fromLatin1(line))) << "shown: " << line;
        EXPECT_TRUE(saved.find(std::string(line) + "\r\n") != std::string::npos) << "saved: " << line;
    }
}

// --- Save ------------------------------------------------------------------------------

struct SaveName {
    const char* name;
    const char* folder;  // under the test folder, made first
    const char* chosen;
    const char* written;
    friend void PrintTo(const SaveName& c, std::ostream* os) { *os << c.name; }
};

class SaveTo : public MainWindow, public ::testing::WithParamInterface<SaveName> {};

// ".txt" is added when the file's own name has no ".", whatever its folders are called.
TEST_P(SaveTo, WritesUnderTheRightName) {
    const auto& c = GetParam();
    const fs::path folder = dir.Path() / c.folder;
    fs::create_directories(folder);

    SaveAs(QString::fromStdString((folder / c.chosen).string()));

    EXPECT_TRUE(prompts.shown.empty());
    const fs::path written = folder / c.written;
    ASSERT_TRUE(fs::exists(written)) << written;
    if (std::string_view(c.chosen) != c.written) {
        EXPECT_FALSE(fs::exists(folder / c.chosen));
    }
    EXPECT_EQ(TempDir::Read(written.string()).rfind(";**************************************\r\n", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, SaveTo,
    ::testing::Values(SaveName{"NoExtension", "", "wynik", "wynik.txt"},
                      SaveName{"OwnExtension", "", "wynik.scr", "wynik.scr"},
                      SaveName{"DottedFolder", "wersja1.2", "wynik", "wynik.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// The file holds exactly the generated text in code page 1250, every line, the empty
// last one included, followed by CR LF.
TEST_F(MainWindow, SaveWritesTheGeneratedTextByteForByte) {
    ReadText(CrLf(kScriptLines));
    ShowPage(QStringLiteral("Wersja"));
    Type(Edit("edNote"), QStringLiteral("Zażółć gęślą jaźń"));

    SaveAs(QString::fromStdString(dir.File("wynik.txt")));

    EXPECT_TRUE(prompts.shown.empty());
    const std::string bytes = TempDir::Read(dir.File("wynik.txt"));
    EXPECT_NE(bytes.find(";  Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("Name=\t\x8Cwi\xB9tynia\r\n"), std::string::npos);
    TLines generated;
    w->Script->BuildText(generated);
    EXPECT_EQ(bytes, JoinLines(generated));
}

TEST_F(MainWindow, SaveCancelledKeepsTheGeneratedTextAndWritesNothing) {
    ShowPage(QStringLiteral("Wersja"));
    Type(Edit("edNote"), QStringLiteral("tylko w pamięci"));
    const auto before = FolderNames(dir.Path());

    SaveAs(std::nullopt);

    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(w->Script->Note, FromQ(QStringLiteral("tylko w pamięci")));
    EXPECT_TRUE(MemoLinesShown().contains(QStringLiteral(";  tylko w pamięci")));
    EXPECT_EQ(FolderNames(dir.Path()), before);
}

TEST_F(MainWindow, SaveReplacesAnExistingFileWhole) {
    const std::string old = dir.Write("stary.txt", std::string(20000, '~'));
    const auto before = FolderNames(dir.Path());

    prompts.answers.push_back(true);
    SaveAs(QString::fromStdString(old));

    EXPECT_EQ(prompts.Texts(Kind::Question).size(), 1u) << "asked before replacing it";
    const std::string bytes = TempDir::Read(old);
    EXPECT_EQ(bytes.find('~'), std::string::npos);
    EXPECT_EQ(bytes.rfind(";**************************************\r\n", 0), 0u);
    // Nothing left beside it but the version it replaced.
    EXPECT_EQ(TempDir::Read(old + ".bak"), std::string(20000, '~'));
    auto after = before;
    after.insert("stary.txt.bak");
    EXPECT_EQ(FolderNames(dir.Path()), after);
}

// The version replaced cannot be kept (its .bak is read-only, the user's own): asked,
// "Nie" writes nothing, "Tak" writes and leaves the .bak alone.
TEST_F(MainWindow, SaveAsksBeforeWritingWithoutKeepingTheVersionItReplaces) {
    const std::string old = dir.Write("wynik.txt", "stare\r\n");
    const std::string bak = dir.Write("wynik.txt.bak", "starsze\r\n");
    fs::permissions(bak, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const QString question = QStringLiteral("Nie można zachować poprzedniej wersji pliku \"%1\":\n%2: File is read-only\nZapisać mimo to ?")
                                 .arg(QDir::toNativeSeparators(QString::fromStdString(old)),
                                      QDir::toNativeSeparators(QString::fromStdString(bak)));
    for (const bool answer : {false, true}) {
        prompts.Clear();
        prompts.answers = {true, answer};  // replace it; without the backup
        SaveAs(QString::fromStdString(old));
        ASSERT_EQ(prompts.Texts(Kind::Question).size(), 2u);
        EXPECT_EQ(prompts.Texts(Kind::Question)[1], question);
        EXPECT_EQ(TempDir::Read(old) == "stare\r\n", !answer);
        EXPECT_EQ(TempDir::Read(bak), "starsze\r\n");
        EXPECT_EQ(w->Session->IsChanged(), false) << "nothing was changed here to begin with";
    }
}

// A dialog that hands back a bare name asked about another file than the one written: the
// editor asks about the completed name itself.
TEST_F(MainWindow, SaveAsksBeforeReplacingTheFileABareNameIsCompletedTo) {
    const std::string old = dir.Write("wynik.txt", "stare\r\n");
    const QString question = QStringLiteral("Plik \"%1\" już istnieje.\nCzy zastąpić go ?")
                                 .arg(QDir::toNativeSeparators(QString::fromStdString(old)));

    prompts.answers.push_back(false);
    SaveAs(QString::fromStdString(dir.File("wynik")));
    EXPECT_EQ(prompts.Texts(Kind::Question), std::vector<QString>{question});
    EXPECT_EQ(TempDir::Read(old), "stare\r\n");
    EXPECT_FALSE(fs::exists(dir.File("wynik")));

    prompts.answers.push_back(true);
    SaveAs(QString::fromStdString(dir.File("wynik")));
    EXPECT_EQ(TempDir::Read(old).rfind(";**************************************\r\n", 0), 0u);
}

// A file that cannot be replaced (it is marked read-only) is reported, and stays whole.
TEST_F(MainWindow, SaveThatCannotWriteReportsItAndKeepsTheOldFile) {
    const std::string oldBytes = CrLf({"[Title]", "stara zawartość"});
    const std::string old = dir.Write("tylko_do_odczytu.txt", oldBytes);
    fs::permissions(old, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto before = FolderNames(dir.Path());

    prompts.answers.push_back(true);
    SaveAs(QString::fromStdString(old));

    ASSERT_EQ(prompts.Texts(Kind::ErrorReport).size(), 1u);
    EXPECT_TRUE(prompts.Texts(Kind::ErrorReport)[0].startsWith(QStringLiteral("Cannot open file ")));
    EXPECT_EQ(TempDir::Read(old), oldBytes);
    EXPECT_EQ(FolderNames(dir.Path()), before);
    EXPECT_TRUE(MemoLinesShown().contains(QStringLiteral("[Title]")));  // the memo was generated
}

// --- Languages -------------------------------------------------------------------------

// The language memo and its buttons follow CurrentLanguage after every command; New
// leaves no language current.
TEST_F(MainWindow, LanguageControlsFollowTheCurrentLanguage) {
    ReadText(CrLf(kScriptLines));
    w->Languages->CurrentLanguage = &w->Script->Languages.Items[0];

    Click("SpeedButton6");
    ExpectEnabling(false, true, true);

    prompts.answers.push_back(true);
    Key(Qt::Key_F4);
    EXPECT_EQ(w->Languages->CurrentLanguage, nullptr);
    ExpectEnabling(false, false, false);
}

// --- Exit and the settings file ---------------------------------------------------------

class ExitBy : public MainWindow, public ::testing::WithParamInterface<bool> {};

// With the unsaved change dropped when asked, nothing but the settings is written, back in
// the start folder wherever the current folder has moved to.
TEST_P(ExitBy, DroppingTheChangesWritesOnlyTheSettings) {
    const bool button = GetParam();
    prompts.answers.push_back(true);
    Key(Qt::Key_F4);
    Click("SpeedButton2");  // an unsaved change
    prompts.Clear();
    prompts.choices.push_back(TAnswer::No);
    fs::create_directory(dir.Path() / "gdzie_indziej");
    fs::remove(dir.Path() / "opcje.dat");

    if (button) {
        Click("SpeedButton7");
    } else {
        Key(Qt::Key_X, Qt::AltModifier);
    }
    EXPECT_FALSE(w->isVisible());

    SetCurrentDir((dir.Path() / "gdzie_indziej").string());
    w->FormDestroy();
    w.reset();

    EXPECT_EQ(prompts.Texts(Kind::YesNoCancel), std::vector<QString>{QStringLiteral("Zapisać zmiany w skrypcie ?")});
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(FolderNames(dir.Path()), (std::set<std::string>{"gdzie_indziej", "opcje.dat"}));
    EXPECT_TRUE(FolderNames(dir.Path() / "gdzie_indziej").empty());
    EXPECT_EQ(fs::file_size(dir.Path() / "opcje.dat"), TOpcje::FileSize);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ExitBy, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Button" : "AltX"; });

// The window made after a settings file is in place.
class StartUp : public OknoFixture {
protected:
    void SetUp() override { EnterTempDir(); }
};

TEST_F(StartUp, DamagedSettingsAreReportedOnceAndWrittenWholeAtShutdown) {
    std::string damaged(100, '\0');
    damaged[0] = 5;
    damaged.replace(1, 5, "C:\\ED");
    dir.Write("opcje.dat", damaged);

    Start();

    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, Kind::Error);
    EXPECT_TRUE(prompts.shown[0].text.startsWith(
        QStringLiteral("Nie można odczytać ustawień z pliku \"%1\":\n").arg(QDir::toNativeSeparators(QString::fromStdString(dir.File("opcje.dat"))))))
        << prompts.shown[0].text.toStdString();

    Click("SpeedButton6");
    files.openAnswers.push_back(std::nullopt);
    Key(Qt::Key_F3);
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_FALSE(Memo()->toPlainText().isEmpty());

    w->FormDestroy();
    w.reset();
    const std::string written = TempDir::Read(dir.File("opcje.dat"));
    ASSERT_EQ(written.size(), TOpcje::FileSize);
    EXPECT_EQ(written.substr(0, 6), damaged.substr(0, 6));  // what was read is kept
}

// A read-only opcje.dat is the user's settings all the same: read, and its failed write told
// once, with its path, never passed over.
TEST_F(StartUp, AReadOnlySettingsFileIsReadAndItsFailedWriteToldOnce) {
    std::string settings(TOpcje::FileSize, '\0');
    settings[512] = 3;
    settings.replace(513, 3, "skr");
    const std::string file = dir.Write("opcje.dat", settings);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Start();
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(w->Opcje->ScriptDir, "skr");
    EXPECT_EQ(w->SettingsFile(), QDir::toNativeSeparators(QString::fromStdString(file)));

    CreateForms();
    OnModal(
        [&](QDialog& d) {
            auto* shown = d.findChild<QLabel*>("lbSettingsFile");
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->text(), QStringLiteral("Ustawienia w pliku: %1").arg(w->SettingsFile()));
            QTest::mouseClick(d.findChild<QToolButton*>("SpeedButton4"), Qt::LeftButton);  // OK
        },
        [&] { w->Opcje1Click(); });
    ASSERT_EQ(prompts.Texts(Kind::Error).size(), 1u);
    EXPECT_TRUE(prompts.Texts(Kind::Error)[0].startsWith(
        QStringLiteral("Nie można zapisać ustawień w pliku \"%1\":\n").arg(w->SettingsFile())));
    forms.reset();
    w->Dialogs = {};
    w->FormDestroy();
    w.reset();
    EXPECT_EQ(prompts.Texts(Kind::Error).size(), 1u) << "told once";
    EXPECT_EQ(TempDir::Read(file), settings);
}

TEST_F(StartUp, FileDialogsOpenInTheScriptFolderOfTheSettings) {
    std::string settings(TOpcje::FileSize, '\0');
    const std::string scripts = "/srv/skrypty";
    settings[512] = static_cast<char>(scripts.size());
    settings.replace(513, scripts.size(), scripts);
    dir.Write("opcje.dat", settings);

    Start();
    files.openAnswers.push_back(std::nullopt);
    Key(Qt::Key_F3);
    SaveAs(std::nullopt);

    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(files.openDirs, std::vector<QString>{QString::fromStdString(scripts)});
    EXPECT_EQ(files.saveDirs, std::vector<QString>{QString::fromStdString(scripts)});
}

// --- Assistive technology ---------------------------------------------------------------

// Screen readers name an edit, list or combo box by its buddy label or its accessible
// name, and a button or check box by its caption or accessible name.
TEST_F(MainWindow, EveryControlHasAName) {
    std::set<const QWidget*> buddied;
    for (const auto* label : w->findChildren<QLabel*>())
        if (label->buddy()) buddied.insert(label->buddy());

    int checked = 0;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        const bool field = qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) ||
                           qobject_cast<QListWidget*>(c) || qobject_cast<QPlainTextEdit*>(c);
        if (!field || qobject_cast<QComboBox*>(c->parentWidget())) continue;
        ++checked;
        EXPECT_TRUE(buddied.count(c) || !c->accessibleName().isEmpty())
            << c->objectName().toStdString() << " has neither a buddy label nor a name";
    }
    EXPECT_GE(checked, 21);

    for (const auto* b : w->findChildren<QAbstractButton*>()) {
        // Qt's own parts (the menu bar's overflow button, the tab bar's arrows).
        if (b->objectName().isEmpty() || b->objectName().startsWith(QStringLiteral("qt_"))) continue;
        EXPECT_FALSE(b->text().isEmpty() && b->accessibleName().isEmpty())
            << b->objectName().toStdString() << " has no name";
    }
}
