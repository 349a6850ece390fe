/*
 * Wraps a QUndoStack of script steps and derives from it, plus a flag for typing not yet in a
 * step, whether there is unsaved work. Push, Undo and Redo move the stack, whose signals recompute
 * that state, and then emit Moved. The state is announced when it flips, while Changed also
 * follows index moves and typing reports. Commands run through a guard that emits CommandEnded.
 */
#include "TSession.h"

#include <QHash>

#include "CommandGuard.h"
#include "Prompts.h"

TSession::TSession(IPrompts& prompts, QWidget* owner) : prompts_(prompts), owner_(owner) {
    connect(&stack_, &QUndoStack::cleanChanged, this, &TSession::Recount);
    connect(&stack_, &QUndoStack::indexChanged, this, &TSession::Recount);
    // Connected after Recount, so a listener to Changed already finds the state up to date.
    connect(&stack_, &QUndoStack::indexChanged, this, &TSession::Changed);
}

void TSession::Push(TScriptStep* step) {
    // Read before the push: a step merged into the one before is gone after it.
    const TFieldChange* field = step->FieldChange();
    const QObject* typedIn = field ? field->Field : nullptr;
    const bool structure = Structural(step);
    stack_.push(step);
    emit Moved(typedIn, structure);
}

void TSession::Undo() {
    // Taken before the stack moves, since afterwards NextUndo names a different step.
    const bool structure = Structural(NextUndo());
    stack_.undo();
    emit Moved(nullptr, structure);
}

void TSession::Redo() {
    const bool structure = Structural(NextRedo());
    stack_.redo();
    emit Moved(nullptr, structure);
}

void TSession::StartAfresh() {
    stack_.clear();
    stack_.setClean();
    Recount();
}

// Clean index 5 and index 3 examine steps 3 and 4: a field's Before in step 3 is its text now, its
// After in step 4 the saved text.
bool TSession::Differs() const {
    if (stack_.isClean()) return false;
    const int clean = stack_.cleanIndex();
    // The saved state can no longer be reached by undo or redo.
    if (clean < 0) return true;
    // Between the clean point and now, in either direction: only typing, and every field it
    // touched shows the text it had there.
    const int from = std::min(clean, stack_.index());
    const int to = std::max(clean, stack_.index());
    struct TEnds {
        QString first;
        QString last;
    };
    QHash<const QObject*, TEnds> fields;
    for (int i = from; i < to; ++i) {
        const auto* step = static_cast<const TScriptStep*>(stack_.command(i));
        const TFieldChange* change = step->FieldChange();
        if (!change) return true;
        auto found = fields.find(change->Field);
        if (found == fields.end())
            fields.insert(change->Field, {change->Before, change->After});
        else
            found->last = change->After;
    }
    for (const TEnds& ends : fields)
        if (ends.first != ends.last) return true;
    return false;
}

void TSession::SetTyped(bool typed) {
    typed_ = typed;
    Recount();
    emit Changed();
}

void TSession::Recount() {
    const bool changed = typed_ || Differs();
    if (changed == changed_) return;
    changed_ = changed;
    emit ChangedStateChanged(changed);
}

const TScriptStep* TSession::NextUndo() const {
    return stack_.canUndo() ? static_cast<const TScriptStep*>(stack_.command(stack_.index() - 1))
                            : nullptr;
}

const TScriptStep* TSession::NextRedo() const {
    return stack_.canRedo() ? static_cast<const TScriptStep*>(stack_.command(stack_.index()))
                            : nullptr;
}

void TSession::Run(const std::function<void()>& command) {
    RunGuarded(owner_, prompts_, command, [this] { emit CommandEnded(); });
}

// True lets the command go on; after Yes that depends on keep succeeding.
bool TSession::AskBeforeDropping(const QString& question, const std::function<bool()>& keep) {
    switch (prompts_.YesNoCancel(owner_, question)) {
        case TAnswer::Yes:
            return keep();
        case TAnswer::No:
            return true;
        case TAnswer::Cancel:
            break;
    }
    return false;
}
