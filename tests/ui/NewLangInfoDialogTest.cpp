// The new language dialog and the about dialog.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include "FakePrompts.h"
#include "ModalDriver.h"
#include "Records.h"
#include "TfrInfo.h"
#include "TfrNewLang.h"

namespace {

QLineEdit* Edit(QDialog& d, const char* name) {
    return Child<QLineEdit>(d, name);
}
void Click(QDialog& d, const char* name) {
    QTest::mouseClick(Child<QToolButton>(d, name), Qt::LeftButton);
}

// One dialog object serves every use within a test, so texts typed in one use are still there in
// the next. The tests act inside the dialog's event loop through DriveModal and then look at the
// record and at the boxes the fake has noted.
class NewLangDialog : public ::testing::Test {
protected:
    // No test types 9 or "old.txt", so finding them afterwards proves that the record was not
    // written.
    NewLangDialog() : dialog(prompts) {
        language.FileName = "old.txt";
        language.Number = 9;
    }

    static void Type(QDialog& d, const char* name, const QString& text) {
        Retype(Edit(d, name), text);
    }
    // Types both fields and presses OK.
    bool Ask(const QString& number, const QString& file) {
        // The first function runs while the second is blocked in the modal dialog, and the result
        // is that of AskLanguage. It presses OK just once, so it suits only entries that are
        // accepted.
        return DriveModal(
            [&](QDialog& d) {
                Type(d, "edNr", number);
                Type(d, "edFile", file);
                Click(d, "SpeedButton1");
            },
            [&] { return dialog.AskLanguage(language); });
    }

    // Declared before the dialog, because members are built in this order and the dialog's
    // constructor is given the prompts.
    FakePrompts prompts;
    TfrNewLang dialog;
    TLanguage language;
};

TEST_F(NewLangDialog, StartsEmptyWithItsCaptionAndLabels) {
    DriveModal(
        [](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Nowy język"));
            // Empty although the record holds 9 and "old.txt": the dialog does not show the values
            // it is about to replace.
            EXPECT_EQ(Edit(d, "edNr")->text(), "");
            EXPECT_EQ(Edit(d, "edFile")->text(), "");
            EXPECT_EQ(Child<QLabel>(d, "Label1")->text(), "Numer :");
            EXPECT_EQ(Child<QLabel>(d, "Label2")->text(), "Plik :");
            EXPECT_EQ(Child<QLabel>(d, "Label1")->buddy(), Edit(d, "edNr"));
            EXPECT_EQ(Child<QLabel>(d, "Label2")->buddy(), Edit(d, "edFile"));
            Click(d, "SpeedButton2");
        },
        [&] { return dialog.AskLanguage(language); });
}

TEST_F(NewLangDialog, OkStoresTheNumberAndTheFileName) {
    EXPECT_TRUE(Ask("5", "a.txt"));
    EXPECT_EQ(language.Number, 5);
    EXPECT_EQ(language.FileName, "a.txt");
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(NewLangDialog, TheFileNameIsStoredAsCodePage1250) {
    EXPECT_TRUE(Ask("1", QStringLiteral("polski_łódź.txt")));
    // The d is written as \x64 because a hex escape takes in every hex digit that follows: "\xF3d"
    // would be read as one number too big for a char.
    EXPECT_EQ(language.FileName, "polski_\xB3\xF3\x64\x9F.txt");
}

// Only the number is checked; an empty number is refused, as the refusal tests show.
TEST_F(NewLangDialog, AnEmptyFileNameIsAccepted) {
    EXPECT_TRUE(Ask("3", ""));
    EXPECT_EQ(language.Number, 3);
    EXPECT_EQ(language.FileName, "");
}

// The number keeps its low eight bits, with no range check.
struct Stored {
    // Typed into the number field as it stands.
    const char* typed;
    // What the record must hold afterwards, the typed value modulo 256.
    int number;
};
// The base is already a test class, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class NewLangNumber : public NewLangDialog, public ::testing::WithParamInterface<Stored> {};

TEST_P(NewLangNumber, KeepsTheLowEightBits) {
    EXPECT_TRUE(Ask(GetParam().typed, "x.txt"));
    EXPECT_EQ(language.Number, GetParam().number);
    EXPECT_TRUE(prompts.shown.empty());
}

// 300 is 256 + 44 and leaves 44, -1 has all low bits set and gives 255, and 256 leaves 0. The
// values 255 and 0 are the ends of the range and stay as they are.
INSTANTIATE_TEST_SUITE_P(Numbers, NewLangNumber,
                         ::testing::Values(Stored{"300", 44}, Stored{"-1", 255}, Stored{"256", 0},
                                           Stored{"255", 255}, Stored{"0", 0}));

// A number that does not convert is refused: the error box, the dialog stays open with the
// user's entries, and a good number then accepts.
class NewLangRefusal : public NewLangDialog, public ::testing::WithParamInterface<const char*> {};

TEST_P(NewLangRefusal, KeepsTheDialogOpenUntilTheNumberIsAnInteger) {
    const QString bad = QString::fromUtf8(GetParam());
    const bool accepted = DriveModal(
        [&](QDialog& d) {
            Type(d, "edNr", bad);
            Type(d, "edFile", "a.txt");
            Click(d, "SpeedButton1");
            // Checked from inside the dialog, right after the click, since the box must come while
            // the dialog is still open.
            EXPECT_EQ(prompts.Texts(FakePrompts::Kind::Error),
                      std::vector<QString>{QStringLiteral("Nieprawidłowy numer !")});
            EXPECT_TRUE(d.isVisible());
            EXPECT_FALSE(dialog.Accepted);
            EXPECT_EQ(Edit(d, "edNr")->text(), bad);
            EXPECT_EQ(Edit(d, "edFile")->text(), "a.txt");
            // Only the number is typed again, so the file name stored at the end is the one kept
            // from the refused try.
            Type(d, "edNr", "7");
            Click(d, "SpeedButton1");
        },
        [&] { return dialog.AskLanguage(language); });
    EXPECT_TRUE(accepted);
    // One box in all: the second OK raised none.
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(language.Number, 7);
    EXPECT_EQ(language.FileName, "a.txt");
}

// Letters, nothing, a fraction, and digits with a letter after them. The last must be refused as a
// whole and not read as 5.
INSTANTIATE_TEST_SUITE_P(Texts, NewLangRefusal, ::testing::Values("abc", "", "1.5", "5a"));

TEST_F(NewLangDialog, AnulujAfterARefusedOkLeavesTheRecordUnwritten) {
    const bool accepted = DriveModal(
        [&](QDialog& d) {
            Type(d, "edNr", "abc");
            Type(d, "edFile", "new.txt");
            Click(d, "SpeedButton1");
            // A failed assertion leaves only this function, so the checks below still run.
            ASSERT_TRUE(d.isVisible());
            Click(d, "SpeedButton2");
        },
        [&] { return dialog.AskLanguage(language); });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(language.Number, 9);
    EXPECT_EQ(language.FileName, "old.txt");
}

TEST_F(NewLangDialog, EscapeAndTheCloseButtonCountAsAnuluj) {
    // Both ways are tried on the same dialog and record, so the second round also shows that the
    // dialog opens again after Escape.
    for (const bool escape : {true, false}) {
        const bool accepted = DriveModal(
            [&](QDialog& d) {
                // A number that OK would accept, so only the way of closing keeps it out of the
                // record.
                Type(d, "edNr", "12");
                if (escape)
                    QTest::keyClick(Edit(d, "edNr"), Qt::Key_Escape);
                else
                    d.close();
            },
            [&] { return dialog.AskLanguage(language); });
        EXPECT_FALSE(accepted);
        EXPECT_EQ(language.Number, 9);
        EXPECT_EQ(language.FileName, "old.txt");
    }
}

TEST_F(NewLangDialog, EnterIsOkWithTheSameCheck) {
    const bool accepted = DriveModal(
        [&](QDialog& d) {
            Type(d, "edNr", "x");
            // Enter is tried in both fields: here with a bad number, which must bring the box and
            // keep the dialog open, and below in the file field with good entries.
            QTest::keyClick(Edit(d, "edNr"), Qt::Key_Return);
            EXPECT_EQ(prompts.shown.size(), 1u);
            EXPECT_TRUE(d.isVisible());
            Type(d, "edNr", "12");
            Type(d, "edFile", "b.txt");
            QTest::keyClick(Edit(d, "edFile"), Qt::Key_Return);
        },
        [&] { return dialog.AskLanguage(language); });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(language.Number, 12);
}

TEST_F(NewLangDialog, TheEditsKeepTheirTextsBetweenUses) {
    // The rest relies on these two texts being left in the fields, so a failure here ends the
    // test.
    ASSERT_TRUE(Ask("5", "a.txt"));
    // A fresh record, so the texts seen in the next use can come only from the dialog's own
    // fields.
    TLanguage second;
    const bool accepted = DriveModal(
        [](QDialog& d) {
            EXPECT_EQ(Edit(d, "edNr")->text(), "5");
            EXPECT_EQ(Edit(d, "edFile")->text(), "a.txt");
            Type(d, "edNr", "abc");
            Type(d, "edFile", "cancelled.txt");
            Click(d, "SpeedButton2");
        },
        [&] { return dialog.AskLanguage(second); });
    EXPECT_FALSE(accepted);
    // A cancelled use keeps its texts too, and OK on them stores them.
    const bool third = DriveModal(
        [](QDialog& d) {
            EXPECT_EQ(Edit(d, "edNr")->text(), "abc");
            EXPECT_EQ(Edit(d, "edFile")->text(), "cancelled.txt");
            // "abc" was never checked, as that use was cancelled; it has to be replaced before OK
            // can accept, while the file name is left as found.
            Type(d, "edNr", "6");
            Click(d, "SpeedButton1");
        },
        [&] { return dialog.AskLanguage(second); });
    EXPECT_TRUE(third);
    EXPECT_EQ(second.Number, 6);
    EXPECT_EQ(second.FileName, "cancelled.txt");
}

// The about dialog.

TEST(InfoDialog, ShowsItsThreeLines) {
    TfrInfo info;
    DriveModal(
        [](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Informacje");
            auto* memo = Child<QPlainTextEdit>(d, "Memo1");
            EXPECT_TRUE(memo->isReadOnly());
            const QStringList lines = memo->toPlainText().split(u'\n');
            // Must stop here on a wrong count, because the lines are indexed below.
            ASSERT_EQ(lines.size(), 3);
            // 45 spaces and 45 dashes, 90 characters in all.
            const QString rule = QString(45, u' ') + QString(45, u'-');
            EXPECT_EQ(lines[0], rule);
            EXPECT_EQ(lines[2], rule);
            EXPECT_TRUE(lines[1].startsWith(u' '));
            // Trimmed, so the exact indent of the middle line is left open beyond the one space
            // checked above.
            EXPECT_EQ(lines[1].trimmed(), "Kwarcel v1.0");
            // Nothing is cut: the memo is wide enough for its longest line.
            const QFontMetrics fm(memo->font());
            EXPECT_GE(memo->viewport()->width(), fm.horizontalAdvance(rule));
            Click(d, "SpeedButton1");
        },
        [&] { info.ShowInfo(); });
}

TEST(InfoDialog, ClosesWithOkEnterEscapeAndTheCloseButton) {
    TfrInfo info;
    // The same object is shown four times, so each round also proves that it can be opened again
    // after the previous way of closing.
    for (int how = 0; how < 4; ++how) {
        DriveModal(
            [how](QDialog& d) {
                auto* ok = Child<QToolButton>(d, "SpeedButton1");
                EXPECT_EQ(ok->text(), "OK");
                if (how == 0) QTest::mouseClick(ok, Qt::LeftButton);
                // The keys go to the dialog itself and not to the button, so they must work
                // without the button having been pressed or focused.
                if (how == 1) QTest::keyClick(&d, Qt::Key_Return);
                if (how == 2) QTest::keyClick(&d, Qt::Key_Escape);
                if (how == 3) d.close();
                // Checked before the function returns, so the dialog has to be hidden by the
                // action itself. The number printed on failure tells which way of closing did not
                // work.
                EXPECT_FALSE(d.isVisible()) << how;
            },
            [&] { info.ShowInfo(); });
    }
}

}  // namespace
