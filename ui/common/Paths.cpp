/*
 * Builds paths from settings and finds files whose names differ in letter case.
 */
#include "Paths.h"

#include <QDir>
#include <QFileInfo>

QString JoinPath(const QString& dir, const QString& name) {
    return dir + QDir::separator() + name;
}

QString ExistingFileIgnoringCase(const QString& path) {
    const QFileInfo info(path);
    if (info.exists()) return path;
    // Only the last part of the path is matched loosely; the folder must exist as spelled.
    const QDir folder = info.dir();
    if (!folder.exists()) return path;
    const QString wanted = info.fileName();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return folder.filePath(name);
    return path;
}
