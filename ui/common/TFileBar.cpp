/*
 * Shows a coloured note when a watched file changes on disk or disappears, with buttons for the
 * user's answer. The bar starts hidden; once it follows a watch, the watch's signals fill and show
 * it or hide it again. Ignoring is dealt with here, while reloading and comparing are only passed
 * on as signals for the owner to act on.
 */
#include "TFileBar.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

#include "TFileWatch.h"

namespace {

QToolButton* Button(QWidget* parent, const char* name, const QString& text, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

}  // namespace

TFileBar::TFileBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("FileBar"));
    setFrameShape(QFrame::StyledPanel);
    // Without this a child widget leaves its background to its parent, and the Window colour set
    // below would not be seen.
    setAutoFillBackground(true);
    // The colour of a note that wants attention, readable in light and dark themes alike.
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 243, 205));
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    // Child widgets inherit these colours, so the label and buttons created below need none of
    // their own.
    setPalette(p);
    // The text on a line of its own and the answers under it: beside the buttons, in a
    // narrow column or with a theme's wider buttons, the text was squeezed to a word a line.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 2);
    layout->setSpacing(0);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("lbFileBar"));
    text_->setWordWrap(true);
    text_->setIndent(4);
    layout->addWidget(text_);
    auto* buttons = new QHBoxLayout;
    Reload = Button(this, "spReload", QStringLiteral("Wczytaj ponownie"), QStyle::SP_BrowserReload);
    Compare = Button(this, "spCompare", QStringLiteral("Pokaż zmiany"), QStyle::SP_FileDialogContentsView);
    Ignore = Button(this, "spIgnore", QStringLiteral("Ignoruj"), QStyle::SP_DialogCloseButton);
    for (QToolButton* b : {Reload, Compare, Ignore}) buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(Reload, &QToolButton::clicked, this, &TFileBar::ReloadClicked);
    connect(Compare, &QToolButton::clicked, this, &TFileBar::CompareClicked);
    connect(Ignore, &QToolButton::clicked, this, &TFileBar::IgnoreClicked);
    // An explicit hide also keeps the bar out of sight when its parent is shown later.
    hide();
}

// The widget needs a parent that has a layout; the bar becomes a child of the same parent, which
// then owns it.
TFileBar* TFileBar::Above(QWidget* widget) {
    auto* bar = new TFileBar(widget->parentWidget());
    // Only a box layout can take the bar at a position. The widget should be a direct item of it:
    // for one in a nested layout indexOf() gives -1, and insertWidget() then appends the bar at
    // the end.
    if (auto* layout = qobject_cast<QBoxLayout*>(widget->parentWidget()->layout()))
        layout->insertWidget(layout->indexOf(widget), bar);
    return bar;
}

void TFileBar::ShowChanged(const QString& file) {
    text_->setText(QStringLiteral("Plik %1 zmienił się na dysku.").arg(QFileInfo(file).fileName()));
    // Shown again each time, since an earlier removal may have hidden these two.
    Reload->show();
    Compare->show();
    show();
}

void TFileBar::ShowRemoved(const QString& file) {
    text_->setText(QStringLiteral("Plik %1 usunięto z dysku.").arg(QFileInfo(file).fileName()));
    // With the file gone there is nothing to load or compare, so only "Ignoruj" is left.
    Reload->hide();
    Compare->hide();
    show();
}

QString TFileBar::Text() const { return text_->text(); }

// Call once for each watch: another call would connect everything a second time.
void TFileBar::Follow(TFileWatch& watch) {
    // The bar as context ends the connection with it, and the captured watch is used only while it
    // is itself emitting. The name is read at that moment, so it is the file watched then.
    connect(&watch, &TFileWatch::Changed, this, [this, &watch] { ShowChanged(watch.File()); });
    connect(&watch, &TFileWatch::Removed, this, [this, &watch] { ShowRemoved(watch.File()); });
    connect(&watch, &TFileWatch::Restored, this, &QWidget::hide);
    // Gone with the watch, should the bar outlive it.
    connect(this, &TFileBar::IgnoreClicked, &watch, [this, &watch] {
        watch.TakeDiskAsKnown();
        hide();
    });
}
