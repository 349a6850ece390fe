#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

// The designers' manual, read from the program's own resources: a window beside the main
// window (F1), with its chapters linked to one another, back, forward and the contents.
class TfrPodrecznik : public QWidget {
    Q_OBJECT

public:
    explicit TfrPodrecznik(QWidget* parent = nullptr);

    // The chapter list, where F1 opens the manual.
    static QUrl Contents();
    // Shows the window, raised above the others, at the contents the first time and where
    // the reader left it after.
    void ShowManual();

    QTextBrowser* brPodrecznik;
    QToolButton* btWstecz;
    QToolButton* btDalej;
    QToolButton* btSpis;
};
