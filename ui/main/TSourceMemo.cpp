/*
 * Draws line numbers beside a script's text and colours lines only as they come into view. An edit
 * resets the state of the blocks it reaches; the next paint finds the blocks in view that lack the
 * coloured state, gives them their formats and only then lets the base class draw. The margin is a
 * child widget that hands its painting back to the memo, which walks the same visible blocks. Its
 * width follows from the line count and the font, and has to match the viewport's left margin.
 */
#include "TSourceMemo.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTextBlock>

namespace {
// A block's state once its colours are set; a new or changed block has another.
constexpr int Coloured = 1;
}  // namespace

TScriptColours::TScriptColours() {
    section_.setForeground(QColor(0x1f, 0x4e, 0x9a));
    section_.setFontWeight(QFont::Bold);
    key_.setForeground(QColor(0x7a, 0x2e, 0x8e));
    comment_.setForeground(QColor(0x5b, 0x7a, 0x3a));
    comment_.setFontItalic(true);
}

// Gives at most one range, the first rule that fits winning, so a "=" inside a comment or header
// makes no key. For "  Name = 5" start is 2 and eq is 7: the range is 5 long and takes in the
// blank before the "=".
QList<QTextLayout::FormatRange> TScriptColours::Of(const QString& text) const {
    // Leading blanks are passed over, as the reader passes them over.
    qsizetype start = 0;
    while (start < text.size() && (text[start] == u' ' || text[start] == u'\t')) ++start;
    if (start == text.size()) return {};
    if (text[start] == u';') return {{int(start), int(text.size() - start), comment_}};
    if (text[start] == u'[') {
        const qsizetype end = text.indexOf(u']', start);
        // A header without its "]" is coloured to the end of the line.
        return {{int(start), int((end < 0 ? text.size() : end + 1) - start), section_}};
    }
    // Being greater than start rules out both no "=" (-1) and a line that begins with one, which
    // has no key.
    if (const qsizetype eq = text.indexOf(u'='); eq > start) return {{int(start), int(eq - start), key_}};
    return {};
}

// Nested in the memo so that it can reach the private PaintMargin.
class TSourceMemo::TMargin : public QWidget {
public:
    explicit TMargin(TSourceMemo& memo) : QWidget(&memo), memo_(memo) {}
    QSize sizeHint() const override { return {memo_.MarginWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { memo_.PaintMargin(event); }

private:
    TSourceMemo& memo_;
};

TSourceMemo::TSourceMemo(QWidget* parent)
    : QPlainTextEdit(parent), margin_(new TMargin(*this)) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(this, &QPlainTextEdit::blockCountChanged, this, &TSourceMemo::FitMargin);
    connect(this, &QPlainTextEdit::updateRequest, this, &TSourceMemo::UpdateMargin);
    // The cursor's line number is drawn in bold.
    connect(this, &QPlainTextEdit::cursorPositionChanged, margin_, qOverload<>(&QWidget::update));
    // blockCountChanged tells only of later changes, so the first width is set here.
    setViewportMargins(MarginWidth(), 0, 0, 0);
    connect(document(), &QTextDocument::contentsChange, this, &TSourceMemo::ForgetColours);
}

void TSourceMemo::ForgetColours(int position, int removed, int added) {
    // A change reported while ColourShownLines runs is no edit; forgetting then would undo the
    // state it has just set.
    if (colouring_) return;
    // A whole new text has no colours yet: only an edit's blocks need forgetting theirs.
    if (position == 0 && added >= document()->characterCount() - 1) return;
    (void)removed;
    // Pasting "a\nb" resets both lines it lands on. When text is only removed, added is 0 and just
    // the block at position is reset, the one the remains were joined into.
    const QTextBlock last = document()->findBlock(position + added);
    for (QTextBlock b = document()->findBlock(position); b.isValid(); b = b.next()) {
        b.setUserState(-1);
        if (b == last) break;
    }
}

void TSourceMemo::ColourShownLines() {
    colouring_ = true;
    const int bottom = viewport()->height();
    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    while (block.isValid() && top <= bottom) {
        if (block.userState() != Coloured) {
            block.setUserState(Coloured);
            block.layout()->setFormats(colours_.Of(block.text()));
            // New formats alone do not lay the block out again; marking it dirty does.
            document()->markContentsDirty(block.position(), block.length());
        }
        // Measured after the formats are set, since bold text may wrap differently.
        top += blockBoundingRect(block).height();
        block = block.next();
    }
    colouring_ = false;
}

void TSourceMemo::paintEvent(QPaintEvent* event) {
    ColourShownLines();
    QPlainTextEdit::paintEvent(event);
}

// The digits of the largest number, one digit's width to spare and 6 pixels: with digits 8 pixels
// wide, 1000 lines give 8 * 5 + 6 = 46.
int TSourceMemo::MarginWidthFor(int lines) const {
    int digits = 1;
    for (int n = qMax(1, lines); n >= 10; n /= 10) ++digits;
    return fontMetrics().horizontalAdvance(u'9') * (digits + 1) + 6;
}

int TSourceMemo::MarginWidth() const { return MarginWidthFor(blockCount()); }

void TSourceMemo::FitMargin() { FitMarginTo(MarginWidth()); }

void TSourceMemo::FitMarginTo(int width) {
    // Setting the margins lays the whole text out again: only when the digits need it.
    if (width != viewportMargins().left()) setViewportMargins(width, 0, 0, 0);
}

void TSourceMemo::ShowText(const QString& text) {
    // The margin takes the new text's width while the memo is empty, where laying it out
    // again costs nothing, rather than after 100,000 lines have been laid out.
    const int width = MarginWidthFor(int(text.count(u'\n')) + 1);
    if (width != viewportMargins().left()) {
        // Clearing can itself narrow the margin through FitMargin, so the new width is set after
        // it.
        clear();
        FitMarginTo(width);
    }
    setPlainText(text);
}

void TSourceMemo::GoToLine(int line) {
    // Lines count from 1, blocks from 0. A line past the end leaves cursor and focus alone.
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    setTextCursor(cursor);
    centerCursor();
    setFocus();
}

void TSourceMemo::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect r = contentsRect();
    // A change of the viewport margins resizes the viewport and so leads here too, which gives the
    // child its new width.
    margin_->setGeometry(QRect(r.left(), r.top(), MarginWidth(), r.height()));
}

bool TSourceMemo::viewportEvent(QEvent* event) {
    // A new font, or a new scale, changes the digits' width.
    if (event->type() == QEvent::FontChange) FitMargin();
    return QPlainTextEdit::viewportEvent(event);
}

void TSourceMemo::UpdateMargin(const QRect& rect, int dy) {
    // On a scroll the pixels already drawn are moved and only the uncovered strip is painted.
    if (dy != 0)
        margin_->scroll(0, dy);
    else
        margin_->update(0, rect.y(), margin_->width(), rect.height());
}

void TSourceMemo::PaintMargin(QPaintEvent* event) {
    QPainter painter(margin_);
    painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.setFont(font());
    QTextBlock block = firstVisibleBlock();
    // The margin and the viewport start at the same height, so a block's top serves for both.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int current = textCursor().blockNumber();
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible() && top + height >= event->rect().top()) {
            QFont f = font();
            f.setBold(block.blockNumber() == current);
            painter.setFont(f);
            painter.drawText(0, top, margin_->width() - 4, fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        top += height;
        block = block.next();
    }
}
