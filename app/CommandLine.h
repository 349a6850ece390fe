#pragma once

#include <QString>
#include <QStringList>

// What the editor's command line asks for: `daro-editor [PLIK]`, `--help`, `--version`.
struct TCommandLine {
    enum class Action { Run, Help, Version, Usage };
    Action action = Action::Run;
    // The script to read at start; empty for none.
    QString file;
    // What is wrong with the command line, for Usage.
    QString error;
};

// The arguments without the program's own name.
TCommandLine ParseCommandLine(const QStringList& arguments);

QString UsageText();
QString VersionText();

class TOkno;
// Once the window shows: the work a crashed editor left is offered back, then the script
// named on the command line (if any) is read.
void AtStart(TOkno& okno, const QString& file);
