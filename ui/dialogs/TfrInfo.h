#pragma once

#include "TEditingDialog.h"

namespace Ui {
class frInfo;
}

// The about dialog (unit dlgInfo): a fixed three-line text and OK.
class TfrInfo : public TEditingDialog {
    Q_OBJECT

public:
    explicit TfrInfo(QWidget* parent = nullptr);
    ~TfrInfo() override;

    // Shows the form modally until it is closed; the main window's "&Informacje".
    void ShowInfo();

    // The text of Memo1, line by line.
    static const QStringList& Lines();

    Ui::frInfo* ui;

public slots:
    void SpeedButton1Click();  // OK: closes
};
