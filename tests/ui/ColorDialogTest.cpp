// The colour dialog: filling, storing on OK only, the swatch, and out-of-range or empty
// fields brought into 0 to 255.
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>
#include <functional>

#include "ModalDriver.h"
#include "QtPrinters.h"
#include "TSpinEdit.h"
#include "TfrLayer.h"

// Drives the real colour dialog with keys and clicks and checks both the layer it stores and the
// swatch it shows meanwhile. Edit runs EditLayer on the fixture's layer and calls the test's
// callback on the open dialog; the callback ends by closing it, and the stored result is read from
// layer after that. PrintTo casts the fields to int so that a failed comparison prints numbers,
// not characters.
void PrintTo(const TLayer1& l, std::ostream* os) {
    *os << '{' << int(l.Red) << ", " << int(l.Green) << ", " << int(l.Blue) << ", " << int(l.Speed)
        << '}';
}

namespace {

class ColorDialog : public ::testing::Test {
protected:
    TfrLayer dialog;
    TLayer1 layer{10, 20, 30, 40};

    TSpinEdit* Field(const char* name) { return dialog.findChild<TSpinEdit*>(name); }
    void Click(const char* name) {
        QTest::mouseClick(dialog.findChild<QToolButton*>(name), Qt::LeftButton);
    }
    // Typing over the selection replaces it, but an empty text sends no keys, so that case needs
    // Backspace to clear the field.
    void Type(const char* name, const QString& text) {
        TSpinEdit* e = Field(name);
        e->selectAll();
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            QTest::keyClicks(e, text);
    }
    // Runs EditLayer; `act` works on the open dialog and should close it.
    void Edit(const std::function<void()>& act) {
        DriveModal(
            [&](QDialog& shown) {
                ASSERT_EQ(&shown, &dialog);
                act();
            },
            [&] { dialog.EditLayer(layer); });
    }
};

TEST_F(ColorDialog, ShowsTheLayerAndStoresTheFieldsOnOk) {
    Edit([&] {
        EXPECT_EQ(Field("edR")->text(), "10");
        EXPECT_EQ(Field("edG")->text(), "20");
        EXPECT_EQ(Field("edB")->text(), "30");
        EXPECT_EQ(Field("edSpeed")->text(), "40");
        // Four different values, none equal to the one it replaces, so a field stored in the wrong
        // place is noticed.
        Type("edR", "1");
        Type("edG", "2");
        Type("edB", "3");
        Type("edSpeed", "4");
        Click("SpeedButton1");
    });
    EXPECT_EQ(layer, (TLayer1{1, 2, 3, 4}));
}

TEST_F(ColorDialog, AnulujAndClosingLeaveTheLayerUnchanged) {
    Edit([&] {
        Type("edR", "99");
        Type("edSpeed", "99");
        Click("SpeedButton2");
    });
    EXPECT_EQ(layer, (TLayer1{10, 20, 30, 40}));

    Edit([&] {
        Type("edG", "99");
        dialog.close();
    });
    EXPECT_EQ(layer, (TLayer1{10, 20, 30, 40}));

    // The third run on the same dialog, after one left by the button and one by closing. The
    // fields must be filled from the layer again.
    Edit([&] {
        EXPECT_EQ(Field("edR")->text(), "10") << "nothing typed before survives";
        Type("edB", "99");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(layer, (TLayer1{10, 20, 30, 40}));
}

TEST_F(ColorDialog, TheSwatchShowsTheStoredColour) {
    layer = {255, 0, 0, 7};
    Edit([&] {
        EXPECT_EQ(dialog.SwatchColor(), QColor(255, 0, 0));
        Click("SpeedButton2");
    });
    // A second colour on the same dialog shows that the swatch is set anew on each run and does
    // not keep the red.
    layer = {0, 0, 255, 7};
    Edit([&] {
        EXPECT_EQ(dialog.SwatchColor(), QColor(0, 0, 255));
        Click("SpeedButton2");
    });
}

TEST_F(ColorDialog, TheSwatchFollowsEveryKeystrokeAndArrowButNotTheSpeed) {
    layer = {0, 0, 0, 7};
    Edit([&] {
        Type("edR", "2");
        EXPECT_EQ(dialog.SwatchColor(), QColor(2, 0, 0));
        // Sent without selecting first, so the zeros are added to the "2" and the field reads 200.
        QTest::keyClicks(Field("edR"), "00");
        EXPECT_EQ(dialog.SwatchColor(), QColor(200, 0, 0));
        QTest::keyClick(Field("edG"), Qt::Key_Up);
        EXPECT_EQ(dialog.SwatchColor(), QColor(200, 1, 0));
        // The swatch takes 300 as 255, the top of the range, before OK is pressed.
        Type("edB", "300");
        EXPECT_EQ(dialog.SwatchColor(), QColor(200, 1, 255));
        Type("edSpeed", "99");
        QTest::keyClick(Field("edSpeed"), Qt::Key_Up);
        EXPECT_EQ(dialog.SwatchColor(), QColor(200, 1, 255));
        Click("SpeedButton2");
    });
}

TEST_F(ColorDialog, OutOfRangeStoresTheMaximumAndAnEmptyFieldStoresZero) {
    Edit([&] {
        Type("edR", "300");
        EXPECT_EQ(Field("edR")->text(), "300") << "the keystrokes are not refused";
        Type("edG", "");
        EXPECT_EQ(Field("edG")->text(), "");
        // Red 300 counts as 255 and the empty green as 0, while the texts stay as typed; blue
        // keeps its 30.
        EXPECT_EQ(dialog.SwatchColor(), QColor(255, 0, 30));
        Click("SpeedButton1");
    });
    EXPECT_EQ(layer, (TLayer1{255, 0, 30, 40}));
}

TEST_F(ColorDialog, ATextThatIsNotAnIntegerStoresZero) {
    Edit([&] {
        // The whole text has to be an integer: "1-2" gives 0, not its leading 1, and a lone minus
        // gives 0 as well. The dialog still accepts OK, and the untouched green and blue keep 20
        // and 30.
        Type("edR", "1-2");
        Type("edSpeed", "-");
        QTest::keyClick(Field("edSpeed"), Qt::Key_Return);  // Enter is OK
    });
    EXPECT_EQ(layer, (TLayer1{0, 20, 30, 0}));
}

}  // namespace
