/*
 * Turns the editor's arguments into one action, moves the settings to the user's data folder on
 * request, and holds the help and version texts. main parses twice: first the raw arguments, so
 * that options are answered without a display, then the list Qt gives, whose file name is the one
 * opened. UseUserSettings has to run before the window is built, because it changes both the
 * current folder and StartDir. AtStart comes last, from the event loop.
 */
#include "CommandLine.h"

#include <QDir>
#include <QFileInfo>

#include "CommandGuard.h"
#include "Errors.h"
#include "FileSystem.h"
#include "TOkno.h"
#include "TOpcje.h"
#include "Texts.h"

void AtStart(TOkno& okno, const QString& file) {
    okno.OfferRecovery();
    if (!file.isEmpty()) okno.OpenScript(file);
}

TCommandLine ParseCommandLine(const QStringList& arguments) {
    TCommandLine line;
    bool optionsEnd = false;
    for (const QString& a : arguments) {
        if (!optionsEnd && a == QStringLiteral("--")) {
            optionsEnd = true;
        } else if (!optionsEnd && (a == QStringLiteral("--help") || a == QStringLiteral("-h"))) {
            // The first argument that settles the matter wins: "a b --help" is a usage error,
            // since b is met before --help.
            return {TCommandLine::Action::Help, {}, {}};
        } else if (!optionsEnd && a == QStringLiteral("--version")) {
            return {TCommandLine::Action::Version, {}, {}};
        } else if (!optionsEnd && a == QStringLiteral("--user-settings")) {
            // An option that answers nothing by itself, so the loop goes on and it may stand
            // before or after the file.
            line.userSettings = true;
        } else if (!optionsEnd && a.startsWith(u'-') && a.size() > 1) {
            // A lone "-" is too short for an option and counts as a file name, as does "-a.txt"
            // after "--".
            return {TCommandLine::Action::Usage, {}, QStringLiteral("nieznana opcja: %1").arg(a)};
        } else if (!line.file.isEmpty()) {
            return {TCommandLine::Action::Usage, {}, QStringLiteral("podaj najwyżej jeden plik")};
        } else {
            line.file = a;
        }
    }
    return line;
}

QString UseUserSettings(QString& file) {
    // Must come before SetCurrentDir, after which a relative name would point into the settings
    // folder.
    if (!file.isEmpty()) file = QFileInfo(file).absoluteFilePath();
    const std::string folder = UserDataFolder();
    if (folder.empty())
        return QStringLiteral("System nie wskazuje folderu danych użytkownika: ustawienia zostają w folderze \"%1\".")
            .arg(QDir::toNativeSeparators(PathText(StartDir)));
    try {
        MakeFolders(folder);
        SetCurrentDir(folder);
    } catch (const std::exception& e) {
        // One arg call fills all three places, so a "%1" inside a path or message is not taken for
        // a place to fill.
        return QStringLiteral("Nie można użyć folderu ustawień \"%1\":\n%2\nUstawienia zostają w folderze \"%3\".")
            .arg(QDir::toNativeSeparators(PathText(folder)), ErrorMessage(e),
                 QDir::toNativeSeparators(PathText(StartDir)));
    }
    // Reached only when both calls above succeeded.
    StartDir = folder;
    return {};
}

QString UsageText() {
    return QStringLiteral(
        "Użycie: daro-editor [--user-settings] [PLIK]\n"
        "Edytor skryptów do DARO. PLIK to skrypt, który edytor wczytuje przy starcie.\n"
        "\n"
        "  --user-settings  ustawienia (opcje.dat) i kopie niezapisanej pracy w folderze\n"
        "                   danych użytkownika, nie w folderze, z którego uruchomiono\n"
        "                   edytor (tak uruchamia go menu pulpitu i menu Start)\n"
        "  -h, --help       ten opis\n"
        "  --version        wersja programu\n");
}

QString VersionText() {
    return QStringLiteral("daro-editor " DARO_VERSION "\n");
}
