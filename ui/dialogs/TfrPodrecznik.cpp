/*
 * Shows the manual from the program's resources in a window of its own. Moves between pages go
 * through the text browser's source and history, whose signals switch the back and forward buttons
 * on and off. ShowManual loads the contents page once; after that the browser itself remembers the
 * reader's place, because closing the window merely hides it.
 */
#include "TfrPodrecznik.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QHBoxLayout>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

QUrl TfrPodrecznik::Contents() {
    return QUrl(QStringLiteral("qrc:/podrecznik/index.md"));
}

// Qt::Window makes it a separate window although it has a parent, which still destroys it in the
// end.
TfrPodrecznik::TfrPodrecznik(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frPodrecznik"));
    setWindowTitle(QStringLiteral("Podręcznik"));

    const auto button = [this](const char* name, const QString& text, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        return b;
    };
    btWstecz = button("btWstecz", QStringLiteral("Wstecz"), QStyle::SP_ArrowBack);
    btDalej = button("btDalej", QStringLiteral("Dalej"), QStyle::SP_ArrowForward);
    btSpis = button("btSpis", QStringLiteral("Spis treści"), QStyle::SP_DirHomeIcon);
    // The shortcuts come after the button texts because setText replaces a button's shortcut.
    btWstecz->setShortcut(QKeySequence::Back);
    btDalej->setShortcut(QKeySequence::Forward);

    brPodrecznik = new QTextBrowser(this);
    brPodrecznik->setObjectName(QStringLiteral("brPodrecznik"));
    // Links between chapters are followed here; a link out of the manual goes to the
    // system's browser instead of an empty page.
    brPodrecznik->setOpenLinks(false);
    // A relative link is resolved against the page being read: "a.md" on qrc:/podrecznik/index.md
    // becomes qrc:/podrecznik/a.md. Going through setSource also enters the page in the history.
    connect(brPodrecznik, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        if (link.scheme() == QLatin1String("qrc") || link.isRelative())
            brPodrecznik->setSource(brPodrecznik->source().resolved(link));
        else
            QDesktopServices::openUrl(link);
    });

    auto* bar = new QHBoxLayout;
    bar->addWidget(btWstecz);
    bar->addWidget(btDalej);
    bar->addWidget(btSpis);
    bar->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(brPodrecznik, 1);

    // Both start disabled, as there is no history before the first page and the signals below
    // report later changes.
    btWstecz->setEnabled(false);
    btDalej->setEnabled(false);
    connect(brPodrecznik, &QTextBrowser::backwardAvailable, btWstecz, &QWidget::setEnabled);
    connect(brPodrecznik, &QTextBrowser::forwardAvailable, btDalej, &QWidget::setEnabled);
    connect(btWstecz, &QToolButton::clicked, brPodrecznik, &QTextBrowser::backward);
    connect(btDalej, &QToolButton::clicked, brPodrecznik, &QTextBrowser::forward);
    // An ordinary move to a page, so Wstecz leads back to the chapter left.
    connect(btSpis, &QToolButton::clicked, this, [this] { brPodrecznik->setSource(Contents()); });
    // Put away as a dialog is: Esc, and F1 comes back to the same place.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);

    // About 90 characters of the reading font a line and a good page high, never more
    // than the screen holds.
    const int em = fontMetrics().averageCharWidth();
    // With an average character 8 pixels wide this asks for 880 by 800; a screen with 1366 by 768
    // available limits it to nine tenths, giving 880 by 691.
    QSize size(110 * em, 100 * em);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    resize(size);
}

void TfrPodrecznik::ShowManual() {
    // The source is empty only until the first page has been set, so later calls keep the chapter
    // and its history.
    if (brPodrecznik->source().isEmpty()) brPodrecznik->setSource(Contents());
    show();
    // show() changes nothing for a window already visible, so it must also be raised and given the
    // keyboard.
    raise();
    activateWindow();
}
