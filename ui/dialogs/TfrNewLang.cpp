/*
 * Asks for a new language's number and file name and hands them over in a TLanguage.
 * SpeedButton1Click lets the dialog close with OK only when the number converts, and AskLanguage
 * relies on that check when it converts the same text again.
 */
#include "TfrNewLang.h"

#include <QStyle>

#include "Codecs.h"
#include "Errors.h"
#include "Prompts.h"
#include "Records.h"
#include "Texts.h"
#include "ui_frNewLang.h"

TfrNewLang::TfrNewLang(IPrompts& prompts, QWidget* parent)
    : TEditingDialog(parent), ui(new Ui::frNewLang), prompts_(prompts) {
    ui->setupUi(this);

    QStyle* s = style();
    ui->SpeedButton1->setIcon(s->standardIcon(QStyle::SP_DialogOkButton));
    ui->SpeedButton2->setIcon(s->standardIcon(QStyle::SP_ArrowBack));
    QPalette red = ui->SpeedButton1->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    red.setColor(QPalette::WindowText, Qt::red);
    ui->SpeedButton1->setPalette(red);

    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TfrNewLang::SpeedButton1Click);
    connect(ui->SpeedButton2, &QToolButton::clicked, this, &TfrNewLang::SpeedButton2Click);
    SetOkButton(ui->SpeedButton1);
    FixSize();
}

TfrNewLang::~TfrNewLang() {
    delete ui;
}

bool TfrNewLang::AskLanguage(TLanguage& language) {
    // The edits are not filled: they hold what they held when the dialog last closed.
    ui->edNr->setFocus();
    ui->edNr->selectAll();
    // The cast keeps the low eight bits, so an accepted 300 is stored as 44. After Anuluj the
    // record stays as it was.
    if (ShowModal()) {
        // OK admitted only a text that converts, so this cannot fail.
        language.Number = static_cast<std::uint8_t>(StrToInt(FromQ(ui->edNr->text())));
        language.FileName = FromQ(ui->edFile->text());
    }
    return Accepted;
}

void TfrNewLang::SpeedButton1Click() {
    try {
        // Called for its exception alone, the result being dropped. On failure the return skips
        // Ok(), so the dialog stays open with the number field focused.
        StrToInt(FromQ(ui->edNr->text()));
    } catch (const EConvertError&) {
        prompts_.Error(this, QStringLiteral("Nieprawidłowy numer !"));
        ui->edNr->setFocus();
        return;
    }
    Ok();
}

void TfrNewLang::SpeedButton2Click() {
    Cancel();
}
