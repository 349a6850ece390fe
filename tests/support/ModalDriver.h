#pragma once

// Drives modal dialogs from tests as a user would, without a test ever hanging on one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>

// The window as a failure names it: its class, designer name and caption.
inline std::string Describe(const QWidget& w) {
    std::string d = w.metaObject()->className();
    if (!w.objectName().isEmpty()) d += " " + w.objectName().toStdString();
    return d + " \"" + w.windowTitle().toStdString() + "\"";
}

// Closes a dialog that should have closed by now, as a failure that says what was awaited,
// so that its modal loop ends and the test fails instead of hanging. It is closed the way
// "Anuluj" closes it; one that refuses even that is hidden, which ends its loop as well.
// Returns whether it was still open.
inline bool CloseLeftOpen(QDialog& dialog, const std::string& awaited) {
    if (!dialog.isVisible()) return false;
    ADD_FAILURE() << Describe(dialog) << " is still open; awaited: " << awaited;
    dialog.reject();
    if (dialog.isVisible()) dialog.hide();
    return true;
}

// `act` runs on the dialog from the event loop of its modal showing, which `open` starts;
// returns what `open` returns. A dialog that `act` left open is closed, as a failure, and
// so is any dialog left visible when none became modal, so that a broken test never hangs.
// An `open` that returns without showing a dialog fails here, and its driver goes with it
// rather than act on a later test's dialog.
template <typename Open>
auto DriveModal(const std::function<void(QDialog&)>& act, Open&& open) {
    bool ran = false;
    QTimer driver;
    driver.setSingleShot(true);
    QObject::connect(&driver, &QTimer::timeout, [&act, &ran] {
        ran = true;
        QDialog* dialog = nullptr;
        for (int i = 0; i < 200 && !dialog; ++i) {
            dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) QTest::qWait(10);
        }
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog was shown";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w)) CloseLeftOpen(*d, "a modal dialog to drive");
            return;
        }
        act(*dialog);
        CloseLeftOpen(*dialog, "the driver's action closes it");
    });
    driver.start(0);
    const auto shown = qScopeGuard([&ran] {
        if (!ran) ADD_FAILURE() << "no dialog was shown: it returned before its driver ran";
    });
    return std::forward<Open>(open)();
}

// Drives the next modal window of kind T to come up, from whatever event loop runs then: for
// a box a command shows after the dialog before it has closed. It looks every few
// milliseconds and never waits inside an event loop, so it cannot hold up the one that has
// to end first. A window that `act` leaves open is closed as a failure; none shown by the
// time this goes out of scope is a failure too.
template <typename T>
class TNextModal {
public:
    explicit TNextModal(std::function<void(T&)> act) : act_(std::move(act)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }
    ~TNextModal() {
        if (!ran_) ADD_FAILURE() << "no " << T::staticMetaObject.className() << " was shown";
    }
    TNextModal(const TNextModal&) = delete;
    TNextModal& operator=(const TNextModal&) = delete;

private:
    void Look() {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!window) return;
        timer_.stop();
        ran_ = true;
        act_(*window);
        CloseLeftOpen(*window, "the driver's action closes it");
    }

    std::function<void(T&)> act_;
    QTimer timer_;
    bool ran_ = false;
};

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
