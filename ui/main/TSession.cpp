#include "TSession.h"

#include "CommandGuard.h"
#include "Prompts.h"

TSession::TSession(IPrompts& prompts, QWidget* owner) : prompts_(prompts), owner_(owner) {
    connect(&stack_, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit ChangedStateChanged(!clean); });
    connect(&stack_, &QUndoStack::indexChanged, this, &TSession::Changed);
}

void TSession::StartAfresh() {
    stack_.clear();
    stack_.setClean();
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
