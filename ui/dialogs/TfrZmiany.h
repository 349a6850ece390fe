#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "LineList.h"
#include "TextDiff.h"

namespace Ui {
class frZmiany;
}

// "Zmiany w pliku": what writing a text over a file would change, line by line. Both sides'
// line numbers, the removed lines and the added ones in colour, the unchanged runs folded
// to one line with their count (a double click unfolds one), and a summary of what goes and
// comes. Asked before a file is replaced, "Zastąp" replaces it and "Anuluj" does not; only
// looked at, "Zamknij" closes it.
class TfrZmiany : public QDialog {
    Q_OBJECT

public:
    enum class TMode { Replace, Look };

    explicit TfrZmiany(QWidget* parent = nullptr);
    ~TfrZmiany() override;

    // Shows what `toWrite` changes of `onDisk` (code page 1250 lines), the file named in
    // the window; true when the user chose "Zastąp".
    bool ShowChanges(const QString& file, const TLines& onDisk, const TLines& toWrite, TMode mode);
    // The same in a window of its own, made for this showing.
    static bool Present(QWidget* parent, const QString& file, const TLines& onDisk, const TLines& toWrite,
                        TMode mode);
    // Fills the window without showing it.
    void SetTexts(const QString& file, const TLines& onDisk, const TLines& toWrite, TMode mode);

    // "usunięto 12 wierszy, dodano 30, w tym 5 komentarzy"
    static QString Summary(const TTextDiff& diff);

    Ui::frZmiany* ui;

private:
    class TModel;
    std::unique_ptr<TModel> model_;
};
