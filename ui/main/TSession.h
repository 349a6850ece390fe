#pragma once

#include <QObject>
#include <QString>
#include <QUndoCommand>
#include <QUndoStack>
#include <functional>

class IPrompts;
class QWidget;

// One step of the script's history. A step knows the pages it touches, so that the
// window can settle what a page shows before the step is undone or done again.
class TScriptStep : public QUndoCommand {
public:
    using QUndoCommand::QUndoCommand;
    // Undoing or redoing the step changes the level list or a level's values.
    virtual bool TouchesLevels() const { return false; }
};

// The editing session of one script: its history of changes, whether it is saved, and the
// questions asked before unsaved work would be dropped. The script is unsaved exactly when
// the history is not where it was last read, started or saved.
class TSession : public QObject {
    Q_OBJECT

public:
    TSession(IPrompts& prompts, QWidget* owner);

    QUndoStack& Stack() { return stack_; }
    const QUndoStack& Stack() const { return stack_; }

    // Whether the script holds changes since it was last read, started afresh or saved.
    bool IsChanged() const { return !stack_.isClean(); }
    // Records a step that has just been made, or makes it now; see TScriptStep.
    void Push(TScriptStep* step) { stack_.push(step); }
    // Read and New: a new, empty history, with nothing unsaved.
    void StartAfresh();
    // The script and its file agree (a successful Save).
    void MarkSaved() { stack_.setClean(); }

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
    // After every command of the user, whatever became of it.
    void CommandEnded();

private:
    IPrompts& prompts_;
    QWidget* owner_;
    QUndoStack stack_;
};
