#pragma once

#include <QString>
#include <deque>
#include <optional>
#include <vector>

#include "FileChoosers.h"
#include "Prompts.h"

// Records every message box the editor would show and answers questions from a script
// of answers. A question with no scripted answer is answered No and noted as unexpected.
class FakePrompts : public IPrompts {
public:
    enum class Kind { Error, Question, WarningQuestion, DiscardQuestion, ErrorReport, YesNoCancel };
    struct Shown {
        Kind kind;
        QString text;
    };

    std::vector<Shown> shown;
    std::deque<bool> answers;
    // Answers to the questions that can also call the command off.
    std::deque<TAnswer> choices;
    // Questions before a file is replaced answered "Pokaż zmiany", before `answers` are used.
    int showChanges = 0;
    int unexpectedQuestions = 0;

    void Error(QWidget*, const QString& text) override { shown.push_back({Kind::Error, text}); }
    bool Question(QWidget*, const QString& text) override {
        shown.push_back({Kind::Question, text});
        return Answer();
    }
    bool WarningQuestion(QWidget*, const QString& text) override {
        shown.push_back({Kind::WarningQuestion, text});
        return Answer();
    }
    bool DiscardQuestion(QWidget*, const QString& text) override {
        shown.push_back({Kind::DiscardQuestion, text});
        return Answer();
    }
    // Recorded as a question; "Pokaż zmiany" hands the answer to the real window of changes.
    bool ReplaceQuestion(QWidget*, const QString& text, const std::function<bool()>& show) override {
        shown.push_back({Kind::Question, text});
        if (showChanges > 0) {
            --showChanges;
            return show();
        }
        return Answer();
    }
    TAnswer YesNoCancel(QWidget*, const QString& text) override {
        shown.push_back({Kind::YesNoCancel, text});
        if (choices.empty()) {
            ++unexpectedQuestions;
            return TAnswer::Cancel;
        }
        const TAnswer a = choices.front();
        choices.pop_front();
        return a;
    }
    void ErrorReport(QWidget*, const QString& message) override {
        shown.push_back({Kind::ErrorReport, ReportText(message)});
    }

    // The texts shown, in order, of one kind.
    std::vector<QString> Texts(Kind kind) const {
        std::vector<QString> out;
        for (const auto& s : shown)
            if (s.kind == kind) out.push_back(s.text);
        return out;
    }
    void Clear() { shown.clear(); }

private:
    bool Answer() {
        if (answers.empty()) {
            ++unexpectedQuestions;
            return false;
        }
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
};

// Scripted answers for the open and save dialogs; records the initial folders asked with.
class FakeFileChoosers : public IFileChoosers {
public:
    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::vector<QString> openDirs;
    std::vector<QString> saveDirs;

    std::optional<QString> OpenFile(QWidget*, const QString& initialDir) override {
        openDirs.push_back(initialDir);
        return Next(openAnswers);
    }
    std::optional<QString> SaveFile(QWidget*, const QString& initialDir) override {
        saveDirs.push_back(initialDir);
        return Next(saveAnswers);
    }

private:
    static std::optional<QString> Next(std::deque<std::optional<QString>>& q) {
        if (q.empty()) return std::nullopt;
        auto a = q.front();
        q.pop_front();
        return a;
    }
};
