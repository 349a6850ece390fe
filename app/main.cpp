#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include "Application.h"
#include "FileChoosers.h"
#include "Prompts.h"
#include "TForms.h"
#include "TOkno.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ConfigureApplication();

    // Qt's own texts (message box buttons, file dialogs) in the user's language.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    TMessageBoxPrompts prompts;
    TFileDialogChoosers files;
    TOkno okno(prompts, files);
    int rc = 0;
    {
        TForms forms(okno, prompts);
        okno.show();
        // Once the window is up: the work a crashed editor left behind is offered back.
        QTimer::singleShot(0, &okno, [&okno] { okno.OfferRecovery(); });
        rc = QApplication::exec();
    }
    okno.Dialogs = {};
    okno.FormDestroy();
    return rc;
}
