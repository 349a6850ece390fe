#pragma once

#include <QObject>
#include <QString>
#include <QUndoCommand>
#include <QUndoStack>
#include <functional>

class IPrompts;
class QWidget;

// What a step did to one text field: its text before and after.
struct TFieldChange {
    const QObject* Field = nullptr;
    QString Before;
    QString After;
};

// One step of the script's history. A step knows the pages it touches, so that the
// window can settle what a page shows before the step is undone or done again.
class TScriptStep : public QUndoCommand {
public:
    using QUndoCommand::QUndoCommand;
    // Undoing or redoing the step changes the level list or a level's values.
    virtual bool TouchesLevels() const { return false; }
    // Undoing or redoing the step changes the language list.
    virtual bool TouchesLanguages() const { return false; }
    // Undoing (or redoing) the step would leave the language list empty.
    virtual bool EmptiesLanguages(bool /*undo*/) const { return false; }
    // Typing in one field, and nothing else: the field and its texts. Such steps only
    // change what the field shows.
    virtual const TFieldChange* FieldChange() const { return nullptr; }
};

// The editing session of one script: its history of changes, whether it is saved, and the
// questions asked before unsaved work would be dropped. The script is unsaved when the
// history is not where it was last read, started or saved, unless all that lies between is
// typing that brought every field back to its text there; or when the source memo holds
// typing.
class TSession : public QObject {
    Q_OBJECT

public:
    TSession(IPrompts& prompts, QWidget* owner);

    QUndoStack& Stack() { return stack_; }
    const QUndoStack& Stack() const { return stack_; }

    // Whether the script holds changes since it was last read, started afresh or saved.
    bool IsChanged() const { return changed_; }
    // Records a step that has just been made, or makes it now; see TScriptStep.
    void Push(TScriptStep* step);
    // Undoes the newest step, or does the next one again.
    void Undo();
    void Redo();
    // Read and New: a new, empty history, with nothing unsaved.
    void StartAfresh();
    // The script and its file agree (a successful Save).
    void MarkSaved() { stack_.setClean(); }
    // Unsaved, with no way back by Undo (a restored recovery copy).
    void MarkUnsaved() { stack_.resetClean(); }
    // Text the user typed that no step holds (the source memo's) is unsaved too.
    void SetTyped(bool typed);

    // The step Undo or Redo would take now; none when there is none.
    const TScriptStep* NextUndo() const;
    const TScriptStep* NextRedo() const;

    // Runs one command of the user: an error it does not catch goes to the default error
    // report; then CommandEnded is signalled in every case.
    void Run(const std::function<void()>& command);

    // "Tak" runs `keep`, whose result it returns; "Nie" goes on; "Anuluj" calls the
    // command off (false).
    bool AskBeforeDropping(const QString& question, const std::function<bool()>& keep);

    IPrompts& Prompts() { return prompts_; }
    QWidget* Owner() const { return owner_; }

signals:
    // When the script turns unsaved or saved.
    void ChangedStateChanged(bool changed);
    // After every step done, undone or done again, typing merged into a step included.
    void Changed();
    // The history moved: a step was made (`typedIn` is the field whose typing it is, if
    // any), undone or done again. `structure`: the step changes the level or language list.
    void Moved(const QObject* typedIn, bool structure);
    // After every command of the user, whatever became of it.
    void CommandEnded();

private:
    // Whether anything differs from the clean point, told when that changes.
    void Recount();
    bool Differs() const;
    static bool Structural(const TScriptStep* step) {
        return step && (step->TouchesLevels() || step->TouchesLanguages());
    }

    IPrompts& prompts_;
    QWidget* owner_;
    QUndoStack stack_;
    bool changed_ = false;
    bool typed_ = false;
};
