// The camera dialog: numbers in the user's own format, storing on OK only, and OK refused
// while a field does not convert, with the dialog left open and nothing stored.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "FakePrompts.h"
#include "ModalDriver.h"
#include "QtPrinters.h"
#include "TfrCamera.h"

// Drives the real camera dialog through key presses and clicks and compares the TCamera it was
// given with the expected numbers. Each test goes through Edit, which runs EditCamera on the
// fixture's own camera and hands the open dialog to a callback that types and then closes it. What
// was stored is read from camera afterwards, and refusals are read from the fake prompts. PrintTo
// lets GoogleTest show a mismatched camera as numbers.
void PrintTo(const TCamera& c, std::ostream* os) {
    *os << '{' << c.X1 << ", " << c.Y1 << ", " << c.Z1 << ", " << c.X2 << ", " << c.Y2 << ", "
        << c.Z2 << ", " << c.Room << '}';
}

namespace {

class CameraDialog : public ::testing::Test {
protected:
    // The member saved is built before this body runs, so it holds the earlier default locale.
    // That default is process-wide, so the destructor must put it back or later tests would
    // inherit this one.
    CameraDialog() { QLocale::setDefault(QLocale::c()); }
    ~CameraDialog() override { QLocale::setDefault(saved); }

    QLocale saved;
    FakePrompts prompts;
    // Takes a reference to prompts, so it has to be declared after it. The same dialog serves
    // every Edit of a test, which lets leftovers from one run show in the next.
    TfrCamera dialog{prompts};
    TCamera camera{1, 2, 3, 4, 5, 6, 7};

    QLineEdit* Field(const char* name) { return dialog.findChild<QLineEdit*>(name); }
    void Click(const char* name) {
        QTest::mouseClick(dialog.findChild<QToolButton*>(name), Qt::LeftButton);
    }
    // The old text is deleted first, so an empty text leaves the field empty and other text
    // replaces what was there.
    void Type(const char* name, const QString& text) {
        QLineEdit* e = Field(name);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }
    std::vector<QString> Errors() const { return prompts.Texts(FakePrompts::Kind::Error); }
    // Runs EditCamera; `act` works on the open dialog and should close it.
    void Edit(const std::function<void()>& act) {
        DriveModal(
            [&](QDialog& shown) {
                // A failed assertion here leaves only this lambda, so act is skipped when the
                // shown dialog is not the fixture's.
                ASSERT_EQ(&shown, &dialog);
                act();
            },
            [&] { dialog.EditCamera(camera); });
    }
};

TEST_F(CameraDialog, WholeNumbersShowWithoutASeparatorAndFractionsWithTheUsersOwn) {
    // The dialog already exists at this point, so the expected "0,5" also shows that the locale is
    // taken up when the camera is shown, not at construction.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    camera = {12, -3, 0, 0.5, -1.25, 100000, 65535};
    Edit([&] {
        EXPECT_EQ(Field("edX1")->text(), "12");
        EXPECT_EQ(Field("edY1")->text(), "-3");
        EXPECT_EQ(Field("edZ1")->text(), "0");
        EXPECT_EQ(Field("edX2")->text(), "0,5");
        EXPECT_EQ(Field("edY2")->text(), "-1,25");
        EXPECT_EQ(Field("edZ2")->text(), "100000");
        EXPECT_EQ(Field("edRoom")->text(), "65535");
        Click("SpeedButton1");
    });
    EXPECT_EQ(camera, (TCamera{12, -3, 0, 0.5, -1.25, 100000, 65535})) << "read back as shown";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CameraDialog, OkStoresEveryField) {
    Edit([&] {
        // All seven values differ from each other and from the starting 1 to 7, so a swapped or
        // forgotten field shows up.
        Type("edX1", "10.5");
        Type("edY1", "-20");
        Type("edZ1", "30");
        Type("edX2", "40");
        Type("edY2", "0.25");
        Type("edZ2", "60");
        Type("edRoom", "70");
        Click("SpeedButton1");
    });
    EXPECT_EQ(camera, (TCamera{10.5, -20, 30, 40, 0.25, 60, 70}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CameraDialog, AnulujAndClosingLeaveTheCameraUnchanged) {
    Edit([&] {
        Type("edX1", "99");
        Type("edRoom", "99");
        Click("SpeedButton2");
    });
    EXPECT_EQ(camera, (TCamera{1, 2, 3, 4, 5, 6, 7}));
    Edit([&] {
        EXPECT_EQ(Field("edX1")->text(), "1") << "nothing typed before survives";
        Type("edZ2", "99");
        dialog.close();
    });
    EXPECT_EQ(camera, (TCamera{1, 2, 3, 4, 5, 6, 7}));
    Edit([&] {
        Type("edY1", "99");
        dialog.findChild<QToolButton*>("SpeedButton2")->setFocus();
        QTest::keyClick(&dialog, Qt::Key_Return);  // Enter presses the focused button
    });
    EXPECT_EQ(camera, (TCamera{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(CameraDialog, ABadFieldRefusesOkKeepsTheEntriesAndStoresNothing) {
    Edit([&] {
        Type("edX1", "11");
        Type("edY1", "12");
        // The fixture's C locale has a dot as its decimal separator, so this does not convert.
        // Good new values stand before and after it, so a partial store in either order would
        // change the camera.
        Type("edZ1", "1,5");  // not the user's separator
        Type("edRoom", "13");
        QTest::keyClick(Field("edRoom"), Qt::Key_Return);  // Enter is OK
        EXPECT_EQ(Errors(), std::vector<QString>{"Błąd w danych !"});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(Field("edX1")->text(), "11");
        EXPECT_EQ(Field("edZ1")->text(), "1,5");
        EXPECT_EQ(Field("edRoom")->text(), "13");
        EXPECT_EQ(dialog.focusWidget(), Field("edZ1")) << "the failing field is pointed out";
        EXPECT_EQ(Field("edZ1")->selectedText(), "1,5");
        EXPECT_EQ(camera, (TCamera{1, 2, 3, 4, 5, 6, 7}));
        QTest::keyClick(Field("edZ1"), Qt::Key_Escape);
    });
    EXPECT_EQ(camera, (TCamera{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(CameraDialog, AfterTheRefusalACorrectedFieldLetsOkStoreAll) {
    Edit([&] {
        Type("edX1", "11");
        Type("edZ2", "16");
        Type("edRoom", "");
        Click("SpeedButton1");
        ASSERT_TRUE(dialog.isVisible());
        Type("edRoom", "17");
        Click("SpeedButton1");
    });
    EXPECT_EQ(camera, (TCamera{11, 2, 3, 4, 5, 16, 17}));
    EXPECT_EQ(Errors(), std::vector<QString>{"Błąd w danych !"});
}

TEST_F(CameraDialog, TheRoomKeepsItsLow16Bits) {
    // 65536 is 0x10000, whose low 16 bits are 0. In the second run -1 has all bits set, which
    // leaves 65535. Both are stored, not refused; a refusal would leave the old room.
    Edit([&] {
        Type("edRoom", "65536");
        Click("SpeedButton1");
    });
    EXPECT_EQ(camera.Room, 0);
    Edit([&] {
        Type("edRoom", "-1");
        Click("SpeedButton1");
    });
    EXPECT_EQ(camera.Room, 65535);
}

}  // namespace
