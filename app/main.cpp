#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

#include "Application.h"
#include "CommandLine.h"
#include "FileChoosers.h"
#include "Prompts.h"
#include "TForms.h"
#include "TOkno.h"

namespace {

// The answer to an option. On Windows UTF-8 with bare line feeds, as daro-script writes
// to a file or a pipe: a windowed program has no console of its own to write to.
void Print(std::FILE* to, const QString& text) {
#ifdef Q_OS_WIN
    _setmode(_fileno(to), _O_BINARY);
    const QByteArray bytes = text.toUtf8();
#else
    const QByteArray bytes = text.toLocal8Bit();
#endif
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), to);
}

}  // namespace

int main(int argc, char** argv) {
    // Options are answered before any window or display is needed.
    QStringList raw;
    for (int i = 1; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
    const TCommandLine line = ParseCommandLine(raw);
    switch (line.action) {
        case TCommandLine::Action::Help:
            Print(stdout, UsageText());
            return 0;
        case TCommandLine::Action::Version:
            Print(stdout, VersionText());
            return 0;
        case TCommandLine::Action::Usage:
            Print(stderr, QStringLiteral("daro-editor: %1\n").arg(line.error) + UsageText());
            return 2;
        case TCommandLine::Action::Run:
            break;
    }

    QApplication app(argc, argv);
    ConfigureApplication();

    // Qt's own texts (message box buttons, file dialogs) in the user's language.
    QTranslator qtTexts;
#ifdef DARO_QT_TRANSLATIONS
    // A program with Qt linked in carries them.
    const QString qtTranslations = QStringLiteral(DARO_QT_TRANSLATIONS);
#else
    const QString qtTranslations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), qtTranslations))
        QApplication::installTranslator(&qtTexts);

    // The file name as the system gave it (wide characters on Windows).
    const QStringList args = QCoreApplication::arguments().mid(1);
    TCommandLine started = ParseCommandLine(args);
    // Before the window reads its settings: from the desktop's menu, the user's own folder.
    const QString settingsProblem = started.userSettings ? UseUserSettings(started.file) : QString();

    TMessageBoxPrompts prompts;
    TFileDialogChoosers files;
    TOkno okno(prompts, files);
    int rc = 0;
    {
        TForms forms(okno, prompts);
        okno.show();
        // Once the window is up: the work a crashed editor left behind is offered back, then
        // the script named on the command line is read.
        QTimer::singleShot(0, &okno, [&okno, &prompts, file = started.file, settingsProblem] {
            if (!settingsProblem.isEmpty()) prompts.Error(&okno, settingsProblem);
            AtStart(okno, file);
        });
        rc = QApplication::exec();
    }
    okno.Dialogs = {};
    okno.FormDestroy();
    return rc;
}
