#pragma once

#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextLayout>

// Colours a script text as the reader sees it: section headers ("[Level]"), the key before
// a "=" and comments (";" lines).
class TScriptColours {
public:
    TScriptColours();
    QList<QTextLayout::FormatRange> Of(const QString& line) const;

private:
    QTextCharFormat section_;
    QTextCharFormat key_;
    QTextCharFormat comment_;
};

// The source memo: the script text in a fixed-width font, with its line numbers in a margin
// and its parts coloured, so that a line an error names can be found at a glance. A line is
// coloured when it is first shown, not when the text is set: a script of 120,000 lines is
// shown as fast as plain text.
class TSourceMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TSourceMemo(QWidget* parent = nullptr);

    // Puts the cursor at the start of the line (counted from 1) and shows it.
    void GoToLine(int line);
    // Shows `text` in place of the memo's own, the margin made wide enough first.
    void ShowText(const QString& text);
    // The margin's width for the number of lines the text has.
    int MarginWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class TMargin;
    void PaintMargin(QPaintEvent* event);
    int MarginWidthFor(int lines) const;
    void FitMargin();
    void FitMarginTo(int width);
    void UpdateMargin(const QRect& rect, int dy);

    // Colours the lines in view that are not coloured yet, or changed since.
    void ColourShownLines();
    void ForgetColours(int position, int removed, int added);

    QWidget* margin_;
    TScriptColours colours_;
    bool colouring_ = false;
};
