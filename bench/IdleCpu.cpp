// The editor's CPU use while idle: the main window with its dialogs, shown, left alone in
// its event loop for a while; prints the CPU time the process used meanwhile.
#include <sys/resource.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "FileChoosers.h"
#include "FileSystem.h"
#include "GenerateScript.h"
#include "Prompts.h"
#include "TForms.h"
#include "TOkno.h"

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    TempFolder folder;
    SetCurrentDir(folder.Path());
    TMessageBoxPrompts prompts;
    TFileDialogChoosers files;
    TOkno okno(prompts, files);
    {
        TForms forms(okno, prompts);
        okno.show();
        // Let the window settle before the idle time is counted.
        QTimer::singleShot(500, [&] {
            const double start = CpuSeconds();
            QTimer::singleShot(seconds * 1000, [&, start] {
                std::printf("idle for %d s: %.3f s of CPU (%.2f %%)\n", seconds,
                            CpuSeconds() - start, 100.0 * (CpuSeconds() - start) / seconds);
                app.quit();
            });
        });
        QApplication::exec();
    }
    okno.Dialogs = {};
    return 0;
}
