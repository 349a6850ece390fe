#pragma once

// The main window, shown and active, in a folder of its own: opcje.dat is read and
// written there and nothing of a test ever reaches the source tree. Message boxes and
// file dialogs are answered by the fakes; everything else is real widgets and real input.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FakePrompts.h"
#include "FileSystem.h"
#include "ModalDriver.h"
#include "TForms.h"
#include "TGlobalsPage.h"
#include "TLanguagesPage.h"
#include "TLevelsPage.h"
#include "TOkno.h"
#include "TSession.h"
#include "TOpcje.h"
#include "TempDir.h"

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (const auto& s : l) *os << " \"" << s.toStdString() << '"';
    *os << " }";
}

// The lines joined as a script file has them, CR LF after each.
inline std::string CrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

class OknoFixture : public ::testing::Test {
public:
    using Kind = FakePrompts::Kind;

    TempDir dir;
    // The user's data folder, where recovery copies live; apart from `dir`.
    TempDir data;
    FakePrompts prompts;
    FakeFileChoosers files;
    std::unique_ptr<TOkno> w;
    // The program's own boxes and file dialogs, for tests that check what the fakes would hide.
    std::unique_ptr<IPrompts> realPrompts;
    std::unique_ptr<IFileChoosers> realFiles;
    // The dialog forms, only for tests that open them (CreateForms).
    std::unique_ptr<TForms> forms;

    void SetUp() override {
        EnterTempDir();
        Start();
    }

    void TearDown() override {
        // The forms are children of the window: they go first, as at program end.
        if (forms) {
            forms.reset();
            if (w) w->Dialogs = {};
        }
        if (w) {
            w->FormDestroy();
            w.reset();
        }
        SetCurrentDir(oldDir_);
        StartDir = oldStartDir_;
        qunsetenv("XDG_DATA_HOME");
        EXPECT_EQ(prompts.unexpectedQuestions, 0) << "a question nobody expected was asked";
        EXPECT_TRUE(prompts.answers.empty()) << "a scripted answer was never asked for";
        EXPECT_TRUE(files.openAnswers.empty() && files.saveAnswers.empty())
            << "a scripted file choice was never asked for";
    }

    void EnterTempDir() {
        oldDir_ = GetCurrentDir();
        oldStartDir_ = StartDir;
        SetCurrentDir(dir.Path().string());
        StartDir = dir.Path().string();
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.Path().string()));
        // The window's remembered size and page, apart for every test.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QString::fromStdString((data.Path() / "config").string()));
    }

    void Start() {
        w = std::make_unique<TOkno>(realPrompts ? *realPrompts : static_cast<IPrompts&>(prompts),
                                    realFiles ? *realFiles : static_cast<IFileChoosers&>(files));
        w->show();
        // On a real X server with no window manager the window has the keyboard only once
        // it is on the screen and asks for it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        // Reports deferred from start-up arrive with the first events.
        QCoreApplication::processEvents();
        w->OfferRecovery();
    }

    // The languages page's "Dodaj", with the dialog filled and closed by OK or "Anuluj".
    void AddLanguage(const QString& number, const QString& file, bool ok) {
        OnModal(
            [&](QDialog& d) {
                for (const auto& [name, text] : {std::pair{"edNr", number}, std::pair{"edFile", file}}) {
                    auto* edit = d.findChild<QLineEdit*>(QString::fromLatin1(name));
                    ASSERT_NE(edit, nullptr) << name;
                    edit->selectAll();
                    QTest::keyClick(edit, Qt::Key_Delete);
                    QTest::keyClicks(edit, text);
                }
                auto* button = d.findChild<QToolButton*>(ok ? "SpeedButton1" : "SpeedButton2");
                ASSERT_NE(button, nullptr);
                QTest::mouseClick(button, Qt::LeftButton);
            },
            [&] { Click("SpeedButton13"); });
    }

    // New, dropping the unsaved script when asked.
    void NewDroppingChanges() {
        prompts.choices.push_back(TAnswer::No);
        Key(Qt::Key_F4);
    }

    // The caption as the window system shows it, the "[*]" placeholder resolved.
    QString ShownTitle() const { return w->windowHandle()->title(); }

    // The dialog forms for the running window, as the program creates them at start.
    void CreateForms() { forms = std::make_unique<TForms>(*w, prompts); }

    // Runs `act` on the modal dialog that `open` shows, from inside the dialog's own event
    // loop. A dialog that `act` leaves open is closed as a failure, so a test never hangs.
    template <typename Open>
    void OnModal(const std::function<void(QDialog&)>& act, Open&& open) {
        DriveModal(act, std::forward<Open>(open));
    }

    // A control of the window by its designer name.
    template <typename T>
    T* Find(const char* name) const {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << "no control " << name;
        return c;
    }
    QLineEdit* Edit(const char* name) const { return Find<QLineEdit>(name); }
    QCheckBox* Box(const char* name) const { return Find<QCheckBox>(name); }
    QComboBox* Levels() const { return Find<QComboBox>("cbLevels"); }
    QPlainTextEdit* Memo() const { return Find<QPlainTextEdit>("mnText"); }

    // Brings a page of the window to the front by clicking its tab.
    void ShowPage(const QString& caption) {
        auto* bar = Find<QTabWidget>("PageControl1")->findChild<QTabBar*>();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == caption) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                ASSERT_EQ(bar->currentIndex(), i);
                return;
            }
        FAIL() << "no page " << caption.toStdString();
    }

    void Click(const char* buttonName) {
        auto* b = Find<QToolButton>(buttonName);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << buttonName << " cannot be clicked";
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Clicks the box where the user would, on its indicator.
    void Toggle(QCheckBox* box) {
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        const QRect r = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box);
        QTest::mouseClick(box, Qt::LeftButton, {}, r.center());
    }
    void SetTicked(QCheckBox* box, bool ticked) {
        if (box->isChecked() != ticked) Toggle(box);
        ASSERT_EQ(box->isChecked(), ticked);
    }

    // Empties the edit and types the text, one key per character. Letters beyond ASCII
    // (Polish ones) come with their own key code, as a keyboard sends them.
    void Type(QLineEdit* edit, const QString& text) {
        edit->clear();
        for (const QChar ch : text) {
            if (ch.unicode() < 0x80) {
                QTest::keyClick(edit, static_cast<char>(ch.unicode()));
            } else {
                QTest::sendKeyEvent(QTest::Click, edit, static_cast<Qt::Key>(ch.toUpper().unicode()),
                                    QString(ch), Qt::NoModifier);
            }
        }
    }

    // A fraction as the user types it: in the notation of the locale the run has set.
    static QString Typed(double value) { return QLocale().toString(value); }

    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Shortcuts reach the active window; a closed dialog hands activation back only on
        // a real window system.
        if (!w->isActiveWindow()) QApplication::setActiveWindow(w.get());
        QTest::keyClick(w.get(), static_cast<Qt::Key>(key), mods);
    }

    // Chooses an entry of the level combo box the way the user does: open the list and
    // click the entry.
    void ChooseLevel(int row) { ClickEntry(Levels(), row); }

    // Chooses an entry of any combo box of the window: open the list, click the entry.
    void ChooseIn(QComboBox* cb, int row) {
        ASSERT_TRUE(cb->isVisible() && cb->isEnabled()) << "the combo box cannot be used";
        ClickEntry(cb, row);
    }

    // Opens the combo box's list and clicks the entry.
    static void ClickEntry(QComboBox* cb, int row) {
        ASSERT_LT(row, cb->count());
        cb->showPopup();
        QAbstractItemView* view = cb->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        const QRect r = view->visualRect(view->model()->index(row, 0));
        QTest::mouseMove(view->viewport(), r.center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_FALSE(view->window()->isVisible()) << "the list did not close on the click";
    }

    // Types the text at the cursor, one key per character; a line feed is the Return key.
    // Letters beyond ASCII come with their own key code, as a keyboard sends them.
    static void TypeKeys(QWidget* target, const QString& text) {
        for (const QChar ch : text) {
            if (ch == u'\n')
                QTest::keyClick(target, Qt::Key_Return);
            else if (ch.unicode() < 0x80)
                QTest::keyClick(target, static_cast<char>(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, target, static_cast<Qt::Key>(ch.toUpper().unicode()),
                                    QString(ch), Qt::NoModifier);
        }
    }

    // F3 with the file chosen in the open dialog.
    void ReadFile(const std::string& path) {
        files.openAnswers.push_back(QString::fromStdString(path));
        Key(Qt::Key_F3);
    }
    void ReadText(const std::string& bytes, const char* name = "script.txt") {
        ReadFile(dir.Write(name, bytes));
    }

    // F2 with the name chosen in the save dialog.
    void SaveAs(const std::optional<QString>& name) {
        files.saveAnswers.push_back(name);
        Key(Qt::Key_F2);
    }

    QStringList MemoLinesShown() const { return Memo()->toPlainText().split(u'\n'); }

    QStringList ComboTexts(const QComboBox* cb) const {
        QStringList out;
        for (int i = 0; i < cb->count(); ++i) out << cb->itemText(i);
        return out;
    }

    // Every name in the folder, hidden ones (a temporary file left behind) included.
    static std::set<std::string> Entries(const std::filesystem::path& folder) {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.insert(e.path().filename().string());
        return names;
    }

    // Creates nested folders under `base` whose path has exactly `length` characters, for
    // paths longer than a short string holds.
    static std::filesystem::path DeepFolder(const std::filesystem::path& base, std::size_t length) {
        std::filesystem::path p = base;
        char letter = 'a';
        for (std::size_t size; (size = p.string().size()) < length; ++letter) {
            const std::size_t left = length - size;  // room for the separator and a name
            EXPECT_GE(left, 2u) << "the base leaves no room for one more folder";
            if (left < 2) break;
            p /= std::string(left > 101 ? 60 : left - 1, letter);
        }
        std::filesystem::create_directories(p);
        return p;
    }

    // The enabling rules: the level group follows CurrentLevel, "Usuń" the level count,
    // the language memo and buttons CurrentLanguage.
    void ExpectEnabling(bool levelGroup, bool deleteLevel, bool language = false) const {
        EXPECT_EQ(Find<QGroupBox>("gbLevel")->isEnabled(), levelGroup) << "gbLevel";
        EXPECT_EQ(Find<QToolButton>("spDel")->isEnabled(), deleteLevel) << "spDel";
        EXPECT_EQ(Find<QPlainTextEdit>("mnLang")->isEnabled(), language) << "mnLang";
        EXPECT_EQ(Find<QToolButton>("spSaveLang")->isEnabled(), language) << "spSaveLang";
        EXPECT_EQ(Find<QToolButton>("spDellang")->isEnabled(), language) << "spDellang";
    }

private:
    std::string oldDir_;
    std::string oldStartDir_;
};
