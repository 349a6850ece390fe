// The editor's CPU use while idle: the main window with its dialogs, shown, left alone in
// its event loop for a while; prints the CPU time the process used meanwhile.
#include <sys/resource.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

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
    const int seconds = std::max(1, argc > 1 ? std::atoi(argv[1]) : 10);
    TempFolder folder;
    SetCurrentDir(folder.Path());
    TMessageBoxPrompts prompts;
    TFileDialogChoosers files;
    TOkno okno(prompts, files);
    {
        TForms forms(okno, prompts);
        okno.show();
        // Let the window settle before the idle time is counted. Counted a second at a
        // time too: work left over from the start (on a busy machine it can spill past the
        // settling) shows as a few busy seconds, a steady cost as every second alike.
        std::vector<double> perSecond;
        double start = 0, last = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const double now = CpuSeconds();
            perSecond.push_back(now - last);
            last = now;
            if (static_cast<int>(perSecond.size()) < seconds) return;
            tick.stop();
            std::sort(perSecond.begin(), perSecond.end());
            std::printf("idle for %d s: %.3f s of CPU (%.2f %%); a second: median %.1f ms, most %.1f ms\n",
                        seconds, now - start, 100.0 * (now - start) / seconds,
                        1000 * perSecond[perSecond.size() / 2], 1000 * perSecond.back());
            app.quit();
        });
        QTimer::singleShot(500, [&] {
            start = last = CpuSeconds();
            tick.start(1000);
        });
        QApplication::exec();
    }
    okno.Dialogs = {};
    return 0;
}
