// "Sprawdź pliki" in the editor: the files the script names, looked for as it stands (the
// controls' values not yet gathered included), listed in a window of their own whose rows
// lead to their level or language. Real input on the real window; the boxes are fakes.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTreeWidget>
#include <cmath>

#include "OknoFixture.h"
#include "TfrPliki.h"
#include "WavWriter.h"

namespace fs = std::filesystem;

namespace {

// A tenth of a second of silence, 16-bit PCM: a track the preview plays.
void WriteWav(const fs::path& path) {
    wav::WritePcm16(path, 8000, 100, 0);
}

class FileCheckWindow : public OknoFixture {
public:
    fs::path editor, audio, scripts;

    void SetUp() override {
        OknoFixture::SetUp();
        editor = dir.Path() / "edytor";
        audio = dir.Path() / "audio";
        scripts = dir.Path() / "skrypty";
        for (const auto& d : {editor / "data", audio, scripts}) fs::create_directories(d);
        w->Opcje->EditorDir = editor.string();
        w->Opcje->AudioDir = audio.string();
        w->Opcje->ScriptDir = scripts.string();
        for (const char* f : {"data/title.RE4", "data/alfa.RE4"}) dir.Write("edytor/" + std::string(f), "");
        WriteWav(audio / "001.wav");
        dir.Write("skrypty/polski.txt", "Witaj\r\n");
        ReadText(CrLf({"[PCExtensions]", "Level=.RE4", "[Title]", "Level=data\\title,1", "[Options]",
                       "[Language]", "File=0,polski.txt", "File=1,brak.txt", "[Level]", "Name=Alfa",
                       "Level=data\\alfa,1", "[Level]", "Name=Beta", "Level=data\\beta,2"}));
        ASSERT_TRUE(prompts.shown.empty());
    }

    TfrPliki* List() const { return w->findChild<TfrPliki*>(); }
    QTreeWidget* Tree() const { return List()->findChild<QTreeWidget*>("twProblems"); }
    QStringList Row(int i) const {
        QStringList cells;
        const QTreeWidgetItem* item = Tree()->topLevelItem(i);
        for (int c = 0; c < item->columnCount(); ++c) cells << item->text(c);
        return cells;
    }
    void DoubleClick(int row) {
        QTreeWidget* tree = Tree();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(List()));
        tree->doItemsLayout();  // the view lays its rows out late, after the window is shown
        // On the row's first column: the whole row can be wider than the view (long paths).
        const QRect r = tree->visualItemRect(tree->topLevelItem(row));
        const QPoint at(tree->columnWidth(0) / 2, r.center().y());
        ASSERT_TRUE(tree->viewport()->rect().contains(at)) << "row " << row << " not shown";
        // A real double click: a click, then the second press as a double click.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(FileCheckWindow, ListsWhatIsMissingAndARowLeadsToItsLevelOrLanguage) {
    Key(Qt::Key_F5);
    ASSERT_NE(List(), nullptr);
    ASSERT_TRUE(List()->isVisible());
    ASSERT_EQ(Tree()->topLevelItemCount(), 3);
    const QString beta = QDir::toNativeSeparators(QString::fromStdString((editor / "data" / "beta.RE4").string()));
    EXPECT_EQ(Row(0).mid(0, 3), (QStringList{QStringLiteral("Język 1"), QStringLiteral("8"),
                                             QDir::toNativeSeparators(QString::fromStdString((scripts / "brak.txt").string()))}));
    EXPECT_EQ(Row(1).mid(0, 3), (QStringList{QStringLiteral("Plansza 2: Beta"), QStringLiteral("14"), beta}));
    EXPECT_EQ(Row(2)[0], QStringLiteral("Plansza 2: Beta"));
    EXPECT_TRUE(Row(2)[2].endsWith(QStringLiteral("002.wav")));

    DoubleClick(1);
    EXPECT_EQ(w->Levels->CurrentLevel, &w->Script->Levels.Items[1]);
    auto* pages = Find<QTabWidget>("PageControl1");
    EXPECT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("Plansze"));

    // The language's file is missing: the page offers to make it, as when it is chosen.
    prompts.answers.push_back(false);
    DoubleClick(0);
    EXPECT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("Języki"));
    EXPECT_EQ(w->Languages->CurrentLanguage, &w->Script->Languages.Items[1]);
    EXPECT_EQ(prompts.Texts(Kind::Question), std::vector<QString>{QStringLiteral("Nie znaleziono pliku. Czy stworzyć go ?")});

    // The list copies as text, a line a row.
    QTest::mouseClick(List()->findChild<QToolButton*>("spCopy"), Qt::LeftButton);
    const QStringList copied = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(copied.size(), 3);
    EXPECT_TRUE(copied[1].startsWith(QStringLiteral("Plansza 2: Beta\t14\t") + beta + u'\t'));

    // A script read anew closes the list: its rows lead to levels of the script before.
    ReadText(CrLf({"[Title]", "[Options]", "[Language]", "[Level]", "Name=Inna"}));
    EXPECT_FALSE(List()->isVisible());
}

// The title's track is looked for as the controls hold it now, before Compile gathers it,
// and the check runs again on the list's own button once things are put right.
TEST_F(FileCheckWindow, TheScriptAsItStandsAndAgainWhenPutRight) {
    ShowPage(QStringLiteral("Menu"));
    Type(Edit("edTitleSnd"), QStringLiteral("3"));
    Key(Qt::Key_F5);
    QStringList whats;
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i) whats << Row(i)[0];
    EXPECT_TRUE(whats.contains(QStringLiteral("Menu")));
    EXPECT_EQ(w->Script->TitleTrack, 1) << "the model keeps its own value";

    Type(Edit("edTitleSnd"), QStringLiteral("1"));
    dir.Write("skrypty/brak.txt", "");
    dir.Write("edytor/data/beta.RE4", "");
    WriteWav(audio / "002.wav");
    QTest::mouseClick(List()->findChild<QToolButton*>("spAgain"), Qt::LeftButton);
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
    EXPECT_EQ(List()->findChild<QLabel*>("lbSummary")->text(), QStringLiteral("Wszystkie pliki są na miejscu."));
    EXPECT_TRUE(prompts.shown.empty());
}

// Rows name levels and languages by their places: after a step that moves them, the list
// says it is out of date, checks again, and every row leads to what it names.
TEST_F(FileCheckWindow, ARowLeadsToWhatItNamesAfterLevelsAndLanguagesMove) {
    Key(Qt::Key_F5);
    ChooseLevel(0);
    Click("spDown");
    ASSERT_EQ(ComboTexts(Levels()), (QStringList{"Beta", "Alfa"}));
    auto* summary = List()->findChild<QLabel*>("lbSummary");
    EXPECT_TRUE(List()->IsOutOfDate());
    EXPECT_TRUE(summary->text().contains(QStringLiteral("ponownie"))) << summary->text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !List()->IsOutOfDate(); }));
    ASSERT_EQ(Tree()->topLevelItemCount(), 3);
    EXPECT_EQ(Row(1)[0], QStringLiteral("Plansza 1: Beta"));
    DoubleClick(1);
    EXPECT_EQ(w->Levels->CurrentLevel, &w->Script->Levels.Items[0]);
    EXPECT_EQ(Edit("edLevelName")->text(), QStringLiteral("Beta"));

    // Undone, Alfa is back before Beta: the row follows Beta again.
    Find<QAction>("Cofnij1")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !List()->IsOutOfDate(); }));
    EXPECT_EQ(Row(1)[0], QStringLiteral("Plansza 2: Beta"));
    ChooseLevel(0);
    DoubleClick(1);
    EXPECT_EQ(w->Levels->CurrentLevel, &w->Script->Levels.Items[1]);

    // The first language taken out: the missing file's row leads to brak.txt, never to
    // another language's name.
    ShowPage(QStringLiteral("Języki"));
    ChooseIn(Find<QComboBox>("cbLang"), 0);
    Click("spDellang");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !List()->IsOutOfDate(); }));
    ASSERT_EQ(Row(0)[0], QStringLiteral("Język 1"));
    prompts.answers.push_back(false);  // "Czy stworzyć go ?"
    DoubleClick(0);
    EXPECT_EQ(w->Languages->CurrentLanguage, &w->Script->Languages.Items[0]);
    EXPECT_EQ(w->Languages->CurrentLanguage->FileName, "brak.txt");
    EXPECT_EQ(prompts.Texts(Kind::Question), std::vector<QString>{QStringLiteral("Nie znaleziono pliku. Czy stworzyć go ?")});
}

}  // namespace
