// GoogleTest entry for widget tests: one QApplication for the whole run, headless.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <clocale>

#include "Application.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                   : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ConfigureApplication();
    // One known locale for the run, whatever the machine's: widgets show and read numbers in
    // Qt's default locale, so a test types what that locale reads. QApplication has just
    // taken the environment's C locale as well; its numbers go back to "C" alike. The test
    // of the user's locale sets a Polish one itself (PolishUser).
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
