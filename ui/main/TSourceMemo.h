#pragma once

#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Colours a script text as the reader sees it: section headers ("[Level]"), the key before
// a "=" and comments (";" lines).
class TScriptHighlighter : public QSyntaxHighlighter {
public:
    explicit TScriptHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat section_;
    QTextCharFormat key_;
    QTextCharFormat comment_;
};

// The source memo: the script text in a fixed-width font, with its line numbers in a margin
// and its parts coloured, so that a line an error names can be found at a glance.
class TSourceMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TSourceMemo(QWidget* parent = nullptr);

    // Puts the cursor at the start of the line (counted from 1) and shows it.
    void GoToLine(int line);
    // The margin's width for the number of lines the text has.
    int MarginWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    class TMargin;
    void PaintMargin(QPaintEvent* event);
    void UpdateMargin(const QRect& rect, int dy);

    QWidget* margin_;
    TScriptHighlighter* highlighter_;
};
