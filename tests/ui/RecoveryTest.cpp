// Recovery copies in the editor: written within seconds of a change without touching the
// model; removed by Save and by a clean exit; offered back at the next start; a damaged
// one told. The store on its own is tested in RecoveryStoreTest.cpp.
#include <QSignalSpy>
#include <QTextBlock>

#include "CommandLine.h"
#include "OknoFixture.h"
#include "TRecoveryStore.h"
#include "TSourcePage.h"
#include "Texts.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// --- In the editor ------------------------------------------------------------------------

class Recovery : public OknoFixture {
public:
    fs::path langDir;

    void SetUp() override {
        OknoFixture::SetUp();
        langDir = dir.Path() / "jezyki";
        fs::create_directories(langDir);
        w->Opcje->ScriptDir = langDir.string();
        dir.Write("jezyki/polski.txt", "Witaj\r\n");
        ReadText(CrLf({"[Title]", "LoadCamera=1,2,3,4,5,6,7", "[Options]", "[Language]", "File=1,polski.txt",
                       "[Level]", "Name=Alfa", "Level=data\\alfa,1"}));
        ASSERT_TRUE(prompts.shown.empty());
    }

    QString CopyFile() const { return w->Recovery->FileName(); }
    std::optional<TRecoveryCopy> Kept() const {
        if (!QFile::exists(CopyFile())) return std::nullopt;
        return DecodeRecovery(TempDir::Read(PathBytes(CopyFile())));
    }
    // Waits for the copy that follows the last change.
    void WaitForCopy() {
        QSignalSpy updated(w->Recovery.get(), &TRecoveryStore::Updated);
        ASSERT_TRUE(w->Recovery->Pending());
        ASSERT_TRUE(updated.wait(TRecoveryStore::DelayMs + 5000));
    }
    // The editor ends without a clean exit, as a crash or a killed session ends it, and a
    // new one starts in the same folder.
    void CrashAndStartAgain() { CrashAndStartWith(std::nullopt); }
    // The same, with the copy file holding the given bytes (or as the editor left it).
    void CrashAndStartWith(const std::optional<std::string>& copy) {
        const std::string file = PathBytes(CopyFile());
        w->FormDestroy();
        w.reset();
        if (copy) WriteFile(file, *copy);
        Start();
    }
    void EditNoteAndLanguage() {
        ShowPage(QStringLiteral("Wersja"));
        Type(Edit("edNote"), QStringLiteral("niezapisana"));
        ShowPage(QStringLiteral("Języki"));
        ChooseIn(Find<QComboBox>("cbLang"), 0);
        auto* memo = Find<QPlainTextEdit>("mnLang");
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        TypeKeys(memo, QStringLiteral("\nCześć"));
    }
};

TEST_F(Recovery, AChangeIsKeptWithinSecondsWithoutTouchingTheModelOrAskingAnything) {
    EXPECT_FALSE(w->Recovery->Pending()) << "nothing unsaved, nothing to write";
    ShowPage(QStringLiteral("Menu"));
    Type(Edit("edX1"), QStringLiteral("abc"));  // does not convert: the model's value is kept
    Type(Edit("edY1"), Typed(9.5));
    EditNoteAndLanguage();
    WaitForCopy();

    const auto kept = Kept();
    ASSERT_TRUE(kept.has_value());
    EXPECT_NE(kept->Script.find(";  niezapisana\r\n"), std::string::npos);
    EXPECT_NE(kept->Script.find("LoadCamera=\t1,9.5,3,4,5,6,7\r\n"), std::string::npos) << kept->Script;
    ASSERT_TRUE(kept->LanguageMemo.has_value());
    EXPECT_EQ(*kept->LanguageMemo, (TRecoveryCopy::Language{"polski.txt", 1, "Witaj\r\nCze\x9C\xE6\r\n"}));
    EXPECT_TRUE(w->Script->Note.empty());
    EXPECT_EQ(w->Script->TitleCamera, (TCamera{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(Edit("edX1")->text(), QStringLiteral("abc"));
}

struct Ending {
    const char* name;
    std::function<void(Recovery&)> end;
    friend void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }
};

class RecoveryEnding : public Recovery, public ::testing::WithParamInterface<Ending> {};

TEST_P(RecoveryEnding, RemovesTheCopy) {
    ShowPage(QStringLiteral("Wersja"));
    Type(Edit("edNote"), QStringLiteral("niezapisana"));
    WaitForCopy();
    ASSERT_TRUE(Kept().has_value());
    GetParam().end(*this);
    EXPECT_FALSE(QFile::exists(CopyFile()));
    EXPECT_FALSE(w->Recovery->Pending());
}

INSTANTIATE_TEST_SUITE_P(
    Recovery, RecoveryEnding,
    ::testing::Values(Ending{"Save", [](Recovery& t) { t.SaveAs(QString::fromStdString(t.dir.File("zapisany.txt"))); }},
                      Ending{"ExitAnsweredNo",
                             [](Recovery& t) {
                                 t.prompts.choices.push_back(TAnswer::No);
                                 t.Click("SpeedButton7");
                             }},
                      Ending{"ExitAfterSaving",
                             [](Recovery& t) {
                                 t.prompts.choices.push_back(TAnswer::Yes);
                                 t.files.saveAnswers.push_back(QString::fromStdString(t.dir.File("zapisany.txt")));
                                 t.w->close();
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

// A language saved while the script is not keeps the copy, now with the script alone.
TEST_F(Recovery, WhatIsStillUnsavedStaysInTheCopy) {
    EditNoteAndLanguage();
    Click("spSaveLang");
    const auto kept = Kept();
    ASSERT_TRUE(kept.has_value());
    EXPECT_FALSE(kept->LanguageMemo.has_value());
    EXPECT_NE(kept->Script.find(";  niezapisana\r\n"), std::string::npos);
}

TEST_F(Recovery, ARestoredCopyIsTheUnsavedScriptWithItsLanguageText) {
    Click("SpeedButton2");  // a new level
    EditNoteAndLanguage();
    w->Recovery->WriteNow();

    prompts.answers.push_back(true);
    CrashAndStartAgain();

    EXPECT_EQ(prompts.Texts(Kind::Question),
              std::vector<QString>{QStringLiteral("Znaleziono niezapisany skrypt z poprzedniej sesji. Przywrócić go ?")});
    ASSERT_EQ(w->Script->Levels.Items.Count(), 2u);
    EXPECT_EQ(w->Script->Levels.Items[1].Name, "Level");
    EXPECT_EQ(w->Script->Note.str(), "niezapisana");
    EXPECT_EQ(Edit("edNote")->text(), QStringLiteral("niezapisana"));
    EXPECT_NE(Memo()->toPlainText().indexOf(QStringLiteral(";  niezapisana")), -1);
    EXPECT_TRUE(w->Session->IsChanged());
    EXPECT_EQ(ShownTitle(), QStringLiteral("Edytor skryptów do DARO*"));
    ASSERT_EQ(w->Languages->CurrentLanguage, &w->Script->Languages.Items[0]);
    EXPECT_EQ(Find<QComboBox>("cbLang")->currentIndex(), 0);
    EXPECT_EQ(Find<QPlainTextEdit>("mnLang")->toPlainText(), QStringLiteral("Witaj\nCześć"));
    EXPECT_TRUE(w->LanguageEdited());
    EXPECT_EQ(TempDir::Read(dir.File("jezyki/polski.txt")), "Witaj\r\n") << "the file is the user's to save";
    EXPECT_TRUE(QFile::exists(CopyFile())) << "kept until the work is saved";

    // Nothing of it is lost by a second crash either.
    w->Recovery->WriteNow();
    prompts.answers.push_back(false);
    CrashAndStartAgain();
    EXPECT_TRUE(w->Script->Levels.Items.Empty());
    EXPECT_FALSE(QFile::exists(CopyFile())) << "refused, the copy goes";
    prompts.Clear();
    CrashAndStartAgain();
    EXPECT_TRUE(prompts.shown.empty());
}

// A copy the editor cannot read is moved aside, never deleted, and the message names where
// it went; at the next start it is not offered again.
TEST_F(Recovery, ACopyItCannotReadIsSetAsideAndNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"DARO-RECOVERY 1\nSCRIPT 900\n[Title]", "jest uszkodzona"},
        {"DARO-RECOVERY 7\nSCRIPT 9\n[Title]\r\n\nINNE\n", "pochodzi z nowszej wersji programu"},
    };
    for (const auto& [bytes, kind] : cases) {
        SCOPED_TRACE(kind);
        const std::string file = PathBytes(CopyFile());
        prompts.Clear();
        CrashAndStartWith(bytes);
        const auto errors = prompts.Texts(Kind::Error);
        ASSERT_EQ(errors.size(), 1u);
        const QString prefix = QStringLiteral("Kopia niezapisanego skryptu z poprzedniej sesji %1. Odłożono ją jako:\n")
                                   .arg(QString::fromUtf8(kind));
        ASSERT_TRUE(errors[0].startsWith(prefix)) << errors[0].toStdString();
        const std::string aside = PathBytes(errors[0].mid(prefix.size()));
        EXPECT_EQ(TempDir::Read(aside), bytes);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_TRUE(prompts.Texts(Kind::Question).empty());
        prompts.Clear();
        CrashAndStartAgain();
        EXPECT_TRUE(prompts.shown.empty());
        fs::remove(aside);
    }
}

TEST_F(Recovery, ACopyThatHoldsNoScriptIsDamaged) {
    const std::string file = PathBytes(CopyFile());
    CrashAndStartWith(EncodeRecovery({"nie skrypt\r\n", "", std::nullopt}));
    EXPECT_EQ(prompts.Texts(Kind::Error).size(), 1u);
    EXPECT_TRUE(prompts.Texts(Kind::Question).empty());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(w->Session->IsChanged());
}

}  // namespace

namespace {

// Work thrown away on purpose (New or Read answered "Nie") is not offered back after a
// crash: its copy goes at once.
TEST_F(Recovery, WorkDroppedOnPurposeLeavesNoCopy) {
    for (const bool read : {false, true}) {
        SCOPED_TRACE(read ? "Read" : "New");
        ShowPage(QStringLiteral("Wersja"));
        Type(Edit("edNote"), QStringLiteral("porzucona"));
        WaitForCopy();
        ASSERT_TRUE(Kept().has_value());
        prompts.choices.push_back(TAnswer::No);
        if (read)
            ReadFile(dir.File("script.txt"));
        else
            Key(Qt::Key_F4);
        EXPECT_FALSE(QFile::exists(CopyFile()));
        EXPECT_FALSE(w->Recovery->Pending());
    }
    prompts.Clear();
    CrashAndStartAgain();
    EXPECT_TRUE(prompts.shown.empty());
}

// A copy another editor of this folder left, in a place of its own, is offered too.
TEST_F(Recovery, ASecondEditorsCopyIsOffered) {
    {
        auto second = std::make_unique<TRecoveryStore>(TRecoveryStore::DefaultFolder(), StartDir, [] {
            return std::optional<TRecoveryCopy>(TRecoveryCopy{CrLf({"[Title]", "[Options]", "[Language]",
                                                                    "[Level]", "Name=Drugi"}),
                                                              "drugi", std::nullopt});
        });
        ASSERT_NE(second->FileName(), CopyFile()) << "a place of its own";
        second->WriteNow();
    }  // the second editor is gone, its copy stays
    prompts.answers.push_back(true);
    CrashAndStartAgain();
    EXPECT_EQ(prompts.Texts(Kind::Question).size(), 1u);
    ASSERT_EQ(w->Script->Levels.Items.Count(), 1u);
    EXPECT_EQ(w->Script->Levels.Items[0].Name, "Drugi");
    EXPECT_EQ(Edit("edNote")->text(), QStringLiteral("drugi"));
    prompts.Clear();
    w->Recovery->WriteNow();
    prompts.answers.push_back(false);
    CrashAndStartAgain();
    EXPECT_EQ(prompts.Texts(Kind::Question).size(), 1u) << "one copy left: this editor's own";
}

// Two editors of this folder left copies: one is offered and restored at this start; the
// other waits and is offered at the next, and nothing of either is lost.
TEST_F(Recovery, OfTwoCopiesOneIsRestoredAndTheOtherOfferedAtTheNextStart) {
    const auto storeOf = [](const char* level) {
        return std::make_unique<TRecoveryStore>(TRecoveryStore::DefaultFolder(), StartDir, [level] {
            return std::optional<TRecoveryCopy>(TRecoveryCopy{
                CrLf({"[Title]", "[Options]", "[Language]", "[Level]", std::string("Name=") + level}), level,
                std::nullopt});
        });
    };
    {
        // Both at once, each in its own place.
        auto first = storeOf("Pierwszy");
        auto second = storeOf("Drugi");
        first->WriteNow();
        second->WriteNow();
        ASSERT_NE(first->FileName(), second->FileName());
    }
    prompts.answers.push_back(true);
    CrashAndStartAgain();
    ASSERT_EQ(prompts.Texts(Kind::Question).size(), 1u) << "one copy a start";
    ASSERT_EQ(w->Script->Levels.Items.Count(), 1u);
    const std::string restored = w->Script->Levels.Items[0].Name;
    ASSERT_TRUE(restored == "Pierwszy" || restored == "Drugi") << restored;
    EXPECT_EQ(FromQ(Edit("edNote")->text()), restored);

    // A clean exit, the restored work dropped on purpose; the other copy is offered next.
    prompts.Clear();
    prompts.choices.push_back(TAnswer::No);
    ASSERT_TRUE(w->close());
    w->FormDestroy();
    w.reset();
    prompts.answers.push_back(true);
    Start();
    ASSERT_EQ(prompts.Texts(Kind::Question).size(), 1u);
    ASSERT_EQ(w->Script->Levels.Items.Count(), 1u);
    EXPECT_EQ(w->Script->Levels.Items[0].Name, restored == "Drugi" ? "Pierwszy" : "Drugi");

    // Both dealt with: a third start finds nothing.
    prompts.choices.push_back(TAnswer::No);
    ASSERT_TRUE(w->close());
    w->FormDestroy();
    w.reset();
    prompts.Clear();
    Start();
    EXPECT_TRUE(prompts.shown.empty());
}

// Typing in the source memo is work like any other: kept in the copy, and back as typing
// not yet read into the script.
TEST_F(Recovery, TheSourceMemosTypingIsKeptAndComesBack) {
    auto* memo = Memo();
    QTextCursor cursor(memo->document()->findBlockByNumber(6));
    cursor.movePosition(QTextCursor::EndOfBlock);
    memo->setTextCursor(cursor);
    memo->setFocus();
    TypeKeys(memo, QStringLiteral(" poprawiona"));
    ASSERT_EQ(MemoLinesShown().value(6), QStringLiteral("Name=Alfa poprawiona"));
    WaitForCopy();
    ASSERT_TRUE(Kept().has_value());
    ASSERT_TRUE(Kept()->SourceText.has_value());
    EXPECT_NE(Kept()->SourceText->find("Name=Alfa poprawiona\r\n"), std::string::npos);

    prompts.answers.push_back(true);
    CrashAndStartAgain();
    EXPECT_EQ(MemoLinesShown().value(6), QStringLiteral("Name=Alfa poprawiona"));
    EXPECT_TRUE(w->Source->HoldsTyping());
    EXPECT_EQ(w->Script->Levels.Items[0].Name, "Alfa") << "not read back: typing, as it was";
    EXPECT_EQ(ShownTitle(), QStringLiteral("Edytor skryptów do DARO*"));
}

// The level group's edits, not yet applied, come back as they were: shown, not applied.
TEST_F(Recovery, TheLevelGroupsUnappliedEditsComeBack) {
    ChooseLevel(0);
    Type(Edit("edLevelName"), QStringLiteral("Alfa niezastosowana"));
    SetTicked(Box("CheckBox7"), true);
    WaitForCopy();
    prompts.answers.push_back(true);
    CrashAndStartAgain();
    ASSERT_EQ(w->Levels->CurrentLevel, &w->Script->Levels.Items[0]);
    EXPECT_EQ(w->Script->Levels.Items[0].Name, "Alfa");
    EXPECT_EQ(Edit("edLevelName")->text(), QStringLiteral("Alfa niezastosowana"));
    EXPECT_TRUE(Box("CheckBox7")->isChecked());
    EXPECT_TRUE(w->LevelEdited());
    EXPECT_EQ(Levels()->currentIndex(), 0);
}

// The paths dialog's settings are written when it is accepted, not only at exit, and as
// the exit writes them.
TEST_F(Recovery, AcceptedPathsAreWrittenAtOnce) {
    CreateForms();
    OnModal(
        [](QDialog& d) {
            Retype(d.findChild<QLineEdit*>("edAudio"), QStringLiteral("/muzyka"));
            QTest::mouseClick(d.findChild<QToolButton*>("SpeedButton4"), Qt::LeftButton);
        },
        [&] { Find<QAction>("Opcje1")->trigger(); });
    const std::string written = TempDir::Read(dir.File("opcje.dat"));
    ASSERT_EQ(written.size(), TOpcje::FileSize);
    EXPECT_EQ(written.substr(TOpcje::RecordSize, 8), std::string("\x07/muzyka"));
    forms.reset();
    w->Dialogs = {};
    w->FormDestroy();
    EXPECT_EQ(TempDir::Read(dir.File("opcje.dat")), written);
    w.reset();
}

// A copy that cannot be written is told once a run, and tried again at the next change.
TEST_F(Recovery, AFailedWriteIsToldOnceAndTriedAgain) {
    const std::string file = PathBytes(CopyFile());
    fs::create_directories(file);  // a folder where the copy should be
    ShowPage(QStringLiteral("Wersja"));
    Type(Edit("edNote"), QStringLiteral("a"));
    WaitForCopy();
    Type(Edit("edNote"), QStringLiteral("ab"));
    WaitForCopy();
    const auto errors = prompts.Texts(Kind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Nie można zapisać kopii niezapisanej pracy:"))) << errors[0].toStdString();
    prompts.Clear();
    fs::remove(file);
    Type(Edit("edNote"), QStringLiteral("abc"));
    WaitForCopy();
    ASSERT_TRUE(Kept().has_value());
    EXPECT_NE(Kept()->Script.find(";  abc\r\n"), std::string::npos);
    EXPECT_TRUE(prompts.shown.empty());
}

// An exit called off keeps the copy: "Anuluj", "Tak" with the save dialog cancelled, and
// "Tak" with a save that fails, which keeps the window open as well.
TEST_F(Recovery, AnExitCalledOffKeepsTheCopy) {
    const std::string readOnly = dir.Write("tylko_do_odczytu", "stary\r\n");
    fs::create_directories(dir.File("folder.txt"));
    ShowPage(QStringLiteral("Wersja"));
    Type(Edit("edNote"), QStringLiteral("niezapisana"));
    WaitForCopy();
    prompts.choices.push_back(TAnswer::Cancel);
    Click("SpeedButton7");
    prompts.choices.push_back(TAnswer::Yes);
    files.saveAnswers.push_back(std::nullopt);
    Click("SpeedButton7");
    prompts.choices.push_back(TAnswer::Yes);
    files.saveAnswers.push_back(QString::fromStdString(dir.File("folder.txt")));  // a folder: cannot be written
    prompts.answers.push_back(true);  // it "exists": replace it
    Click("SpeedButton7");
    EXPECT_EQ(prompts.Texts(Kind::ErrorReport).size(), 1u);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Session->IsChanged());
    ASSERT_TRUE(Kept().has_value());
    EXPECT_NE(Kept()->Script.find(";  niezapisana\r\n"), std::string::npos);
}

// A language taken out of the list, with its memo unsaved: restored, it is current again
// as a removed one, the list without it.
TEST_F(Recovery, ACopyWhoseLanguageWasRemovedRestoresItAsRemoved) {
    dir.Write("jezyki/english.txt", "Hello\r\n");
    ReadText(CrLf({"[Title]", "[Options]", "[Language]", "File=1,polski.txt", "File=2,english.txt", "[Level]"}));
    EditNoteAndLanguage();
    prompts.choices.push_back(TAnswer::No);  // not saved to its file: the memo keeps it
    Click("spDellang");
    ASSERT_EQ(w->Script->Languages.Items.Count(), 1u);
    WaitForCopy();
    prompts.answers.push_back(true);
    CrashAndStartAgain();
    ASSERT_EQ(w->Script->Languages.Items.Count(), 1u);
    EXPECT_EQ(w->Script->Languages.Items[0].FileName, "english.txt");
    ASSERT_NE(w->Languages->CurrentLanguage, nullptr);
    EXPECT_EQ(w->Languages->CurrentLanguage->FileName, "polski.txt");
    EXPECT_EQ(Find<QPlainTextEdit>("mnLang")->toPlainText(), QStringLiteral("Witaj\nCześć"));
    EXPECT_EQ(Find<QComboBox>("cbLang")->currentIndex(), -1);
}

// A copy left behind is asked about before a file named on the command line is read; kept,
// it is unsaved work that the file's reading asks about in turn.
TEST_F(Recovery, ALeftoverCopyIsAskedAboutBeforeTheFileNamedAtStart) {
    ShowPage(QStringLiteral("Wersja"));
    Type(Edit("edNote"), QStringLiteral("niezapisana"));
    WaitForCopy();
    const std::string other = dir.Write("inny.txt", CrLf({"[Title]", "[Options]", "[Language]", "[Level]", "Name=Inny"}));
    w->FormDestroy();
    w.reset();
    prompts.answers.push_back(true);
    prompts.choices.push_back(TAnswer::Cancel);
    w = std::make_unique<TOkno>(prompts, files);
    w->show();
    AtStart(*w, QString::fromStdString(other));
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Znaleziono niezapisany skrypt z poprzedniej sesji. Przywrócić go ?"));
    EXPECT_EQ(prompts.shown[1].text, QStringLiteral("Zapisać zmiany w skrypcie ?"));
    EXPECT_EQ(Edit("edNote")->text(), QStringLiteral("niezapisana")) << "the restored work stays";
    EXPECT_EQ(w->Script->Levels.Items[0].Name, "Alfa");
}

}  // namespace
