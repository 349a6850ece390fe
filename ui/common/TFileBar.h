#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QToolButton;
class TFileWatch;

// A bar above a memo that tells of its file changed on disk, without interrupting the
// user: "Plik script.txt zmienił się na dysku." with "Wczytaj ponownie", "Pokaż zmiany" and
// "Ignoruj", or "Plik script.txt usunięto z dysku." with "Ignoruj" only. It stays until
// answered or until another file is open.
class TFileBar : public QFrame {
    Q_OBJECT

public:
    explicit TFileBar(QWidget* parent = nullptr);
    // A bar put right above `widget` in its layout.
    static TFileBar* Above(QWidget* widget);

    // Shows the bar for the file (its name only is shown).
    void ShowChanged(const QString& file);
    void ShowRemoved(const QString& file);
    QString Text() const;
    // Tells what the watch sees of its file; "Ignoruj" takes the file as it is now on disk
    // as what the next save compares against.
    void Follow(TFileWatch& watch);

    QToolButton* Reload;
    QToolButton* Compare;
    QToolButton* Ignore;

signals:
    void ReloadClicked();
    void CompareClicked();
    void IgnoreClicked();

private:
    QLabel* text_;
};
