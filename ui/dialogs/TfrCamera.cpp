/*
 * Lets the user edit a camera through seven text fields without losing precision in the ones left
 * alone. EditCamera fills the fields, remembers their texts and runs the dialog. The OK handler
 * converts the fields into entered_ and accepts the dialog only if that succeeds. EditCamera then
 * merges entered_ into the caller's camera, field by field, by comparing texts.
 */
#include "TfrCamera.h"

#include <QStyle>

#include "Codecs.h"
#include "Errors.h"
#include "Prompts.h"
#include "Texts.h"
#include "ui_TfrCamera.h"

TfrCamera::TfrCamera(IPrompts& prompts, QWidget* parent)
    : TEditingDialog(parent), ui(new Ui::frCamera), prompts_(prompts) {
    ui->setupUi(this);
    QStyle* s = style();
    ui->SpeedButton1->setIcon(s->standardIcon(QStyle::SP_DialogOkButton));
    ui->SpeedButton2->setIcon(s->standardIcon(QStyle::SP_ArrowBack));
    // Wide enough for a coordinate at full precision: fifteen digits, a sign and a
    // separator, with the margins an edit keeps around its text at its usual width.
    for (QLineEdit* e : {ui->edX1, ui->edY1, ui->edZ1, ui->edX2, ui->edY2, ui->edZ2}) {
        const QFontMetrics fm = e->fontMetrics();
        // QLineEdit's size hint allows for 17 "x" characters, so taking those away leaves the
        // frame and margins.
        const int margins = e->sizeHint().width() - 17 * fm.horizontalAdvance(u'x');
        e->setMinimumWidth(margins + fm.horizontalAdvance(QStringLiteral("-0000.00000000000")));
    }
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TfrCamera::SpeedButton1Click);
    connect(ui->SpeedButton2, &QToolButton::clicked, this, &TfrCamera::SpeedButton2Click);
    SetOkButton(ui->SpeedButton1);
    FixSize();
}

TfrCamera::~TfrCamera() {
    // Frees only the struct of pointers; the widgets are children of the dialog and go with it.
    delete ui;
}

void TfrCamera::EditCamera(TCamera& camera) {
    const char sep = UserDecimalSeparator();
    const auto show = [sep](QLineEdit* edit, double v) {
        edit->setText(QString::fromLatin1(FloatToStr(v, sep)));
    };
    show(ui->edX1, camera.X1);
    show(ui->edY1, camera.Y1);
    show(ui->edZ1, camera.Z1);
    show(ui->edX2, camera.X2);
    show(ui->edY2, camera.Y2);
    show(ui->edZ2, camera.Z2);
    ui->edRoom->setText(QString::number(camera.Room));
    ui->edX1->setFocus();
    const TCamera shown = camera;
    // Read back from the edits before the user can type, so a later difference means an edit.
    const std::array<QString, 7> shownTexts = Texts();
    if (!ShowModal()) return;
    // A field left as it was shown keeps the value it showed: the text holds fewer digits
    // than the value may, and OK alone must not change the camera.
    const std::array<QString, 7> accepted = Texts();
    // Must keep the order of Texts(), as one index serves both: if only edY1 is edited, just
    // accepted[1] differs and only Y1 comes from entered_.
    double TCamera::*const coordinates[] = {&TCamera::X1, &TCamera::Y1, &TCamera::Z1,
                                            &TCamera::X2, &TCamera::Y2, &TCamera::Z2};
    for (std::size_t i = 0; i < 6; ++i)
        camera.*coordinates[i] = accepted[i] == shownTexts[i] ? shown.*coordinates[i] : entered_.*coordinates[i];
    camera.Room = accepted[6] == shownTexts[6] ? shown.Room : entered_.Room;
}

std::array<QString, 7> TfrCamera::Texts() const {
    return {ui->edX1->text(), ui->edY1->text(), ui->edZ1->text(), ui->edX2->text(),
            ui->edY2->text(), ui->edZ2->text(), ui->edRoom->text()};
}

std::optional<TCamera> TfrCamera::ReadFields() {
    const char sep = UserDecimalSeparator();
    QLineEdit* field = nullptr;
    try {
        const auto read = [&](QLineEdit* edit) {
            // Noted before converting, so the handler below knows which edit failed.
            field = edit;
            return StrToFloat(FromQ(edit->text()), sep);
        };
        TCamera c;
        c.X1 = read(ui->edX1);
        c.Y1 = read(ui->edY1);
        c.Z1 = read(ui->edZ1);
        c.X2 = read(ui->edX2);
        c.Y2 = read(ui->edY2);
        c.Z2 = read(ui->edZ2);
        field = ui->edRoom;
        // The cast keeps the low sixteen bits: 65537 gives 1.
        c.Room = static_cast<std::uint16_t>(StrToInt(FromQ(ui->edRoom->text())));
        return c;
    } catch (const EConvertError&) {
        field->setFocus();
        field->selectAll();
        return std::nullopt;
    }
}

void TfrCamera::SpeedButton1Click() {
    const std::optional<TCamera> c = ReadFields();
    if (!c) {
        prompts_.Error(this, QStringLiteral("Błąd w danych !"));
        return;
    }
    // Kept in a member because EditCamera picks it up after ShowModal returns.
    entered_ = *c;
    Ok();
}

void TfrCamera::SpeedButton2Click() {
    Cancel();
}
