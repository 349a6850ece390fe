/*
 * Holds the branches on the operating system for file names and sound files.
 */
#include "Platform.h"

#include <QFile>
#include <QString>

namespace Platform {

Qt::CaseSensitivity FileNameCase() {
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

#if DARO_HAVE_SNDFILE
SNDFILE* OpenSoundForReading(const QString& fileName, SF_INFO& info) {
#ifdef Q_OS_WIN
    // On Windows wchar_t is 16 bits wide, like QString's units, so the cast passes the UTF-16 name
    // on unchanged.
    return sf_wchar_open(reinterpret_cast<const wchar_t*>(fileName.utf16()), SFM_READ, &info);
#else
    return sf_open(QFile::encodeName(fileName).constData(), SFM_READ, &info);
#endif
}
#endif

}  // namespace Platform
