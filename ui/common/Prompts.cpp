#include "Prompts.h"

#include <QApplication>
#include <QMessageBox>

QString ReportText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
    return message;
}

namespace {

bool Ask(QWidget* owner, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QStringLiteral("Pytanie"), text, QMessageBox::Yes | QMessageBox::No,
                    owner);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace

void TMessageBoxPrompts::Error(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Błąd"), text, QMessageBox::Ok, owner);
    box.exec();
}

bool TMessageBoxPrompts::Question(QWidget* owner, const QString& text) {
    return Ask(owner, QMessageBox::Question, text);
}

bool TMessageBoxPrompts::WarningQuestion(QWidget* owner, const QString& text) {
    return Ask(owner, QMessageBox::Warning, text);
}

void TMessageBoxPrompts::ErrorReport(QWidget* owner, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    ReportText(message), QMessageBox::Ok, owner);
    box.exec();
}
