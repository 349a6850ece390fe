// Checks shared by the tests of the resizable dialogs: every text keeps its room, and the
// extra room of a larger dialog goes where it should.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <span>
#include <vector>

#include "ModalDriver.h"

// What a widget of a dialog gains when the dialog is made larger.
struct Growth {
    const char* widget;
    int width;
    int height;
};

// Every text of the dialog (labels, buttons, group titles, the text a combo box shows) has
// the room it asks for.
inline void ExpectTextsFit(const QWidget& dialog) {
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisible() ||
            !(qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
              qobject_cast<const QGroupBox*>(w) || qobject_cast<const QComboBox*>(w)))
            continue;
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();
    }
}

// The shown dialog opens at its smallest size, can be maximised, and made `more` larger,
// each widget of `rows` gains what its row says, within the few pixels a layout rounds.
inline void ExpectGrowth(QWidget& dialog, QSize more, std::span<const Growth> rows) {
    const QSize designed = dialog.size();
    EXPECT_EQ(dialog.minimumSize(), designed);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    ExpectTextsFit(dialog);
    std::vector<QSize> before;
    for (const Growth& row : rows) before.push_back(Child<QWidget>(dialog, row.widget)->size());

    // The window system answers a resize in its own time; the layout follows at once.
    dialog.resize(designed + more);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.size() == designed + more; }, 2000))
        << "the dialog stays " << dialog.width() << "x" << dialog.height();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QSize after = Child<QWidget>(dialog, rows[i].widget)->size();
        EXPECT_NEAR(after.width() - before[i].width(), rows[i].width, 3) << rows[i].widget;
        EXPECT_NEAR(after.height() - before[i].height(), rows[i].height, 3) << rows[i].widget;
    }
    ExpectTextsFit(dialog);
}
