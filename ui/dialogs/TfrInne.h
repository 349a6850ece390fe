#pragma once

#include <array>

#include "TEditingDialog.h"

class IPrompts;
class QListWidget;
class QMenu;
class TfrItem;
class TLevel;

namespace Ui {
class frInne;
}

// The items dialog "Inne": the four item lists of one level side by side, edited in place
// through a context menu on the lists ("Dodaj", "Usuń", "Wlasciwosci"). Every change goes
// into the level at once; OK only closes the dialog.
class TfrInne : public TEditingDialog {
    Q_OBJECT

public:
    TfrInne(IPrompts& prompts, TfrItem& itemEditor, QWidget* parent = nullptr);
    ~TfrInne() override;

    // Shows the lists of `level` and returns when the user closes the dialog.
    void EditItems(TLevel& level);
    // Refills the four list boxes from EditedLevel, one line (the item's name) per item.
    // No line is selected afterwards.
    void FillLists();

    // The list box the context menu commands act on: the one last pressed with a mouse
    // button, or reached by the keyboard (Tab, Shift+Tab), since the dialog was opened;
    // none until then.
    QListWidget* ActiveList = nullptr;
    TLevel* EditedLevel = nullptr;
    // Opened on a list box by the right mouse button, the Menu key or Shift+F10.
    QMenu* PopupMenu1;

    Ui::frInne* ui;

public slots:
    void Dodaj1Click();
    void Usu1Click();
    void Wlasciwosci1Click();
    void SpeedButton1Click();  // OK

signals:
    // An item was added, removed or changed in the level.
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The press on a list box, whatever the button.
    void GroupBox1MouseDown(QListWidget* list);
    void ShowPopup(QListWidget* list, const QPoint& viewportPos);
    // Runs a menu command; an error it raises goes to the default error report.
    template <typename F>
    void Command(F&& f);

    IPrompts& prompts_;
    TfrItem& itemEditor_;
    std::array<QListWidget*, 4> lists_;
};
