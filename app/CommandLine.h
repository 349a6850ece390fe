#pragma once

#include <QString>
#include <QStringList>

// What the editor's command line asks for: `daro-editor [--user-settings] [PLIK]`,
// `--help`, `--version`.
struct TCommandLine {
    enum class Action { Run, Help, Version, Usage };
    Action action = Action::Run;
    // The script to read at start; empty for none.
    QString file;
    // What is wrong with the command line, for Usage.
    QString error;
    // Started from the desktop's menu: the settings in the user's own folder.
    bool userSettings = false;
};

// The arguments without the program's own name.
TCommandLine ParseCommandLine(const QStringList& arguments);

// Started from the desktop's menu, where the current folder is the user's home or the
// program's own folder: the user's data folder (made when missing) becomes the start
// folder, where opcje.dat and the recovery copies are kept, and `file` is made whole
// against the folder the editor was started in. What went wrong, for the user; empty when
// all went well (the start folder stays as it was otherwise).
QString UseUserSettings(QString& file);

QString UsageText();
QString VersionText();

class TOkno;
// Once the window shows: the work a crashed editor left is offered back, then the script
// named on the command line (if any) is read.
void AtStart(TOkno& okno, const QString& file);
