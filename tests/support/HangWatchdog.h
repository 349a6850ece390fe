#pragma once

// Ends a widget test that hangs, with its name and what it hangs on, long before the test
// runner's own limit would kill it without a word: a test waits on a window (a modal
// dialog or a message box nobody answers, a wait for a signal that never comes), so the
// windows open at that moment are what it was waiting for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QMetaObject>
#include <QWidget>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class THangWatchdog : public ::testing::EmptyTestEventListener {
public:
    explicit THangWatchdog(std::chrono::seconds limit) : limit_(limit) {
        thread_ = std::thread([this] { Watch(); });
    }
    ~THangWatchdog() override {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    THangWatchdog(const THangWatchdog&) = delete;
    THangWatchdog& operator=(const THangWatchdog&) = delete;

    void OnTestStart(const ::testing::TestInfo& info) override {
        std::lock_guard lock(mutex_);
        test_ = std::string(info.test_suite_name()) + "." + info.name();
        deadline_ = std::chrono::steady_clock::now() + limit_;
        armed_ = true;
        wake_.notify_all();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::lock_guard lock(mutex_);
        armed_ = false;
    }

    // The windows open now, as the user would see them; runs on the user-interface thread.
    static std::string OpenWindows() {
        std::string text;
        const auto describe = [](const QWidget* w) {
            std::string d = w->metaObject()->className();
            if (!w->objectName().isEmpty()) d += " " + w->objectName().toStdString();
            d += " \"" + w->windowTitle().toStdString() + "\"";
            if (const auto* box = qobject_cast<const QMessageBox*>(w))
                d += " saying \"" + box->text().toStdString() + "\"";
            return d;
        };
        if (const QWidget* modal = QApplication::activeModalWidget())
            text = "the modal window " + describe(modal);
        else
            text = "no modal window";
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != QApplication::activeModalWidget())
                text += "; open: " + describe(w);
        return text;
    }

private:
    void Watch() {
        std::unique_lock lock(mutex_);
        while (!quit_) {
            if (!armed_) {
                wake_.wait(lock);
                continue;
            }
            if (wake_.wait_until(lock, deadline_) != std::cv_status::timeout || !armed_) continue;
            const std::string test = test_;
            lock.unlock();
            Report(test);
        }
    }

    [[noreturn]] void Report(const std::string& test) {
        // A test that hangs waits in an event loop, which still runs what is posted to it.
        auto answer = std::make_shared<std::promise<std::string>>();
        auto future = answer->get_future();
        QMetaObject::invokeMethod(
            qApp, [answer] { answer->set_value(OpenWindows()); }, Qt::QueuedConnection);
        std::string waiting = "(the user-interface thread takes no events: busy, or blocked "
                              "outside an event loop)";
        if (future.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
            waiting = future.get();
        std::fprintf(stderr, "\n%s still runs after %lld s and is ended; it waits with %s\n",
                     test.c_str(), static_cast<long long>(limit_.count()), waiting.c_str());
        std::fflush(stderr);
        std::fflush(stdout);
        std::_Exit(1);
    }

    const std::chrono::seconds limit_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string test_;
    std::chrono::steady_clock::time_point deadline_;
    bool armed_ = false;
    bool quit_ = false;
};
