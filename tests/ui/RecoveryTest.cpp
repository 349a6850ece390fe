// Recovery copies in the editor: written within seconds of a change without touching the
// model; removed by Save and by a clean exit; offered back at the next start; a damaged
// one told. The store on its own is tested in RecoveryStoreTest.cpp.
#include <QSignalSpy>

#include "OknoFixture.h"
#include "TRecoveryStore.h"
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

TEST_F(Recovery, ADamagedCopyIsReportedOnceAndRemoved) {
    const std::string file = PathBytes(CopyFile());
    CrashAndStartWith("DARO-RECOVERY 1\nSCRIPT 900\n[Title]");
    EXPECT_EQ(prompts.Texts(Kind::Error),
              std::vector<QString>{
                  QStringLiteral("Kopia niezapisanego skryptu z poprzedniej sesji jest uszkodzona i została usunięta.")});
    EXPECT_FALSE(fs::exists(file));
    prompts.Clear();
    CrashAndStartAgain();
    EXPECT_TRUE(prompts.shown.empty());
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
