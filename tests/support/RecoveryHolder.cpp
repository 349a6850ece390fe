// Another editor, in a process of its own, for the recovery store's tests: it takes its
// place in the recovery folder, writes a copy there, prints the copy's path and then ends
// the way a crashed editor does, never releasing its lock.
//
//   recovery_holder FOLDER START_DIR NOTE wait   runs until it is killed
//   recovery_holder FOLDER START_DIR NOTE exit   ends at once, with no clean-up at all
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "TRecoveryStore.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 5 || (args[4] != QLatin1String("wait") && args[4] != QLatin1String("exit")))
        return 2;
    const std::string note = args[3].toStdString();
    TRecoveryStore store(args[1], args[2].toStdString(), [&] {
        return std::optional<TRecoveryCopy>(
            TRecoveryCopy{"[Title]\r\n[Options]\r\n[Language]\r\n[Level]\r\n", note});
    });
    store.WriteNow();
    if (!store.LastWriteOk()) return 1;
    std::puts(store.FileName().toUtf8().constData());
    std::fflush(stdout);
    // No destructor runs: the lock file stays, naming a process that is gone.
    if (args[4] == QLatin1String("exit")) std::_Exit(0);
    // A test that fails before it kills us closes our input, and we go with it.
    while (std::getchar() != EOF) {
    }
    std::_Exit(0);
}
