#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "FileChoosers.h"
#include "Prompts.h"
#include "TForms.h"
#include "TOkno.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Edytor skryptów do DARO"));
    QApplication::setApplicationName(QStringLiteral("Edytor skryptów do DARO"));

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
        rc = QApplication::exec();
    }
    okno.Dialogs = {};
    okno.FormDestroy();
    return rc;
}
