#pragma once

#include <QDialog>
#include <initializer_list>
#include <vector>

class QAbstractButton;
class QKeyEvent;
class QShowEvent;

// The pattern every editing dialog follows: the entry operation fills the controls and
// shows the form modally; the controls are copied back only when OK closed it. "Anuluj",
// Escape and the window's close button all count as "Anuluj".
// The about and items dialogs store nothing on OK, but take the same keys and sizing, so
// they derive from it as well.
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
    // Lets the user make the dialog larger, or maximise it, from the size its contents ask
    // for, which stays its smallest: none of `growing` (lists, trees) is ever made smaller
    // than it asks to be, and the layout gives them the room. Each of `kept`, which the
    // layout would stretch along with them (a bar of buttons, a selector under a list),
    // keeps the width it opens with, at the start of the room it is given.
    void AllowGrowing(std::initializer_list<QWidget*> growing,
                      std::initializer_list<QWidget*> kept = {});
    // The button Enter presses when no button has the focus.
    void SetOkButton(QAbstractButton* ok);
    static bool IsEnter(const QKeyEvent* event);

    // Enter presses the focused button, or OK when no button has the focus; the tool
    // buttons are never a dialog's default button, so nothing else would take it. Escape
    // is left to QDialog, which rejects.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

protected slots:
    void Ok();
    void Cancel();

private:
    QAbstractButton* okButton_ = nullptr;
    // Widths still to be taken at the first showing.
    std::vector<QWidget*> kept_;
};
