// Recovery copies: what a copy holds and how a damaged one is told; one copy per start
// folder and per running editor; written within seconds of a change without touching the
// model; removed by Save and by a clean exit; offered back at the next start.
#include <QSignalSpy>
#include <QTemporaryDir>

#include "OknoFixture.h"
#include "TRecoveryStore.h"
#include "Texts.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TRecoveryCopy WithLanguage() {
    return {"[Title]\r\nEND\n\r\n", "uwaga\nNOTE 1\n", TRecoveryCopy::Language{"polski.txt", 255, std::string("a\0b\r\nc\n", 7)}};
}

TEST(RecoveryCopy, ComesBackAsItWasWritten) {
    for (const TRecoveryCopy& copy : {TRecoveryCopy{}, TRecoveryCopy{"[Title]\r\n[Level]\r\n", "", std::nullopt},
                                      WithLanguage()}) {
        const auto back = DecodeRecovery(EncodeRecovery(copy));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, copy);
    }
}

TEST(RecoveryCopy, AnythingButOneWholeCopyIsDamaged) {
    const std::string whole = EncodeRecovery(WithLanguage());
    // Every cut short copy, whatever the place of the cut.
    for (std::size_t n = 0; n < whole.size(); ++n)
        EXPECT_FALSE(DecodeRecovery(whole.substr(0, n)).has_value()) << n;
    std::string bigNumber = whole;
    bigNumber.replace(bigNumber.find("LANGUAGE 255"), 12, "LANGUAGE 256");
    std::string longScript = whole;
    longScript.replace(longScript.find("SCRIPT ") + 7, std::to_string(WithLanguage().Script.size()).size(), "99999999");
    for (const std::string& bad : {whole + "x", "DARO-RECOVERY 2" + whole.substr(15), bigNumber, longScript,
                                   std::string("\xEF\xBB\xBF") + whole})
        EXPECT_FALSE(DecodeRecovery(bad).has_value()) << bad;
}

class RecoveryStore : public ::testing::Test {
protected:
    QTemporaryDir folder;
    static constexpr const char* kScript = "[Title]\r\n[Options]\r\n[Language]\r\n[Level]\r\n";
    std::optional<TRecoveryCopy> unsaved = TRecoveryCopy{kScript, "uwaga", std::nullopt};

    std::unique_ptr<TRecoveryStore> Store(const std::string& startDir) {
        return std::make_unique<TRecoveryStore>(folder.path(), startDir, [this] { return unsaved; });
    }
    static std::string Bytes(const QString& file) { return TempDir::Read(PathBytes(file)); }
};

TEST_F(RecoveryStore, EditorsInTwoFoldersOrTwoInOneNeverShareACopy) {
    auto a = Store("/projekty/a");
    auto b = Store("/projekty/b");
    auto a2 = Store("/projekty/a");
    const QString names[] = {a->FileName(), b->FileName(), a2->FileName()};
    for (const QString& n : names) EXPECT_TRUE(n.startsWith(folder.path())) << n.toStdString();
    EXPECT_NE(names[0], names[1]);
    EXPECT_NE(names[0], names[2]);
    a->WriteNow();
    const TRecoveryCopy first = *unsaved;
    unsaved->Note = "druga";
    b->WriteNow();
    EXPECT_EQ(Bytes(names[0]), EncodeRecovery(first));
    EXPECT_EQ(Bytes(names[1]), EncodeRecovery(*unsaved));
    EXPECT_FALSE(QFile::exists(names[2]));
}

TEST_F(RecoveryStore, WritesSoonAfterAChangeThenWaitsForNothing) {
    auto store = Store("/projekty/a");
    QSignalSpy updated(store.get(), &TRecoveryStore::Updated);
    store->Schedule();
    store->Schedule();  // a second change in the same moment: one write
    EXPECT_TRUE(store->Pending());
    ASSERT_TRUE(updated.wait(TRecoveryStore::DelayMs + 5000));
    EXPECT_FALSE(store->Pending()) << "no timer runs while nothing waits";
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(DecodeRecovery(Bytes(store->FileName())), unsaved);

    unsaved.reset();  // everything saved
    store->WriteNow();
    EXPECT_FALSE(QFile::exists(store->FileName()));
}

TEST_F(RecoveryStore, ACopyLeftBehindIsFoundInItsPlaceByTheNextEditor) {
    QString file;
    {
        auto crashed = Store("/projekty/a");
        crashed->WriteNow();
        file = crashed->FileName();
    }
    auto next = Store("/projekty/a");
    EXPECT_EQ(next->FileName(), file);
    TRecoveryCopy found;
    ASSERT_EQ(next->Check(found), TRecoveryStore::Leftover::Copy);
    EXPECT_EQ(found, *unsaved);

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("DARO-RECOVERY 1\nSCRIPT 5\nab");
    f.close();
    EXPECT_EQ(next->Check(found), TRecoveryStore::Leftover::Damaged);
    next->Remove();
    EXPECT_EQ(next->Check(found), TRecoveryStore::Leftover::None);
}

TEST_F(RecoveryStore, AFolderThatCannotBeMadeKeepsNothingAndComplainsOfNothing) {
    const QString blocked = folder.filePath(QStringLiteral("plik"));
    QFile(blocked).open(QIODevice::WriteOnly);
    TRecoveryStore store(blocked + QStringLiteral("/recovery"), "/projekty/a", [this] { return unsaved; });
    EXPECT_TRUE(store.FileName().isEmpty());
    store.Schedule();
    EXPECT_FALSE(store.Pending());
    store.WriteNow();
    TRecoveryCopy found;
    EXPECT_EQ(store.Check(found), TRecoveryStore::Leftover::None);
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
    EXPECT_TRUE(w->Changes.IsChanged());
    EXPECT_EQ(ShownTitle(), QStringLiteral("Edytor skryptów do DARO*"));
    ASSERT_EQ(w->CurrentLanguage, &w->Script->Languages.Items[0]);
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
    EXPECT_FALSE(w->Changes.IsChanged());
}

}  // namespace
