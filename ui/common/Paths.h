#pragma once

#include <QString>

// A directory setting joined with a file name by the platform's separator ("\" on
// Windows, "/" elsewhere), whole: an empty directory gives a path from the root.
QString JoinPath(const QString& dir, const QString& name);

// The path itself when it names an existing file; otherwise, on a file system whose names
// are case-sensitive, an existing file of the same folder whose name differs only in
// letter case (scripts written on Windows name "ENGLISH.TXT" beside "english.txt");
// otherwise the path unchanged.
QString ExistingFileIgnoringCase(const QString& path);
