#pragma once

#include <QString>
#include <array>
#include <optional>

#include "Records.h"
#include "TEditingDialog.h"

class IPrompts;
class QLineEdit;

namespace Ui {
class frCamera;
}

// "Kamera": edits a level's camera, six coordinates and a room number. Numbers are shown
// and read with the user's decimal separator. OK takes the camera only when all seven
// fields convert; otherwise it says so and the dialog stays open with the user's entries.
class TfrCamera : public TEditingDialog {
    Q_OBJECT

public:
    explicit TfrCamera(IPrompts& prompts, QWidget* parent = nullptr);
    ~TfrCamera() override;

    // Shows the camera; on OK stores all seven fields, otherwise leaves it unchanged.
    void EditCamera(TCamera& camera);

public slots:
    void SpeedButton1Click();  // OK
    void SpeedButton2Click();  // Anuluj

private:
    // The camera the fields give, or nothing when one does not convert; that field then
    // has the focus with its text selected.
    std::optional<TCamera> ReadFields();
    // The seven fields' texts, in the camera's order.
    std::array<QString, 7> Texts() const;

    Ui::frCamera* ui;
    IPrompts& prompts_;
    TCamera entered_;
};
