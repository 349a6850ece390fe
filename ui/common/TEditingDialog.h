#pragma once

#include <QDialog>

// The pattern every editing dialog follows: the entry operation fills the controls and
// shows the form modally; the controls are copied back only when OK closed it. "Anuluj",
// Escape and the window's close button all count as "Anuluj".
class TEditingDialog : public QDialog {
    Q_OBJECT

public:
    explicit TEditingDialog(QWidget* parent = nullptr);

    // Set by OK, cleared before every showing.
    bool Accepted = false;

protected:
    // Clears Accepted, shows the form modally and returns Accepted once it has closed.
    bool ShowModal();
    // Keeps the dialog at the size its contents ask for.
    void FixSize();

protected slots:
    void Ok();
    void Cancel();
};
