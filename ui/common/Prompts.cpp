/*
 * Shows the editor's questions and reports as modal message boxes and turns the button that closed
 * them into a bool or a TAnswer. The plain yes-or-no questions share one helper and differ in icon
 * and default button; the boxes with a third button are built on their own, since they also have
 * to fix what Escape means. Each call blocks until its box is closed.
 */
#include "Prompts.h"

#include <QMessageBox>
#include <QPushButton>
#include <utility>

QString ReportText(const QString& message) {
    // Compares character codes: "Nieznany błąd" gains a full stop, and so does a text ending in
    // "?" (63 against 46), while one ending in "." , "!" (33) or ")" (41) stays as it is. The
    // empty check must come first, as back() needs a character.
    if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
    return message;
}

namespace {

// The buttons speak the editor's language whatever the system's is.
void NameButtons(QMessageBox& box) {
    const std::pair<QMessageBox::StandardButton, const char*> names[] = {
        {QMessageBox::Yes, "Tak"}, {QMessageBox::No, "Nie"}, {QMessageBox::Cancel, "Anuluj"}};
    for (const auto& [button, name] : names)
        if (QAbstractButton* b = box.button(button)) b->setText(QString::fromUtf8(name));
}

bool Ask(QWidget* owner, QMessageBox::Icon icon, const QString& text,
         QMessageBox::StandardButton byDefault = QMessageBox::Yes) {
    QMessageBox box(icon, QStringLiteral("Pytanie"), text, QMessageBox::Yes | QMessageBox::No,
                    owner);
    NameButtons(box);
    box.setDefaultButton(byDefault);
    // Escape and the close button count as "Nie" here: Qt takes the only button with the No role
    // as the escape button.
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

bool TMessageBoxPrompts::DiscardQuestion(QWidget* owner, const QString& text) {
    return Ask(owner, QMessageBox::Warning, text, QMessageBox::No);
}

bool TMessageBoxPrompts::ReplaceQuestion(QWidget* owner, const QString& text,
                                         const std::function<bool()>& showChanges) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Pytanie"), text,
                    QMessageBox::Yes | QMessageBox::No, owner);
    NameButtons(box);
    QPushButton* show = box.addButton(QStringLiteral("Pokaż zmiany"), QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Yes);
    // Set explicitly, so that closing the box never replaces the file.
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    // The clicked button is compared by pointer, because exec() returns no StandardButton value
    // for a button added by its text.
    if (box.clickedButton() == show) return showChanges();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

TAnswer TMessageBoxPrompts::YesNoCancel(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Pytanie"), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
    NameButtons(box);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return TAnswer::Yes;
        case QMessageBox::No:
            return TAnswer::No;
        // Takes in Escape and the close button too, through the escape button set above.
        default:
            return TAnswer::Cancel;
    }
}

void TMessageBoxPrompts::ErrorReport(QWidget* owner, const QString& message) {
    QMessageBox box(QMessageBox::Critical, AppTitle,
                    ReportText(message), QMessageBox::Ok, owner);
    box.exec();
}
