#include "TfrInfo.h"

#include <QFontMetrics>
#include <QStyle>

#include "ui_frInfo.h"

const QStringList& TfrInfo::Lines() {
    // A rule of 45 hyphens after 45 spaces, the name centred beneath it, the rule again.
    static const QStringList lines = {
        QString(45, u' ') + QString(45, u'-'),
        QString(61, u' ') + QStringLiteral("Kwarcel v1.0"),
        QString(45, u' ') + QString(45, u'-'),
    };
    return lines;
}

TfrInfo::TfrInfo(QWidget* parent) : TEditingDialog(parent), ui(new Ui::frInfo) {
    ui->setupUi(this);
    ui->SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ui->Memo1->setPlainText(Lines().join(u'\n'));

    // The memo is as wide as its longest line and a little higher than its lines, at any
    // font: nothing scrolls and nothing is cut.
    const QFontMetrics fm(ui->Memo1->font());
    int width = 0;
    for (const QString& line : Lines()) width = std::max(width, fm.horizontalAdvance(line));
    const int frame = 2 * ui->Memo1->frameWidth();
    const int margins = 2 * static_cast<int>(ui->Memo1->document()->documentMargin()) + 8;
    ui->Memo1->setMinimumSize(std::max(385, width + frame + margins),
                              std::max(145, 5 * fm.lineSpacing() + frame + margins));

    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TfrInfo::SpeedButton1Click);
    SetOkButton(ui->SpeedButton1);
    FixSize();
}

TfrInfo::~TfrInfo() {
    delete ui;
}

void TfrInfo::ShowInfo() {
    ui->SpeedButton1->setFocus();
    exec();
}

void TfrInfo::SpeedButton1Click() {
    accept();
}
