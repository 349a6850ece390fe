#pragma once

#include <QDialog>
#include <QString>
#include <vector>

namespace Ui {
class frPliki;
}

// "Sprawdzenie plików": the files a script names that are missing or cannot be used, one
// row each (what names it, its line, the file looked for, what is wrong). It stays open
// beside the main window while the user puts things right; a double click on a row shows
// that level or language in the main window.
class TfrPliki : public QDialog {
    Q_OBJECT

public:
    struct TRow {
        QString What;
        int Line = 0;
        QString File;
        QString Problem;
        // The level or language the row is about, by its place in its list; -1 for none.
        int Level = -1;
        int Language = -1;
    };

    explicit TfrPliki(QWidget* parent = nullptr);
    ~TfrPliki() override;

    // Shows the rows; with none, says that every file is in place.
    void ShowRows(const std::vector<TRow>& rows);
    // The rows as text, one line each, tab between the columns: what "Kopiuj" copies.
    QString RowsText(bool selectedOnly) const;
    // The script changed where the rows point (levels or languages added, removed or
    // moved): until the rows are shown again, none leads anywhere and the list says so.
    void MarkOutOfDate();
    bool IsOutOfDate() const { return outOfDate_; }

    Ui::frPliki* ui;

signals:
    void LevelChosen(int level);
    void LanguageChosen(int language);
    // "Sprawdź ponownie".
    void CheckAgain();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<TRow> rows_;
    bool outOfDate_ = false;
};
