#pragma once

#include <QString>
#include <functional>

class QWidget;

// The window caption of the editor and the caption of the default error report.
inline const QString AppTitle = QStringLiteral("Edytor skryptów do DARO");

// The answer to a question that can also call the command off.
enum class TAnswer { Yes, No, Cancel };

// The message boxes of the editor. The program shows real boxes; tests pass a fake that
// records every text and gives scripted answers.
class IPrompts {
public:
    virtual ~IPrompts() = default;

    // "Błąd", error icon, OK.
    virtual void Error(QWidget* owner, const QString& text) = 0;
    // "Pytanie", question icon, Yes and No; true on Yes.
    virtual bool Question(QWidget* owner, const QString& text) = 0;
    // "Pytanie", warning icon, Yes and No; true on Yes. For deletions.
    virtual bool WarningQuestion(QWidget* owner, const QString& text) = 0;
    // "Pytanie", warning icon, Yes and No, with No the default; true on Yes. For a
    // question whose Yes drops the user's work.
    virtual bool DiscardQuestion(QWidget* owner, const QString& text) = 0;
    // "Pytanie", question icon, "Tak", "Nie" and "Pokaż zmiany": asked before a file is
    // replaced. "Pokaż zmiany" leaves the answer to `showChanges`, the window of what would
    // change ("Zastąp" or "Anuluj"). True when the file is to be replaced.
    virtual bool ReplaceQuestion(QWidget* owner, const QString& text,
                                 const std::function<bool()>& showChanges) = 0;
    // "Pytanie", question icon, "Tak", "Nie" and "Anuluj". Asked before unsaved work would
    // be dropped; closing the box counts as "Anuluj".
    virtual TAnswer YesNoCancel(QWidget* owner, const QString& text) = 0;
    // The report of an error no command caught: the message under the application title,
    // error icon, OK.
    virtual void ErrorReport(QWidget* owner, const QString& message) = 0;
};

// The message of the default error report: a "." is added when the last character's code
// is above that of ".".
QString ReportText(const QString& message);

class TMessageBoxPrompts : public IPrompts {
public:
    void Error(QWidget* owner, const QString& text) override;
    bool Question(QWidget* owner, const QString& text) override;
    bool WarningQuestion(QWidget* owner, const QString& text) override;
    bool DiscardQuestion(QWidget* owner, const QString& text) override;
    bool ReplaceQuestion(QWidget* owner, const QString& text,
                         const std::function<bool()>& showChanges) override;
    TAnswer YesNoCancel(QWidget* owner, const QString& text) override;
    void ErrorReport(QWidget* owner, const QString& message) override;
};
