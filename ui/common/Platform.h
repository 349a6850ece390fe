#pragma once

// What the editor does differently on Windows, in one place; everything else is the same
// code on every system.
#include <Qt>

#if DARO_HAVE_SNDFILE
#ifdef Q_OS_WIN
#define ENABLE_SNDFILE_WINDOWS_PROTOTYPES 1
#endif
#include <sndfile.h>
#endif

class QString;

namespace Platform {

// Whether two file names that differ only in letter case name two files.
Qt::CaseSensitivity FileNameCase();

#if DARO_HAVE_SNDFILE
// Opens a sound file for reading only, so that tracks on read-only media play. Names
// beyond the system's code page reach the file on Windows too.
SNDFILE* OpenSoundForReading(const QString& fileName, SF_INFO& info);
#endif

}  // namespace Platform
