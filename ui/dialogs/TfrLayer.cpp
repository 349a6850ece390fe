/*
 * Edits one sky layer in a modal dialog, with a swatch that follows the colour being entered.
 * EditLayer copies the record into the spin edits, paints the swatch and, after OK, copies the
 * values back. Changes in the three colour edits arrive at edRChange, which repaints the swatch,
 * while the speed edit has no part in it.
 */
#include "TfrLayer.h"

#include <QStyle>

#include "ui_TfrLayer.h"

namespace {

void SetTextColor(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, color);
    w->setPalette(p);
}

}  // namespace

TfrLayer::TfrLayer(QWidget* parent) : TEditingDialog(parent), ui(new Ui::frLayer) {
    ui->setupUi(this);
    QStyle* s = style();
    ui->SpeedButton1->setIcon(s->standardIcon(QStyle::SP_DialogOkButton));
    ui->SpeedButton2->setIcon(s->standardIcon(QStyle::SP_ArrowBack));
    SetTextColor(ui->edR, QColor(255, 0, 0));
    SetTextColor(ui->edG, QColor(0, 128, 0));
    SetTextColor(ui->edB, QColor(0, 0, 255));
    // The swatch is painted through its palette's Window colour, which a plain child widget does
    // not fill in by itself.
    ui->shColor->setAutoFillBackground(true);

    // Every keystroke changes the text; arrow steps change the value.
    for (TSpinEdit* e : {ui->edR, ui->edG, ui->edB}) {
        connect(e, &QSpinBox::valueChanged, this, &TfrLayer::edRChange);
        connect(e, &QSpinBox::textChanged, this, &TfrLayer::edRChange);
    }
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TfrLayer::SpeedButton1Click);
    connect(ui->SpeedButton2, &QToolButton::clicked, this, &TfrLayer::SpeedButton2Click);
    SetOkButton(ui->SpeedButton1);
    FixSize();
}

TfrLayer::~TfrLayer() {
    // Frees the struct of pointers; the widgets are children of the dialog and go with it.
    delete ui;
}

void TfrLayer::EditLayer(TLayer1& layer) {
    ui->edR->setValue(layer.Red);
    ui->edG->setValue(layer.Green);
    ui->edB->setValue(layer.Blue);
    ui->edSpeed->setValue(layer.Speed);
    // Needed even after the setValue calls: a value equal to the one already held emits no signal,
    // so nothing else might paint the swatch.
    UpdateSwatch();
    if (!ShowModal()) return;
    // The texts, not the spin boxes' last accepted values: a field typed into and left
    // at once holds only its text.
    layer.Red = static_cast<std::uint8_t>(ui->edR->Value());
    layer.Green = static_cast<std::uint8_t>(ui->edG->Value());
    layer.Blue = static_cast<std::uint8_t>(ui->edB->Value());
    layer.Speed = static_cast<std::uint8_t>(ui->edSpeed->Value());
}

void TfrLayer::UpdateSwatch() {
    QPalette p = ui->shColor->palette();
    p.setColor(QPalette::Window, QColor(ui->edR->Value(), ui->edG->Value(), ui->edB->Value()));
    ui->shColor->setPalette(p);
}

QColor TfrLayer::SwatchColor() const {
    return ui->shColor->palette().color(QPalette::Window);
}

void TfrLayer::edRChange() {
    UpdateSwatch();
}

void TfrLayer::SpeedButton1Click() {
    Ok();
}

void TfrLayer::SpeedButton2Click() {
    Cancel();
}
