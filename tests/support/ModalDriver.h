#pragma once

// Drives modal dialogs from tests as a user would, without a test ever hanging on one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

// `act` runs on the dialog from the event loop of its modal showing, which `open` starts;
// returns what `open` returns. A dialog that `act` left open is closed, as a failure, and
// so is any dialog left visible when none became modal, so that a broken test never hangs.
template <typename Open>
auto DriveModal(const std::function<void(QDialog&)>& act, Open&& open) {
    QTimer::singleShot(0, [act] {
        QDialog* dialog = nullptr;
        for (int i = 0; i < 200 && !dialog; ++i) {
            dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) QTest::qWait(10);
        }
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog was shown";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
            return;
        }
        act(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog->reject();
        }
    });
    return std::forward<Open>(open)();
}

// The child widget of that name and kind; fails the test when there is none.
template <typename T>
T* Child(QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Replaces the edit's text by typing it.
inline void Retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // Qt Test types only ASCII keys; other letters arrive as an input method puts them.
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
}
