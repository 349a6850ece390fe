// Save shows what it changes: the question before replacing a file offers "Pokaż zmiany",
// the window of the file on disk against the text Save will write, line by line, with a
// summary; "Zastąp" writes, "Anuluj" does not. Real input on the real window and the real
// window of changes; the question and the file dialog are fakes.
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>

#include "OknoFixture.h"
#include "TfrZmiany.h"
#include "Texts.h"

namespace {

// A script as a designer keeps it by hand: a comment, a blank line, a key the reader does
// not know, and its keys in an order of its own.
const std::vector<std::string> kHandKept = {
    "; Plansze Piotra",  "[Title]", "Level=data\\title,1", "", "[Options]", "Ulubiony=tak",
    "[Language]",        "[Level]", "Level=data\\alfa,2", "Name=Alfa"};

class ChangesWindow : public OknoFixture {
public:
    std::string file;
    void SetUp() override {
        OknoFixture::SetUp();
        file = dir.Write("script.txt", CrLf(kHandKept));
        ReadFile(file);
        ASSERT_TRUE(prompts.shown.empty());
    }
    // The rows the window shows: "old new text", a fold as its text.
    static QStringList Rows(TfrZmiany& window) {
        auto* view = window.findChild<QTreeView*>("tvChanges");
        QStringList rows;
        const auto* model = view->model();
        for (int r = 0; r < model->rowCount(); ++r)
            rows << QStringLiteral("%1|%2|%3")
                        .arg(model->index(r, 0).data().toString(), model->index(r, 1).data().toString(),
                             model->index(r, 2).data().toString());
        return rows;
    }
    // F2 over the file, "Pokaż zmiany", then `act` on the window of changes.
    void SaveShowingChanges(const std::function<void(TfrZmiany&)>& act) {
        prompts.showChanges = 1;
        TNextModal<TfrZmiany> window(act);
        SaveAs(QString::fromStdString(file));
    }
};

TEST_F(ChangesWindow, ShowsTheLinesGoingAndComingWithTheirNumbersAndASummary) {
    QStringList rows;
    QString summary;
    SaveShowingChanges([&](TfrZmiany& window) {
        rows = Rows(window);
        summary = window.findChild<QLabel*>("lbSummary")->text();
        EXPECT_EQ(window.findChild<QLabel*>("lbFile")->text(), QDir::toNativeSeparators(QString::fromStdString(file)));
        EXPECT_TRUE(window.findChild<QToolButton*>("spReplace")->isVisible());
        QTest::mouseClick(window.findChild<QToolButton*>("spCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(TempDir::Read(file), CrLf(kHandKept)) << "Anuluj writes nothing";
    EXPECT_EQ(summary, QStringLiteral("usunięto 7 wierszy, dodano 56, w tym 1 komentarz"));
    // The hand-kept lines that go, each with its number on disk and none in the new text;
    // the key written in another place comes back as added, with its new number only;
    // lines both have carry both numbers.
    for (const QString& row : {QStringLiteral("1||- ; Plansze Piotra"), QStringLiteral("6||- Ulubiony=tak"),
                               QStringLiteral("10||- Name=Alfa"), QStringLiteral("|54|+ Name=\tAlfa"),
                               QStringLiteral("8|53|  [Level]")})
        EXPECT_TRUE(rows.contains(row)) << row.toStdString() << "\n" << rows.join(u'\n').toStdString();
    const int gone = static_cast<int>(rows.indexOf(QStringLiteral("10||- Name=Alfa")));
    EXPECT_LT(gone, rows.indexOf(QStringLiteral("|54|+ Name=\tAlfa"))) << "removed lines before added";
}

TEST_F(ChangesWindow, ZastapWritesAndAnUnchangedRunIsFolded) {
    // A long unchanged run between two changes is folded to one line with its count.
    std::vector<std::string> levels = {"[Title]", "[Options]", "[Language]"};
    for (int i = 0; i < 20; ++i) {
        levels.push_back("[Level]");
        levels.push_back("Name=\tL" + std::to_string(i));
    }
    ReadText(CrLf(levels), "dlugi.txt");
    TLines normalised;
    w->Script->BuildText(normalised);
    normalised.insert(normalised.begin() + 2, "; pierwszy komentarz");
    normalised.push_back("; ostatni komentarz");
    file = dir.Write("dlugi.txt", JoinLines(normalised));
    QStringList rows;
    int unfolded = 0;
    SaveShowingChanges([&](TfrZmiany& window) {
        rows = Rows(window);
        EXPECT_EQ(window.findChild<QLabel*>("lbSummary")->text(), QStringLiteral("usunięto 2 wiersze, dodano 0, w tym 2 komentarze"));
        auto* view = window.findChild<QTreeView*>("tvChanges");
        const int fold = static_cast<int>(rows.indexOf(rows.filter(QStringLiteral("bez zmian")).value(0)));
        const QRect r = view->visualRect(view->model()->index(fold, 2));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
        unfolded = view->model()->rowCount();
        QTest::mouseClick(window.findChild<QToolButton*>("spReplace"), Qt::LeftButton);
    });
    const QStringList folds = rows.filter(QStringLiteral("bez zmian"));
    ASSERT_EQ(folds.size(), 1) << rows.join(u'\n').toStdString();
    EXPECT_EQ(folds[0], QStringLiteral("||⋯ 184 wiersze bez zmian ⋯"));
    EXPECT_LT(rows.size(), 20) << "the unchanged levels are folded";
    EXPECT_EQ(unfolded, static_cast<int>(normalised.size())) << "a double click shows the folded lines";
    TLines written;
    w->Script->BuildText(written);
    EXPECT_EQ(TempDir::Read(file), JoinLines(written)) << "Zastąp wrote the new text";
}

}  // namespace
