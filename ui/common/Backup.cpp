#include "Backup.h"

#include <QDir>
#include <QFileInfo>

#include "FileSystem.h"
#include "Prompts.h"
#include "Texts.h"

bool KeepPreviousVersion(IPrompts& prompts, QWidget* owner, const QString& fileName) {
    // A folder in the way is no version to keep: the save itself tells what is wrong.
    if (QFileInfo(fileName).isDir()) return true;
    try {
        KeepBackup(PathBytes(fileName));
        return true;
    } catch (const EBackupError& e) {
        return prompts.Question(
            owner, QStringLiteral("Nie można zachować poprzedniej wersji pliku \"%1\":\n%2: %3\nZapisać mimo to ?")
                       .arg(QDir::toNativeSeparators(fileName), QDir::toNativeSeparators(PathText(e.FileName())),
                            QString::fromLocal8Bit(e.Reason())));
    }
}
