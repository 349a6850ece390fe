// A file changed by another program: the script's and the language file's are watched, a
// change is told by a bar above the memo (not a box), "Wczytaj ponownie" reads the script
// again as a step of the history, and Save and "Zapisz" never replace such a file unseen.
// The other program is a real process: this test program run again, changing the file.
#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QToolButton>
#include <fstream>
#ifdef _WIN32
#include <windows.h>
#endif

#include "OknoFixture.h"
#include "TFileBar.h"
#include "TFileWatch.h"
#include "TSourcePage.h"
#include "Texts.h"
#include "TfrZmiany.h"

namespace fs = std::filesystem;

namespace {

const QString kReplaceQuestion = QStringLiteral("Plik \"%1\" już istnieje.\nCzy zastąpić go ?");
const QString kChangedQuestion = QStringLiteral("Plik \"%1\" zmienił się na dysku od ostatniego odczytu. Zastąpić go ?");
const QString kReloadQuestion = QStringLiteral("Wczytanie pliku zastąpi niezapisane zmiany. Kontynuować ?");

// The other program: run by the tests below with what to do in its environment; skipped
// in a run of its own.
TEST(FileChangedChild, ChangesTheFile) {
    const QString file = qEnvironmentVariable("DARO_CHANGE_FILE");
    if (file.isEmpty()) GTEST_SKIP() << "the other program of the FileChanged tests";
    const QByteArray action = qgetenv("DARO_CHANGE_ACTION");
    const QList<QByteArray> texts = qgetenv("DARO_CHANGE_TEXT").split(',');
    const auto write = [](const QString& path, const QByteArray& hex) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::fromHex(hex));
    };
    if (action == "write") {
        for (const QByteArray& text : texts) write(file, text);  // several: as fast as it can
    } else if (action == "rename") {
        // As careful programs save: a new file renamed over the old.
        const QString fresh = file + QStringLiteral(".nowy");
        write(fresh, texts.value(0));
#ifdef _WIN32
        ASSERT_TRUE(MoveFileExW(reinterpret_cast<const wchar_t*>(fresh.utf16()),
                                reinterpret_cast<const wchar_t*>(file.utf16()), MOVEFILE_REPLACE_EXISTING));
#else
        std::error_code ec;
        fs::rename(fresh.toStdString(), file.toStdString(), ec);
        ASSERT_FALSE(ec) << ec.message();
#endif
    } else if (action == "remove") {
        ASSERT_TRUE(QFile::remove(file));
    }
}

class FileChanged : public OknoFixture {
public:
    std::string script;
    const std::vector<std::string> alfa = {"[Title]", "[Options]", "[Language]", "File=0,polski.txt",
                                           "[Level]", "Name=Alfa"};
    const std::vector<std::string> beta = {"[Title]", "[Options]", "[Language]", "File=0,polski.txt",
                                           "[Level]", "Name=Beta", "[Level]", "Name=Gamma"};

    void SetUp() override {
        OknoFixture::SetUp();
        w->Opcje->ScriptDir = dir.Path().string();
        dir.Write("polski.txt", "Witaj\r\n");
        script = dir.Write("script.txt", CrLf(alfa));
        ReadFile(script);
        ASSERT_TRUE(prompts.shown.empty());
    }

    // Another program changes the file: it is written (with each text in turn, as fast as
    // it can), replaced by a rename, or removed.
    void FromOutside(const std::string& file, const char* action, const std::vector<std::string>& texts = {}) {
        QByteArrayList hex;
        for (const std::string& t : texts) hex << QByteArray::fromStdString(t).toHex();
        QProcess other;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DARO_CHANGE_FILE"), QString::fromStdString(file));
        env.insert(QStringLiteral("DARO_CHANGE_ACTION"), QString::fromLatin1(action));
        env.insert(QStringLiteral("DARO_CHANGE_TEXT"), QString::fromLatin1(hex.join(',')));
        other.setProcessEnvironment(env);
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=FileChangedChild.*")});
        ASSERT_TRUE(other.waitForFinished(60000)) << "the other program did not end";
        ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardOutput().toStdString();
    }

    TFileBar* ScriptBar() const { return w->Source->Bar(); }
    TFileBar* LanguageBar() const { return w->Languages->Bar(); }
    // Waits for the bar, within a limit.
    static bool Shown(TFileBar* bar) { return QTest::qWaitFor([bar] { return bar->isVisible(); }, 20000); }
    static void Press(TFileBar* bar, QToolButton* button) {
        ASSERT_TRUE(bar->isVisible() && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QAction* Action(const char* name) const { return Find<QAction>(name); }
    QString Native(const std::string& file) const { return QDir::toNativeSeparators(QString::fromStdString(file)); }
};

TEST_F(FileChanged, TheScriptsBarShowsTheChangesAndReloadsAsAStepThatUndoes) {
    FromOutside(script, "write", {CrLf(beta)});
    ASSERT_TRUE(Shown(ScriptBar()));
    EXPECT_EQ(ScriptBar()->Text(), QStringLiteral("Plik script.txt zmienił się na dysku."));
    EXPECT_TRUE(prompts.shown.empty()) << "a bar, not a box";
    // Readable in the window at its smallest: the text has the bar's width, never squeezed
    // beside the buttons to a word a line.
    w->resize(w->minimumSize());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const auto* label = ScriptBar()->findChild<QLabel*>(QStringLiteral("lbFileBar"));
    EXPECT_GE(label->contentsRect().width() - label->indent(),
              label->fontMetrics().horizontalAdvance(label->text()));

    // "Pokaż zmiany": the file on disk against the editor's text, only to look at.
    bool looked = false;
    {
        TNextModal<TfrZmiany> window([&](TfrZmiany& changes) {
            looked = true;
            EXPECT_FALSE(changes.findChild<QToolButton*>("spReplace")->isVisible());
            EXPECT_EQ(changes.findChild<QToolButton*>("spCancel")->text(), QStringLiteral("Zamknij"));
            // From the file on disk to the editor's text.
            EXPECT_EQ(changes.findChild<QLabel*>("lbSummary")->text(), QStringLiteral("usunięto 3 wiersze, dodano 1"));
            QTest::mouseClick(changes.findChild<QToolButton*>("spCancel"), Qt::LeftButton);
        });
        Press(ScriptBar(), ScriptBar()->Compare);
    }
    EXPECT_TRUE(looked);
    EXPECT_TRUE(ScriptBar()->isVisible()) << "still to be answered";

    Press(ScriptBar(), ScriptBar()->Reload);
    EXPECT_FALSE(ScriptBar()->isVisible());
    ASSERT_EQ(w->Script->Levels.Items.Count(), 2u);
    EXPECT_EQ(w->Script->Levels.Items[0].Name, "Beta");
    EXPECT_TRUE(MemoLinesShown().contains(QStringLiteral("Name=Gamma")));
    EXPECT_FALSE(w->Session->IsChanged()) << "the script is the file's";
    EXPECT_EQ(Action("Cofnij1")->text(), QStringLiteral("&Cofnij: Wczytaj ponownie script.txt"));

    Action("Cofnij1")->trigger();
    EXPECT_EQ(w->Script->Levels.Items[0].Name, "Alfa");
    EXPECT_TRUE(MemoLinesShown().contains(QStringLiteral("Name=Alfa")));
    EXPECT_TRUE(w->Session->IsChanged()) << "the editor's script is no longer the file's";
    Action("Ponow1")->trigger();
    EXPECT_EQ(w->Script->Levels.Items[1].Name, "Gamma");
    EXPECT_FALSE(w->Session->IsChanged());
    EXPECT_TRUE(prompts.shown.empty());
}

// With unsaved work, reloading asks first; Undo brings the work back, typing in the memo
// included.
TEST_F(FileChanged, ReloadOverUnsavedWorkAsksAndUndoBringsItBack) {
    ShowPage(QStringLiteral("Wersja"));
    Type(Edit("edNote"), QStringLiteral("niezapisana"));
    Memo()->setFocus();
    QTest::keyClick(Memo(), Qt::Key_End, Qt::ControlModifier);
    TypeKeys(Memo(), QStringLiteral("\n; moja uwaga"));
    FromOutside(script, "write", {CrLf(beta)});
    ASSERT_TRUE(Shown(ScriptBar()));

    prompts.answers.push_back(false);
    Press(ScriptBar(), ScriptBar()->Reload);
    EXPECT_EQ(prompts.Texts(Kind::Question), std::vector<QString>{kReloadQuestion});
    EXPECT_EQ(w->Script->Levels.Items[0].Name, "Alfa") << "called off";
    EXPECT_TRUE(ScriptBar()->isVisible());

    prompts.answers.push_back(true);
    Press(ScriptBar(), ScriptBar()->Reload);
    EXPECT_EQ(w->Script->Levels.Items[0].Name, "Beta");
    EXPECT_FALSE(MemoLinesShown().contains(QStringLiteral("; moja uwaga")));
    Action("Cofnij1")->trigger();
    EXPECT_TRUE(MemoLinesShown().contains(QStringLiteral("; moja uwaga"))) << "the memo's typing is back";
    EXPECT_TRUE(w->Source->HoldsTyping());
    EXPECT_EQ(Edit("edNote")->text(), QStringLiteral("niezapisana"));
}

// Renamed into place, removed, written twice at once: each is seen, the last as one bar;
// the watch goes on after the rename.
TEST_F(FileChanged, ARenameARemovalAndTwoQuickWritesAreEachSeenOnce) {
    QSignalSpy changes(&w->Source->Watch(), &TFileWatch::Changed);
    FromOutside(script, "rename", {CrLf(beta)});
    ASSERT_TRUE(changes.wait(20000));
    EXPECT_TRUE(ScriptBar()->isVisible());
    Press(ScriptBar(), ScriptBar()->Ignore);
    EXPECT_FALSE(ScriptBar()->isVisible());

    // Two writes as fast as a program makes them: one change told. A third, later, is the
    // second change told: the two did not make two.
    FromOutside(script, "write", {CrLf({"[Title]", "[Options]", "[Language]", "[Level]", "Name=X"}), CrLf(alfa)});
    ASSERT_TRUE(changes.wait(20000));
    FromOutside(script, "write", {CrLf({"[Title]", "[Options]", "[Language]", "[Level]", "Name=Trzeci"})});
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.size() >= 3; }, 20000));
    EXPECT_EQ(changes.size(), 3);

    QSignalSpy removed(&w->Source->Watch(), &TFileWatch::Removed);
    FromOutside(script, "remove");
    ASSERT_TRUE(removed.wait(20000));
    EXPECT_EQ(ScriptBar()->Text(), QStringLiteral("Plik script.txt usunięto z dysku."));
    EXPECT_FALSE(ScriptBar()->Reload->isVisible());
    EXPECT_FALSE(ScriptBar()->Compare->isVisible());
    EXPECT_TRUE(ScriptBar()->Ignore->isVisible());
}

// Save replaces a file that changed since it was read only after its own question, in
// place of the usual one; "Ignoruj" takes the file as it is, and the editor's own Save is
// no change.
TEST_F(FileChanged, SaveAsksOnlyWhenTheFileChangedAndItsOwnSaveIsNoChange) {
    QSignalSpy changes(&w->Source->Watch(), &TFileWatch::Changed);
    prompts.answers.push_back(true);
    SaveAs(QString::fromStdString(script));
    EXPECT_EQ(prompts.Texts(Kind::Question), std::vector<QString>{kReplaceQuestion.arg(Native(script))});

    FromOutside(script, "write", {CrLf(beta)});
    ASSERT_TRUE(Shown(ScriptBar()));
    EXPECT_EQ(changes.size(), 1) << "the editor's own Save was told as a change";
    prompts.Clear();
    prompts.answers.push_back(false);
    SaveAs(QString::fromStdString(script));
    EXPECT_EQ(prompts.Texts(Kind::Question), std::vector<QString>{kChangedQuestion.arg(Native(script))});
    EXPECT_EQ(TempDir::Read(script), CrLf(beta)) << "Nie: not replaced";

    Press(ScriptBar(), ScriptBar()->Ignore);
    prompts.Clear();
    prompts.answers.push_back(true);
    SaveAs(QString::fromStdString(script));
    EXPECT_EQ(prompts.Texts(Kind::Question), std::vector<QString>{kReplaceQuestion.arg(Native(script))})
        << "after Ignoruj the change is known";
    EXPECT_NE(TempDir::Read(script).find("Name=\tAlfa"), std::string::npos);
}

// The language file: its own bar; "Wczytaj ponownie" replaces the memo's text, asking when
// it was edited; "Zapisz" asks only when the file changed.
TEST_F(FileChanged, TheLanguageFilesBarReloadsTheMemoAndZapiszAsksOnlyWhenItChanged) {
    const std::string lang = dir.File("polski.txt");
    ShowPage(QStringLiteral("Języki"));
    ChooseIn(Find<QComboBox>("cbLang"), 0);
    auto* memo = Find<QPlainTextEdit>("mnLang");
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    TypeKeys(memo, QStringLiteral(" świecie"));
    Click("spSaveLang");
    EXPECT_TRUE(prompts.shown.empty()) << "unchanged on disk: no question";

    FromOutside(lang, "write", {"Dzie\xF1 dobry\r\n"});
    ASSERT_TRUE(Shown(LanguageBar()));
    EXPECT_EQ(LanguageBar()->Text(), QStringLiteral("Plik polski.txt zmienił się na dysku."));
    EXPECT_FALSE(ScriptBar()->isVisible());

    TypeKeys(memo, QStringLiteral("!"));
    prompts.answers.push_back(false);
    Click("spSaveLang");
    EXPECT_EQ(prompts.Texts(Kind::Question), std::vector<QString>{kChangedQuestion.arg(Native(lang))});
    EXPECT_EQ(TempDir::Read(lang), "Dzie\xF1 dobry\r\n");

    prompts.Clear();
    prompts.answers.push_back(true);
    Press(LanguageBar(), LanguageBar()->Reload);
    EXPECT_EQ(prompts.Texts(Kind::Question), std::vector<QString>{kReloadQuestion});
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Dzień dobry"));
    EXPECT_FALSE(w->LanguageEdited());
    EXPECT_FALSE(LanguageBar()->isVisible());
}

}  // namespace
