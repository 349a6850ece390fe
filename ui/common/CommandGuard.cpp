/*
 * Turns an exception that leaves a command into one modal report, so that the calling event
 * handler returns normally.
 */
#include "CommandGuard.h"

#include "Errors.h"
#include "Prompts.h"
#include "Texts.h"

QString ErrorMessage(const std::exception& error) {
    if (const auto* open = dynamic_cast<const EFOpenError*>(&error))
        return QStringLiteral("Cannot open file ") + PathText(open->FileName());
    if (const auto* e = dynamic_cast<const EError*>(&error)) {
        const QString message = ToQ(e->what());
        // The message is filled in last, so a "%1" inside it stays as it is; a line of 0 adds no
        // prefix.
        return e->Line() > 0 ? QStringLiteral("Wiersz %1: %2").arg(e->Line()).arg(message) : message;
    }
    return QString::fromLocal8Bit(error.what());
}

void RunGuarded(QWidget* owner, IPrompts& prompts, const std::function<void()>& command,
                const std::function<void()>& after) {
    try {
        command();
    } catch (const std::exception& e) {
        prompts.ErrorReport(owner, ErrorMessage(e));
    } catch (...) {
        prompts.ErrorReport(owner, QStringLiteral("Nieznany błąd"));
    }
    // Outside the try: what `after` throws reaches the caller.
    if (after) after();
}
