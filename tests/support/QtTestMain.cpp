// GoogleTest entry for widget tests: one QApplication for the whole run, headless.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <clocale>
#include <cstdio>

#include "Application.h"
#include "HangWatchdog.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                   : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ConfigureApplication();
    // One known locale for the run, whatever the machine's (the test command runs the suite
    // under C and under pl_PL.UTF-8): widgets show and read numbers in Qt's default locale,
    // so a test types what that locale reads. QApplication has just taken the environment's
    // C locale as well; its numbers go back to "C" alike. The test of the user's locale sets
    // a Polish one itself (PolishUser).
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    // Well inside CTest's limit for a test, so that a hang is told by name and with the
    // window it waits on. DARO_TEST_HANG_SECONDS sets another limit.
    const int hangSeconds = qEnvironmentVariableIsSet("DARO_TEST_HANG_SECONDS")
                                ? qEnvironmentVariableIntValue("DARO_TEST_HANG_SECONDS")
                                : 120;
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new THangWatchdog(std::chrono::seconds(hangSeconds)));
    const int failed = RUN_ALL_TESTS();
    // A filter that matches nothing (a test renamed, a run by hand of a scale) runs nothing,
    // which GoogleTest takes for a pass.
    if (!failed && !GTEST_FLAG_GET(list_tests) &&
        ::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "No test matches --gtest_filter=%s.\n",
                     GTEST_FLAG_GET(filter).c_str());
        return 1;
    }
    return failed;
}
