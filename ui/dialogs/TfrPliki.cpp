/*
 * Lists file problems in a window that does not block the main one. ShowRows keeps a copy of the
 * rows and builds one tree item for each, in the same order, so an item's position leads back to
 * its row. Activating an item emits the level or language of that row, unless MarkOutOfDate has
 * been called since the rows were last shown. The copied text is read from the tree.
 */
#include "TfrPliki.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

#include "ui_frPliki.h"

TfrPliki::TfrPliki(QWidget* parent) : QDialog(parent), ui(new Ui::frPliki) {
    ui->setupUi(this);
    setModal(false);
    QStyle* s = style();
    ui->spCopy->setIcon(s->standardIcon(QStyle::SP_FileDialogContentsView));
    ui->spAgain->setIcon(s->standardIcon(QStyle::SP_BrowserReload));
    ui->spClose->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));
    ui->twProblems->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->twProblems->header()->setStretchLastSection(true);
    resize(760, 360);

    connect(ui->spClose, &QToolButton::clicked, this, &QDialog::close);
    connect(ui->spAgain, &QToolButton::clicked, this, &TfrPliki::CheckAgain);
    // The button copies the whole list; Ctrl+C the rows chosen, as in any list.
    connect(ui->spCopy, &QToolButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(RowsText(false)); });
    // The item's top-level index is used as the index into rows_, so both must keep the same
    // order. Level and Language are tested against 0 because 0 is a valid place in a list and -1
    // means none.
    connect(ui->twProblems, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (outOfDate_) return;
        const int i = ui->twProblems->indexOfTopLevelItem(item);
        if (i < 0 || i >= static_cast<int>(rows_.size())) return;
        const TRow& row = rows_[static_cast<std::size_t>(i)];
        if (row.Level >= 0) emit LevelChosen(row.Level);
        if (row.Language >= 0) emit LanguageChosen(row.Language);
    });
}

TfrPliki::~TfrPliki() { delete ui; }

void TfrPliki::ShowRows(const std::vector<TRow>& rows) {
    rows_ = rows;
    outOfDate_ = false;
    ui->twProblems->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    // A Line of 0 gives an empty cell. The four texts must stay in the order of the tree's
    // columns.
    for (const TRow& row : rows)
        items.append(new QTreeWidgetItem(
            {row.What, row.Line > 0 ? QString::number(row.Line) : QString(), row.File, row.Problem}));
    // The items were made without a parent; from here the tree owns them.
    ui->twProblems->addTopLevelItems(items);
    ui->twProblems->setVisible(!rows.empty());
    ui->spCopy->setEnabled(!rows.empty());
    ui->lbSummary->setText(rows.empty() ? QStringLiteral("Wszystkie pliki są na miejscu.")
                                        : QStringLiteral("Problemów z plikami: %1. Dwukrotne kliknięcie "
                                                         "pokazuje planszę albo język.")
                                              .arg(rows.size()));
}

void TfrPliki::MarkOutOfDate() {
    // The rows stay in view and can still be copied; only following them is blocked, until
    // ShowRows clears the flag.
    outOfDate_ = true;
    ui->lbSummary->setText(QStringLiteral("Skrypt zmienił się od sprawdzenia: pliki są sprawdzane ponownie."));
}

QString TfrPliki::RowsText(bool selectedOnly) const {
    QString text;
    for (int i = 0; i < ui->twProblems->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ui->twProblems->topLevelItem(i);
        if (selectedOnly && !item->isSelected()) continue;
        QStringList cells;
        // Empty cells are kept, so the columns stay aligned: a row without a line number has two
        // tabs in succession after its first text.
        for (int c = 0; c < item->columnCount(); ++c) cells << item->text(c);
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

void TfrPliki::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        // With no row selected the argument is false and the whole list is copied.
        QGuiApplication::clipboard()->setText(RowsText(!ui->twProblems->selectedItems().isEmpty()));
        return;
    }
    QDialog::keyPressEvent(event);
}
