// The program's own message boxes and save dialog, where a fake would hide what the user
// sees: exact captions, icons and buttons, and the question about replacing the file that
// will really be written.
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#ifndef _WIN32
#include <dlfcn.h>
#endif
#include <type_traits>
#include <QPushButton>
#include <optional>

#include "OknoFixture.h"

namespace fs = std::filesystem;

namespace {

// Runs `act` on the message box that `open` shows and returns what `open` returns.
template <typename Open>
auto OnBox(const std::function<void(QMessageBox&)>& act, Open&& open) {
    return DriveModal(
        [&](QDialog& d) {
            auto* box = qobject_cast<QMessageBox*>(&d);
            ASSERT_NE(box, nullptr) << "not a message box: " << d.metaObject()->className();
            act(*box);
        },
        std::forward<Open>(open));
}

QStringList ButtonTexts(const QMessageBox& box) {
    QStringList texts;
    for (QAbstractButton* b : box.buttons()) texts << b->text();
    texts.sort();
    return texts;
}

void Press(QMessageBox& box, QMessageBox::StandardButton which) {
    QAbstractButton* b = box.button(which);
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
}

TEST(RealBoxes, CaptionsIconsAndButtonsAreExactlyTheEditors) {
    TMessageBoxPrompts prompts;
    OnBox(
        [](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Błąd"));
            EXPECT_EQ(box.icon(), QMessageBox::Critical);
            EXPECT_EQ(box.text(), QStringLiteral("Nieprawidłowy plik skryptu !"));
            Press(box, QMessageBox::Ok);
        },
        [&] { prompts.Error(nullptr, QStringLiteral("Nieprawidłowy plik skryptu !")); });
    const bool yes = OnBox(
        [](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Pytanie"));
            EXPECT_EQ(box.icon(), QMessageBox::Question);
            EXPECT_EQ(ButtonTexts(box), (QStringList{"Nie", "Tak"}));
            Press(box, QMessageBox::Yes);
        },
        [&] { return prompts.Question(nullptr, QStringLiteral("Jesteś pewien ?")); });
    EXPECT_TRUE(yes);
    const bool no = OnBox(
        [](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Pytanie"));
            EXPECT_EQ(box.icon(), QMessageBox::Warning);
            Press(box, QMessageBox::No);
        },
        [&] { return prompts.WarningQuestion(nullptr, QStringLiteral("Czy na pewno chcesz usunąć ?")); });
    EXPECT_FALSE(no);
    OnBox(
        [](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Edytor skryptów do DARO"));
            EXPECT_EQ(box.icon(), QMessageBox::Critical);
            EXPECT_EQ(box.text(), QStringLiteral("Cannot open file x."));
            Press(box, QMessageBox::Ok);
        },
        [&] { prompts.ErrorReport(nullptr, QStringLiteral("Cannot open file x")); });
}

TEST(RealBoxes, TheQuestionBeforeDroppingWorkAnswersEachWay) {
    TMessageBoxPrompts prompts;
    const std::pair<QMessageBox::StandardButton, TAnswer> ways[] = {
        {QMessageBox::Yes, TAnswer::Yes}, {QMessageBox::No, TAnswer::No}, {QMessageBox::Cancel, TAnswer::Cancel}};
    for (const auto& [button, answer] : ways) {
        const TAnswer got = OnBox(
            [button = button](QMessageBox& box) {
                EXPECT_EQ(box.windowTitle(), QStringLiteral("Pytanie"));
                EXPECT_EQ(box.icon(), QMessageBox::Question);
                EXPECT_EQ(ButtonTexts(box), (QStringList{"Anuluj", "Nie", "Tak"}));
                Press(box, button);
            },
            [&] { return prompts.YesNoCancel(nullptr, QStringLiteral("Zapisać zmiany w skrypcie ?")); });
        EXPECT_EQ(got, answer);
    }
    const TAnswer escaped = OnBox([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); },
                                  [&] { return prompts.YesNoCancel(nullptr, QStringLiteral("?")); });
    EXPECT_EQ(escaped, TAnswer::Cancel);
}

// Before a file is replaced: "Tak", "Nie", or "Pokaż zmiany", whose window gives the answer;
// "Nie" is the box's Escape, "Tak" its default.
TEST(RealBoxes, TheQuestionBeforeReplacingAFileCanShowTheChanges) {
    TMessageBoxPrompts prompts;
    int shown = 0;
    const auto ask = [&](const std::function<void(QMessageBox&)>& act, bool windowSays) {
        return OnBox(act, [&] {
            return prompts.ReplaceQuestion(nullptr, QStringLiteral("Plik \"x\" już istnieje.\nCzy zastąpić go ?"), [&] {
                ++shown;
                return windowSays;
            });
        });
    };
    const auto pressChanges = [](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Pytanie"));
        EXPECT_EQ(box.icon(), QMessageBox::Question);
        EXPECT_EQ(ButtonTexts(box), (QStringList{"Nie", "Pokaż zmiany", "Tak"}));
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Yes));
        for (QAbstractButton* b : box.buttons())
            if (b->text() == QStringLiteral("Pokaż zmiany")) QTest::mouseClick(b, Qt::LeftButton);
    };
    EXPECT_TRUE(ask(pressChanges, true));
    EXPECT_FALSE(ask(pressChanges, false));
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(ask([](QMessageBox& box) { Press(box, QMessageBox::Yes); }, false));
    EXPECT_FALSE(ask([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, true));
    EXPECT_EQ(shown, 2) << "the window only when asked for";
}

// No display name: window systems would add it to every caption.
TEST(RealBoxes, TheApplicationHasNoDisplayNameOfItsOwn) {
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_NE(QGuiApplication::applicationDisplayName(), QStringLiteral("Edytor skryptów do DARO"));
}

// The editor with Qt's own save dialog and real message boxes.
class RealSaveDialog : public OknoFixture {
public:
    void SetUp() override {
        EnterTempDir();
        realPrompts = std::make_unique<TMessageBoxPrompts>();
        realFiles = std::make_unique<TFileDialogChoosers>(QFileDialog::DontUseNativeDialog);
        Start();
    }

    // F2; types `name` into the save dialog and presses Enter; the question about replacing
    // a file, which must come and name `expected`, gets `answer`.
    void SaveTyping(const QString& folder, const QString& name, const QString& expected,
                    QMessageBox::StandardButton answer) {
        std::optional<TNextModal<QMessageBox>> question;
        OnModal(
            [&](QDialog& d) {
                auto* dialog = qobject_cast<QFileDialog*>(&d);
                ASSERT_NE(dialog, nullptr);
                dialog->setDirectory(folder);
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(edit, nullptr);
                QTest::keyClicks(edit, name);
                // The editor asks once the dialog has closed; the dialog asks nothing itself.
                question.emplace([&](QMessageBox& box) {
                    EXPECT_EQ(box.windowTitle(), QStringLiteral("Pytanie"));
                    EXPECT_TRUE(box.text().contains(expected)) << box.text().toStdString();
                    Press(box, answer);
                });
                QTest::keyClick(edit, Qt::Key_Return);
            },
            [&] { Key(Qt::Key_F2); });
    }
};

TEST_F(RealSaveDialog, AsksAboutTheCompletedNameAndNoKeepsTheOldFileWhole) {
    for (const fs::path& folder : {dir.Path(), dir.Path() / "wersja.2"}) {
        SCOPED_TRACE(folder.string());
        fs::create_directories(folder);
        const std::string old = (folder / "wynik.txt").string();
        std::ofstream(old, std::ios::binary) << "stare\r\n";
        const auto before = OknoFixture::Entries(folder);

        SaveTyping(QString::fromStdString(folder.string()), QStringLiteral("wynik"), QStringLiteral("wynik.txt"),
                   QMessageBox::No);
        EXPECT_EQ(TempDir::Read(old), "stare\r\n");
        EXPECT_EQ(OknoFixture::Entries(folder), before);
        EXPECT_TRUE(w->isVisible());

        SaveTyping(QString::fromStdString(folder.string()), QStringLiteral("wynik"), QStringLiteral("wynik.txt"),
                   QMessageBox::Yes);
        EXPECT_EQ(TempDir::Read(old).rfind(";**************************************\r\n", 0), 0u);
        auto after = before;
        after.insert("wynik.txt.bak");
        EXPECT_EQ(OknoFixture::Entries(folder), after);
    }
}

}  // namespace

// GTK is a Linux desktop's; Windows has its own dialog.
#ifndef _WIN32
namespace {

// GTK as Qt's GTK theme has loaded it into this process: the few calls that find the
// desktop's file dialog and answer it as the user's Enter would, taken at run time so that
// the tests need no GTK headers.
struct TGtk {
    struct GList {
        void* data;
        GList* next;
        GList* prev;
    };
    GList* (*listToplevels)();
    void (*freeList)(GList*);
    unsigned long (*fileChooserType)();
    int (*isA)(void*, unsigned long);
    int (*visible)(void*);
    void (*setCurrentName)(void*, const char*);
    void (*respond)(void*, int);

    static std::optional<TGtk> Loaded() {
        // Loaded by the theme's plugin, apart from the program's own names.
        void* lib = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (!lib) return std::nullopt;
        TGtk g;
        const auto take = [lib](auto& f, const char* name) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(lib, name));
            return f != nullptr;
        };
        if (take(g.listToplevels, "gtk_window_list_toplevels") && take(g.freeList, "g_list_free") &&
            take(g.fileChooserType, "gtk_file_chooser_get_type") && take(g.isA, "g_type_check_instance_is_a") &&
            take(g.visible, "gtk_widget_get_visible") && take(g.setCurrentName, "gtk_file_chooser_set_current_name") &&
            take(g.respond, "gtk_dialog_response"))
            return g;
        return std::nullopt;
    }

    // The file dialog on the screen; none while there is none.
    void* ShownFileDialog() const {
        void* found = nullptr;
        GList* all = listToplevels();
        for (GList* l = all; l && !found; l = l->next)
            if (isA(l->data, fileChooserType()) && visible(l->data)) found = l->data;
        freeList(all);
        return found;
    }
};

// The desktop's own save dialog, as Qt shows it on a GNOME desktop: a GTK window outside
// Qt, which completes a bare name only after it has closed, so that any question it asked
// itself would be about the name as typed. Runs where the GTK theme and an X display are
// set (the suite runs it once so, under Xvfb).
class GtkSaveDialog : public OknoFixture {
public:
    std::optional<TGtk> gtk;

    void SetUp() override {
        EnterTempDir();
        if (qgetenv("QT_QPA_PLATFORMTHEME") != "gtk3" || QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs QT_QPA_PLATFORMTHEME=gtk3 on an X display";
        realPrompts = std::make_unique<TMessageBoxPrompts>();
        realFiles = std::make_unique<TFileDialogChoosers>();
        Start();
        gtk = TGtk::Loaded();
        ASSERT_TRUE(gtk) << "the GTK theme did not load GTK";
    }

    // F2; the desktop's dialog gets `name` and is answered as Enter answers it; the question
    // that must come about `expected` gets `answer`.
    void SaveTyping(const QString& name, const QString& expected, QMessageBox::StandardButton answer) {
        bool answered = false;
        QTimer look;
        look.setInterval(10);
        // Enter is let pass until the dialog has looked into its folder, so it is given
        // again until the dialog takes it.
        QObject::connect(&look, &QTimer::timeout, [&] {
            void* dialog = gtk->ShownFileDialog();
            if (!dialog) {
                if (answered) look.stop();
                return;
            }
            if (!answered) gtk->setCurrentName(dialog, name.toUtf8().constData());
            answered = true;
            gtk->respond(dialog, -5);  // GTK_RESPONSE_OK, the answer of Enter and of "Zapisz"
        });
        look.start();
        std::optional<TNextModal<QMessageBox>> question;
        question.emplace([&](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Pytanie"));
            EXPECT_TRUE(box.text().contains(expected)) << box.text().toStdString();
            Press(box, answer);
        });
        Key(Qt::Key_F2);
        EXPECT_TRUE(answered) << "no file dialog of the desktop was shown";
    }
};

TEST_F(GtkSaveDialog, AsksAboutTheCompletedNameAndNoKeepsTheOldFileWhole) {
    const std::string old = dir.Write("wynik.txt", "stare\r\n");
    // The dialog opens in the folder the editor was started in, the test's.
    const QString bare = QStringLiteral("wynik");

    SaveTyping(bare, QStringLiteral("wynik.txt"), QMessageBox::No);
    EXPECT_EQ(TempDir::Read(old), "stare\r\n");
    EXPECT_FALSE(fs::exists(dir.File("wynik")));

    SaveTyping(bare, QStringLiteral("wynik.txt"), QMessageBox::Yes);
    EXPECT_EQ(TempDir::Read(old).rfind(";**************************************\r\n", 0), 0u);
}

}  // namespace
#endif
