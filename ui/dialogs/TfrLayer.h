#pragma once

#include <QColor>

#include "Records.h"
#include "TEditingDialog.h"

namespace Ui {
class frLayer;
}

// "Wybierz kolor": edits a level's sky layer, its red, green and blue bytes and its speed,
// with a swatch that follows the colour as the user changes it.
class TfrLayer : public TEditingDialog {
    Q_OBJECT

public:
    explicit TfrLayer(QWidget* parent = nullptr);
    ~TfrLayer() override;

    // Shows the layer; on OK stores the four fields, each brought into 0 to 255.
    void EditLayer(TLayer1& layer);
    // Paints the swatch with the colour of the three colour fields.
    void UpdateSwatch();
    // The colour the swatch shows.
    QColor SwatchColor() const;

public slots:
    void edRChange();
    void SpeedButton1Click();  // OK
    void SpeedButton2Click();  // Anuluj

private:
    Ui::frLayer* ui;
};
