#pragma once

#include "Records.h"
#include "TEditingDialog.h"

class IPrompts;

namespace Ui {
class frItem;
}

// The item editor "Element": the two numbers, the name and the data of one item of a
// level's lists. Opened by the items dialog.
class TfrItem : public TEditingDialog {
    Q_OBJECT

public:
    explicit TfrItem(IPrompts& prompts, QWidget* parent = nullptr);
    ~TfrItem() override;

    // Fills the edits from the item, enables "Liczba 2 :" only when enableNr2 is true
    // (puzzle combinations) and shows the form modally. On OK stores the fields back and
    // returns true: each number keeps its low eight bits (300 is 44, -1 is 255) and the
    // data its first 40 characters. A number that does not convert throws EConvertError
    // for the calling command to report; the item then keeps all its old fields.
    bool EditItem(bool enableNr2, TItem& item);

    Ui::frItem* ui;

public slots:
    void SpeedButton1Click();  // OK
    void SpeedButton2Click();  // Anuluj
};
