/*
 * Shows the differences between the text on disk and another text, and in Replace mode asks
 * whether to go ahead. SetTexts compares the two, writes the summary and hands texts and diff to
 * the model, which turns the diff into rows with long unchanged runs folded. The view asks the
 * model for each cell, and a double click on a fold replaces it with its lines. Present builds a
 * window for one question and returns the answer of ShowChanges.
 */
#include "TfrZmiany.h"

#include <QAbstractTableModel>
#include <algorithm>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

#include "Texts.h"
#include "ui_frZmiany.h"

namespace {

// Unchanged lines shown around each change; a longer run between is folded.
constexpr std::size_t Context = 3;

// Polish numerals: 1 wiersz, 2-4 wiersze (but 12-14), 5 and more wierszy.
QString Counted(std::size_t n, const char* one, const char* few, const char* many) {
    // The last two digits decide the exceptions: 22 has units 2 and gives "few", while 12 and 112
    // have tens 12 and give "many". 21 also gives "many", since "one" is for exactly 1.
    const std::size_t tens = n % 100, units = n % 10;
    const char* word = n == 1 ? one : (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) ? few : many;
    return QString::number(n) + u' ' + QString::fromUtf8(word);
}

}  // namespace

// The rows shown: the diff's lines, with the unchanged runs between changes folded.
class TfrZmiany::TModel : public QAbstractTableModel {
public:
    struct TRow {
        // An index into the diff's lines, or for a fold the first of its run.
        std::size_t Line = 0;
        // The lines a fold stands for; 0 for a line of its own.
        std::size_t Folded = 0;
    };

    void Set(TLines onDisk, TLines toWrite, TTextDiff diff) {
        // Rows are indices into diff_.Lines, and its line numbers point into the two texts, so all
        // four members change within one reset and the view never reads a mixture.
        beginResetModel();
        old_ = std::move(onDisk);
        new_ = std::move(toWrite);
        diff_ = std::move(diff);
        rows_.clear();
        const auto& lines = diff_.Lines;
        std::size_t i = 0;
        while (i < lines.size()) {
            if (lines[i].Type != TDiffLine::Kind::Same) {
                rows_.push_back({i, 0});
                ++i;
                continue;
            }
            // Finds the end of the unchanged run; i up to, but not including, end are its lines.
            std::size_t end = i;
            while (end < lines.size() && lines[end].Type == TDiffLine::Kind::Same) ++end;
            // The context after the change before and before the change after stays.
            const std::size_t keepBefore = i == 0 ? 0 : Context;
            // A run touching the start or end of the text has no change on that side and needs no
            // context there. Equal texts are one run with none on either side, so two or more
            // lines become a single fold.
            const std::size_t keepAfter = end == lines.size() ? 0 : Context;
            // The extra 1 keeps a fold from standing for one line, which would save no room.
            // Between two changes a run of 7 is shown whole; a run of 10 starting at line index 5
            // gives rows 5 to 7, a fold {8, 4} and rows 12 to 14.
            if (end - i > keepBefore + keepAfter + 1) {
                for (std::size_t j = i; j < i + keepBefore; ++j) rows_.push_back({j, 0});
                rows_.push_back({i + keepBefore, end - i - keepBefore - keepAfter});
                for (std::size_t j = end - keepAfter; j < end; ++j) rows_.push_back({j, 0});
            } else {
                for (std::size_t j = i; j < end; ++j) rows_.push_back({j, 0});
            }
            i = end;
        }
        endResetModel();
    }

    // A fold opened: its lines shown one by one.
    void Unfold(int row) {
        if (row < 0 || row >= static_cast<int>(rows_.size()) || rows_[row].Folded == 0) return;
        // A copy, because the erase below would leave a reference pointing at another row. The
        // fold {8, 4} is replaced by rows 8, 9, 10 and 11, each with Folded 0, so a second double
        // click on them does nothing.
        const TRow fold = rows_[row];
        beginResetModel();
        rows_.erase(rows_.begin() + row);
        std::vector<TRow> lines;
        for (std::size_t j = 0; j < fold.Folded; ++j) lines.push_back({fold.Line + j, 0});
        rows_.insert(rows_.begin() + row, lines.begin(), lines.end());
        endResetModel();
    }

    const TTextDiff& Diff() const { return diff_; }
    // Only looked at: the new side is the editor's text, not what a save would write.
    void SetLook(bool look) {
        look_ = look;
        // Only the heading of column 1 depends on the flag, so the rows need no reset.
        emit headerDataChanged(Qt::Horizontal, 1, 1);
    }
    const TRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override {
        // The rows lie directly under the root; answering 0 for a real parent tells a tree view
        // that a row has no children.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        switch (section) {
            case 0:
                return QStringLiteral("Na dysku");
            case 1:
                return look_ ? QStringLiteral("W edytorze") : QStringLiteral("Nowy");
            default:
                return QStringLiteral("Tekst");
        }
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const TRow& row = rows_[static_cast<std::size_t>(index.row())];
        const TDiffLine& line = diff_.Lines[row.Line];
        // Folds are answered first: the diff line fetched above is merely the first of the run,
        // and its number and text must not appear for the whole fold.
        if (row.Folded) {
            if (role == Qt::DisplayRole && index.column() == 2)
                return QStringLiteral("⋯ %1 bez zmian ⋯").arg(Counted(row.Folded, "wiersz", "wiersze", "wierszy"));
            if (role == Qt::ForegroundRole) return QColor(Qt::darkGray);
            if (role == Qt::ToolTipRole) return QStringLiteral("Dwukrotne kliknięcie pokazuje te wiersze.");
            return {};
        }
        switch (role) {
            case Qt::DisplayRole:
                switch (index.column()) {
                    case 0:
                        // Line numbers count from 1; 0 means that the line does not exist on this
                        // side and leaves the cell empty.
                        return line.OldLine ? QVariant(qulonglong(line.OldLine)) : QVariant();
                    case 1:
                        return line.NewLine ? QVariant(qulonglong(line.NewLine)) : QVariant();
                    default: {
                        const char mark = line.Type == TDiffLine::Kind::Removed ? '-'
                                          : line.Type == TDiffLine::Kind::Added ? '+'
                                                                                  : ' ';
                        // An added line exists only in the new text, so it is read there; removed
                        // and unchanged lines come from the old one. The number used must be at
                        // least 1, or the subtraction would wrap round.
                        const std::string& text = line.Type == TDiffLine::Kind::Added ? new_[line.NewLine - 1]
                                                                                       : old_[line.OldLine - 1];
                        return QString(QChar::fromLatin1(mark)) + u' ' + ToQ(text);
                    }
                }
            case Qt::BackgroundRole:
                if (line.Type == TDiffLine::Kind::Removed) return QColor(255, 220, 220);
                if (line.Type == TDiffLine::Kind::Added) return QColor(215, 245, 215);
                return {};
            case Qt::ForegroundRole:
                // The backgrounds of changed lines are fixed pale colours, so their text is fixed
                // too; a dark theme's light text would be hard to read on them.
                if (line.Type != TDiffLine::Kind::Same) return QColor(Qt::black);
                return {};
            case Qt::TextAlignmentRole:
                if (index.column() < 2) return int(Qt::AlignRight | Qt::AlignVCenter);
                return {};
            default:
                return {};
        }
    }

private:
    // The three belong together: diff_ holds line numbers into old_ and new_, not the texts shown.
    // Replace them only through Set.
    TLines old_;
    TLines new_;
    TTextDiff diff_;
    std::vector<TRow> rows_;
    bool look_ = false;
};

TfrZmiany::TfrZmiany(QWidget* parent) : QDialog(parent), ui(new Ui::frZmiany), model_(std::make_unique<TModel>()) {
    ui->setupUi(this);
    QStyle* s = style();
    ui->spReplace->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    ui->spCancel->setIcon(s->standardIcon(QStyle::SP_DialogCancelButton));
    ui->tvChanges->setModel(model_.get());
    // Set before the column widths are worked out, since the digits are measured in the view's own
    // font.
    ui->tvChanges->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QHeaderView* header = ui->tvChanges->header();
    header->setStretchLastSection(true);
    // Numbers of up to six digits, and the columns' names; measuring every row would cost
    // a big text dearly.
    const int numbers = std::max({ui->tvChanges->fontMetrics().horizontalAdvance(QStringLiteral("0000000")),
                                  header->fontMetrics().horizontalAdvance(QStringLiteral("Na dysku")),
                                  header->fontMetrics().horizontalAdvance(QStringLiteral("W edytorze"))}) +
                        16;
    header->setMinimumSectionSize(numbers / 2);
    ui->tvChanges->setColumnWidth(0, numbers);
    ui->tvChanges->setColumnWidth(1, numbers);
    resize(900, 560);
    connect(ui->spReplace, &QToolButton::clicked, this, &QDialog::accept);
    connect(ui->spCancel, &QToolButton::clicked, this, &QDialog::reject);
    connect(ui->tvChanges, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { model_->Unfold(index.row()); });
}

TfrZmiany::~TfrZmiany() { delete ui; }

QString TfrZmiany::Summary(const TTextDiff& diff) {
    // For 2 lines removed, one of them a comment, and 5 added, the text is "usunięto 2 wiersze,
    // dodano 5, w tym 1 komentarz".
    if (diff.Equal()) return QStringLiteral("Bez zmian: plik na dysku ma ten sam tekst.");
    QString text = QStringLiteral("usunięto %1, dodano %2")
                       .arg(Counted(diff.Removed, "wiersz", "wiersze", "wierszy"))
                       .arg(diff.Added);
    if (diff.RemovedComments > 0)
        text += QStringLiteral(", w tym %1").arg(Counted(diff.RemovedComments, "komentarz", "komentarze", "komentarzy"));
    if (diff.Throughout) text = QStringLiteral("Pliki różnią się w całości: ") + text;
    return text;
}

void TfrZmiany::SetTexts(const QString& file, const TLines& onDisk, const TLines& toWrite, TMode mode) {
    TTextDiff diff = DiffLines(onDisk, toWrite);
    // The summary must be made before the diff is moved into the model below.
    ui->lbSummary->setText(Summary(diff));
    ui->lbFile->setText(file);
    model_->Set(onDisk, toWrite, std::move(diff));
    const bool replace = mode == TMode::Replace;
    // Look mode changes the second heading, hides the replace button and turns the other button
    // into a plain close.
    model_->SetLook(!replace);
    ui->spReplace->setVisible(replace);
    ui->spCancel->setText(replace ? QStringLiteral("Anuluj") : QStringLiteral("Zamknij"));
    ui->spCancel->setIcon(style()->standardIcon(replace ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogCloseButton));
    // The first change in view.
    for (int row = 0; row < model_->rowCount(); ++row)
        if (!model_->Row(row).Folded &&
            model_->Diff().Lines[model_->Row(row).Line].Type != TDiffLine::Kind::Same) {
            // Equal texts have no such row, and the view is then not scrolled.
            ui->tvChanges->scrollTo(model_->index(row, 2), QAbstractItemView::PositionAtCenter);
            break;
        }
}

bool TfrZmiany::Present(QWidget* parent, const QString& file, const TLines& onDisk, const TLines& toWrite,
                        TMode mode) {
    // The window lives for this one call; exec() inside ShowChanges holds it here until the user
    // has answered.
    TfrZmiany window(parent);
    return window.ShowChanges(file, onDisk, toWrite, mode);
}

bool TfrZmiany::ShowChanges(const QString& file, const TLines& onDisk, const TLines& toWrite, TMode mode) {
    SetTexts(file, onDisk, toWrite, mode);
    // The replace button accepts; the other button, Esc and closing the window reject, which gives
    // false.
    return exec() == QDialog::Accepted;
}
