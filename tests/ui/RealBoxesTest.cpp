// The program's own message boxes and save dialog, where a fake would hide what the user
// sees: exact captions, icons and buttons, and the question about replacing the file that
// will really be written.
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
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
        EXPECT_EQ(OknoFixture::Entries(folder), before);
    }
}

}  // namespace
