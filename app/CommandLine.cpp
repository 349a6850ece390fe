#include "CommandLine.h"

#include "TOkno.h"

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
            return {TCommandLine::Action::Help, {}, {}};
        } else if (!optionsEnd && a == QStringLiteral("--version")) {
            return {TCommandLine::Action::Version, {}, {}};
        } else if (!optionsEnd && a.startsWith(u'-') && a.size() > 1) {
            return {TCommandLine::Action::Usage, {}, QStringLiteral("nieznana opcja: %1").arg(a)};
        } else if (!line.file.isEmpty()) {
            return {TCommandLine::Action::Usage, {}, QStringLiteral("podaj najwyżej jeden plik")};
        } else {
            line.file = a;
        }
    }
    return line;
}

QString UsageText() {
    return QStringLiteral(
        "Użycie: daro-editor [PLIK]\n"
        "Edytor skryptów do DARO. PLIK to skrypt, który edytor wczytuje przy starcie.\n"
        "\n"
        "  -h, --help   ten opis\n"
        "  --version    wersja programu\n");
}

QString VersionText() {
    return QStringLiteral("daro-editor " DARO_VERSION "\n");
}
