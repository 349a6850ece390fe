#pragma once

#include "TEditingDialog.h"

class IPrompts;
struct TLanguage;

namespace Ui {
class frNewLang;
}

// The new language dialog (unit dlgNewLang): asks for the number and the file name of a
// language about to be added. Its edits keep their texts from one use to the next, and
// OK refuses a number that is not an integer.
class TfrNewLang : public TEditingDialog {
    Q_OBJECT

public:
    explicit TfrNewLang(IPrompts& prompts, QWidget* parent = nullptr);
    ~TfrNewLang() override;

    // Shows the form modally without filling it. On OK stores the number's low eight bits
    // and the file name (code page 1250, possibly empty) into the record. Returns Accepted.
    bool AskLanguage(TLanguage& language);

    Ui::frNewLang* ui;

public slots:
    void SpeedButton1Click();  // OK, with the number check
    void SpeedButton2Click();  // Anuluj

private:
    IPrompts& prompts_;
};
