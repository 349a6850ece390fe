#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "TDialogs.h"
#include "TRecoveryStore.h"

class TLevel;
class TScript;
class TSession;

namespace Ui {
class LevelsPage;
}

// The "Plansze" page: the script's level list and the current level's values. The group's
// edits reach the model through "Zastosuj"; that, "Dodaj", "Usuń" and the three dialogs
// are steps of the session's history. After each, only what shows the level list is
// refreshed: the other pages keep what the user typed there.
class TLevelsPage : public QWidget {
    Q_OBJECT

public:
    TLevelsPage(std::unique_ptr<TScript>& script, TSession& session, TDialogs& dialogs,
                QWidget* parent = nullptr);
    ~TLevelsPage() override;

    // The level whose values the group shows; none at start, after Read and after New.
    TLevel* CurrentLevel = nullptr;

    // Copies CurrentLevel into the group's controls.
    void ShowLevel();
    // Refills the level combo box from the model; no entry stays selected.
    void FillLevels();
    // Read and New: no level is current and the combo box shows the new list.
    void Forget();
    // The group shows values that applying would store in CurrentLevel.
    bool LevelEdited() const;
    // Asks "Zastosować zmiany planszy ?" when the group holds edits not yet applied; false
    // when the user calls the command off.
    bool SettleLevelEdits();
    // The enabling rules of the page.
    void ApplyEnablingRules();

    // The group's edits not yet applied, for the recovery copy; nothing when there are none.
    std::optional<TRecoveryCopy::LevelGroup> GroupEdits() const;
    // Makes the level current and shows the edits in the group, not applied.
    void RestoreGroupEdits(const TRecoveryCopy::LevelGroup& edits);

    // The level chosen, by its place (-1 for none), and the group's edits not yet applied.
    struct TView {
        int Index = -1;
        std::optional<TRecoveryCopy::LevelGroup> Edits;
    };
    TView View() const;
    // After the script was replaced under the page: the list shows it, and the level at
    // that place is chosen, with the edits when there are any.
    void PutView(const TView& view);

    Ui::LevelsPage* ui;

public slots:
    void LevelSelect(int index);
    void SpeedButton9Click();   // Zastosuj
    void SpeedButton10Click();  // Odwołaj
    void SpeedButton2Click();   // Dodaj
    void spDelClick();          // Usuń
    void SpeedButton11Click();  // Kolor nieba
    void SpeedButton12Click();  // Obraz widoku
    void SpeedButton8Click();   // Inne
    void spUpClick();           // W górę
    void spDownClick();         // W dół
    void spCopyClick();         // Powiel
    // The level `delta` places on from the current one (the first or the last when none is
    // current), after the question about the group's edits; nothing past either end.
    void ChooseNearby(int delta);
    // The first level after the current one whose name holds the text, letter case
    // ignored, wrapping round to the start.
    void FindLevel(const QString& text);

signals:
    // A step was undone or done again here: the window shows the page.
    void ShowPage(QWidget* page);
    // The user edited the group (not yet applied).
    void GroupEdited();

private:
    class TApplyStep;
    class TAddStep;
    class TDeleteStep;
    template <typename Part>
    class TPartStep;
    class TItemsStep;
    class TMoveStep;
    class TCopyStep;

    void ApplyLevel();
    // A dialog on one part of the current level; `edit` shows it and says whether it was
    // accepted. A change is a step.
    template <typename Part, typename Edit>
    void EditPart(Part TLevel::*part, const QString& step, Edit&& edit);
    // After a step is undone or done again: the touched level is current, selected and
    // shown (none when the index is past the list).
    void ShowTouched(int index);
    // Moves the current level one place up (-1) or down (+1), as a step.
    void MoveLevel(int delta);

    std::unique_ptr<TScript>& script_;
    TSession& session_;
    TDialogs& dialogs_;
    // The combo box's entry before the user's choice, for a choice called off.
    int levelChoice_ = -1;
};
