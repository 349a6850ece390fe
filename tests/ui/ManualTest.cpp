// The designers' manual: F1 opens it from the program's own resources, and every link of
// every chapter leads to a chapter and a place in it that exist.
#include <QDir>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QToolButton>
#include <map>
#include <set>

#include "OknoFixture.h"
#include "TfrPodrecznik.h"

namespace {

// One test drives the manual's window with keys and clicks, opened from the editor's main window.
// The other builds the window by itself and loads the resource chapters one after another into its
// browser. Each is boiled down to one of these records, kept in a map by file name, and the links
// are then checked against that map.
struct Chapter {
    QString title;
    std::set<QString> anchors;
    std::vector<QUrl> links;
};

// What the browser made of a chapter: its first heading, the anchors it can scroll to and
// the links it shows.
Chapter Read(QTextBrowser* browser, const QUrl& url) {
    browser->setSource(url);
    Chapter c;
    // The walk sees whatever the browser has loaded, so the source is set first. The next call
    // replaces that content, which is why everything needed is copied into the record.
    const QTextDocument* doc = browser->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // Only the first non-empty level 1 heading counts. Without one the title stays empty,
        // which the chapter test reports.
        if (c.title.isEmpty() && b.blockFormat().headingLevel() == 1) c.title = b.text();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            for (const QString& name : f.anchorNames()) c.anchors.insert(name);
            if (f.isAnchor() && !f.anchorHref().isEmpty()) {
                const QUrl link(f.anchorHref());
                // A link whose text changes format midway, such as one bold word, spans several
                // fragments with the same address. Comparing with the last stored link keeps it
                // once.
                if (c.links.empty() || c.links.back() != link) c.links.push_back(link);
            }
        }
    }
    return c;
}

class Manual : public OknoFixture {
public:
    // Null until the main window has such a child.
    TfrPodrecznik* Window() { return w->findChild<TfrPodrecznik*>(); }
};

}  // namespace

TEST_F(Manual, F1OpensTheContentsInAWindowBesideTheEditor) {
    QTest::keyClick(w.get(), Qt::Key_F1);
    TfrPodrecznik* manual = Window();
    ASSERT_NE(manual, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(manual));
    EXPECT_FALSE(manual->isModal()) << "the editor stays usable while the manual is read";
    EXPECT_EQ(manual->brPodrecznik->source(), TfrPodrecznik::Contents());
    EXPECT_TRUE(manual->brPodrecznik->toPlainText().startsWith(
        QStringLiteral("Edytor skryptów do DARO — podręcznik")))
        << manual->brPodrecznik->toPlainText().left(200).toStdString();

    // A link followed, back to the contents, forward again; F1 later shows the window as it
    // was left, never a second one.
    QTextBrowser* browser = manual->brPodrecznik;
    // Raising the signal directly spares finding the link on screen. The relative address has to
    // come out resolved against the chapter shown.
    emit browser->anchorClicked(QUrl(QStringLiteral("polecenia.md#zapisz")));
    EXPECT_EQ(browser->source(), QUrl(QStringLiteral("qrc:/podrecznik/polecenia.md#zapisz")));
    EXPECT_TRUE(browser->toPlainText().startsWith(QStringLiteral("Polecenia i klawisze")));
    ASSERT_TRUE(manual->btWstecz->isEnabled());
    QTest::mouseClick(manual->btWstecz, Qt::LeftButton);
    EXPECT_EQ(browser->source(), TfrPodrecznik::Contents());
    QTest::mouseClick(manual->btDalej, Qt::LeftButton);
    EXPECT_EQ(browser->source().fileName(), QStringLiteral("polecenia.md"));

    QTest::keyClick(browser, Qt::Key_Escape);
    EXPECT_FALSE(manual->isVisible()) << "Esc puts the manual away";
    // Shortcuts go to the active window, so the editor must be active again before the second F1.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_F1);
    EXPECT_EQ(w->findChildren<TfrPodrecznik*>().size(), 1);
    EXPECT_TRUE(manual->isVisible());
    EXPECT_EQ(browser->source().fileName(), QStringLiteral("polecenia.md"));
    QTest::mouseClick(manual->btSpis, Qt::LeftButton);
    EXPECT_EQ(browser->source(), TfrPodrecznik::Contents());
    EXPECT_TRUE(prompts.shown.empty());
}

TEST(ManualChapters, EveryLinkLeadsToAChapterAndAPlaceInIt) {
    TfrPodrecznik manual;
    QTextBrowser* browser = manual.brPodrecznik;
    const QStringList files = QDir(QStringLiteral(":/podrecznik")).entryList({QStringLiteral("*.md")});
    ASSERT_GE(files.size(), 2) << "the manual is in the program's resources";

    // All chapters are read before any link is checked, since a link may point to a chapter later
    // in the list.
    std::map<QString, Chapter> chapters;
    for (const QString& file : files)
        chapters[file] = Read(browser, QUrl(QStringLiteral("qrc:/podrecznik/") + file));

    std::set<QString> reached;
    for (const auto& [file, chapter] : chapters) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_FALSE(chapter.title.isEmpty()) << "each chapter starts with its title";
        for (const QUrl& link : chapter.links) {
            SCOPED_TRACE(link.toString().toStdString());
            // Resolved against its own chapter, "#zapisz" in polecenia.md gives polecenia.md as
            // the key and zapisz as the anchor, just as "polecenia.md#zapisz" does from another
            // chapter.
            const QUrl target = QUrl(QStringLiteral("qrc:/podrecznik/") + file).resolved(link);
            ASSERT_EQ(target.scheme(), QStringLiteral("qrc")) << "a link out of the manual";
            const auto to = chapters.find(target.fileName());
            // This has to end the test, because the iterator is dereferenced below.
            ASSERT_NE(to, chapters.end()) << "no such chapter";
            if (target.hasFragment())
                EXPECT_EQ(to->second.anchors.count(target.fragment()), 1u) << "no such place";
            reached.insert(target.fileName());
        }
    }
    for (const QString& file : files)
        if (file != QStringLiteral("index.md"))
            EXPECT_EQ(reached.count(file), 1u) << file.toStdString() << " is reached by no link";
}
