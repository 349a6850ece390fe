#include "TfrItem.h"

#include <QStyle>
#include <cstdint>

#include "Codecs.h"
#include "Texts.h"
#include "ui_TfrItem.h"

namespace {

// The edit's text as an integer, cut to its low eight bits.
std::uint8_t LowByte(const QString& text) {
    return static_cast<std::uint8_t>(StrToInt(FromQ(text)));
}

}  // namespace

// The item editor shows no message box of its own: a failed conversion leaves EditItem
// and is reported by the command that opened the editor, so `prompts` is not kept.
TfrItem::TfrItem(IPrompts& /*prompts*/, QWidget* parent)
    : TEditingDialog(parent), ui(new Ui::frItem) {
    ui->setupUi(this);
    ui->SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ui->SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    FixSize();
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TfrItem::SpeedButton1Click);
    connect(ui->SpeedButton2, &QToolButton::clicked, this, &TfrItem::SpeedButton2Click);
    SetOkButton(ui->SpeedButton1);
}

TfrItem::~TfrItem() {
    delete ui;
}

bool TfrItem::EditItem(bool enableNr2, TItem& item) {
    ui->edNr1->setText(QString::number(item.Nr1));
    ui->edNr2->setText(QString::number(item.Nr2));
    ui->edName->setText(ToQ(item.Name));
    ui->edData->setText(ToQ(item.Data));
    ui->edNr2->setEnabled(enableNr2);
    ui->edNr1->setFocus();

    if (!ShowModal()) return false;

    // Both numbers are converted before anything is stored, so a failure changes nothing.
    // "Liczba 2 :" is converted also when disabled; it still holds the item's own value.
    const std::uint8_t nr1 = LowByte(ui->edNr1->text());
    const std::uint8_t nr2 = LowByte(ui->edNr2->text());
    item.Nr1 = nr1;
    item.Nr2 = nr2;
    item.Name = FromQ(ui->edName->text());
    item.Data = FromQ(ui->edData->text());
    return true;
}

void TfrItem::SpeedButton1Click() {
    Ok();
}

void TfrItem::SpeedButton2Click() {
    Cancel();
}
