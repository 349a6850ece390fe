#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "Errors.h"

// File services the model needs. Paths are the platform's own bytes: on Windows the ANSI
// code page's, as the editor's settings and the C runtime's narrow functions hold them.

// Reads the whole file. Throws EFOpenError when it cannot be opened for reading.
std::string ReadFileBytes(const std::string& fileName);

// Reads the file from its start a piece at a time, handing every piece to `piece`, so that
// a large file is never held whole; stops early when `piece` returns false. Throws as
// ReadFileBytes does.
void ReadFilePieces(const std::string& fileName,
                    const std::function<bool(std::string_view)>& piece);

// Replaces the file with the given bytes atomically: the bytes go to a new file in the
// same folder, which is flushed and then renamed over the old one in one step (on Windows
// a move that replaces an existing file), so a failed write leaves the old file whole. An existing file keeps its permissions; a read-only one is
// not replaced. Through a symbolic link, the file it points to is replaced.
// Throws EFOpenError when the file is read-only or the new file cannot be created,
// EInOutError when writing, flushing or renaming fails.
void ReplaceFile(const std::string& fileName, std::string_view bytes);

// ReplaceFile with bytes that are made while they are written: `write` is called once and
// hands them, in order and in pieces, to the function it is given. When `write` throws,
// the old file stays whole and the error passes on.
using TBytesOut = std::function<void(std::string_view)>;
void ReplaceFileWith(const std::string& fileName,
                     const std::function<void(const TBytesOut&)>& write);

// Keeps the file's current bytes as FILE.bak beside it, before a save replaces the file; the
// backup before that goes (one backup only). Through a symbolic link, the file it points to
// is kept, beside that file. A file that is missing or read-only (a save will not replace
// it) is left alone. The bytes go to a new file beside FILE.bak (a hard link to the file
// where the file system allows one, otherwise a copy, flushed) that is then moved over
// FILE.bak in one step: FILE is never touched, and FILE.bak is at every moment the old backup
// or the new one, whole. A FILE.bak marked read-only is the user's and is not replaced.
// Throws EBackupError when the backup cannot be made; FILE, FILE.bak and the folder are then
// as they were.
void KeepBackup(const std::string& fileName);

// Why KeepBackup failed: the file or folder at fault (platform bytes, as given to it) and
// the reason ("Access denied", "Disk full", ...). The message is "FILE: reason".
class EBackupError : public EInOutError {
public:
    EBackupError(const std::string& fileName, const std::string& reason)
        : EInOutError(fileName + ": " + reason), fileName_(fileName), reason_(reason) {}

    const std::string& FileName() const { return fileName_; }
    const std::string& Reason() const { return reason_; }

private:
    std::string fileName_;
    std::string reason_;
};

// For tests only; null in the program. When set, it is called at each step below of a save
// with a backup (KeepBackup, then ReplaceFileWith) before the step is taken: a test ends the
// process there to show that a crash at that moment leaves both files whole, or returns
// false to make the step fail (the link: no hard links here, a copy is made instead).
enum class TSaveStep {
    BackupLink,   // FILE to be linked beside FILE.bak
    BackupCopy,   // a copy of FILE begun beside FILE.bak, its first piece written, not flushed
    BackupMove,   // the link or copy whole, to be moved over FILE.bak
    BackupKept,   // FILE.bak replaced (the return value is not used)
    ReplaceMove,  // the new file written and flushed beside FILE, to be moved over it
    ReplaceDone,  // FILE replaced (the return value is not used)
};
using TSaveStepHook = bool (*)(TSaveStep);
extern TSaveStepHook SaveStepHook;

// True when the existing file can be opened for reading and writing. A file marked
// read-only counts as not openable for every user, as a read-only attribute does.
bool FileCanOpenReadWrite(const std::string& fileName);

// True when the existing file can be opened for reading.
bool FileCanOpenForReading(const std::string& fileName);

// What a reader finds at a path: nothing, a file it can open, or something it cannot read
// (a folder, a file it may not open, a path it may not look into).
enum class TFileAccess { Missing, Readable, Unreadable };
TFileAccess FileAccessForReading(const std::string& fileName);

// The file opened for reading its bytes, or null when it cannot be opened. The caller
// closes it. For readers that take a few bytes here and there, such as a header.
std::FILE* OpenFileForReading(const std::string& fileName);

// True when the file exists and is marked read-only: no write permission for anyone, or
// on Windows the read-only attribute.
bool FileIsReadOnly(const std::string& fileName);

// The process's current directory; empty when it cannot be told.
std::string GetCurrentDir();

// Changes the process's current directory. Throws EInOutError when it cannot.
void SetCurrentDir(const std::string& dir);

// The user's own folder of the editor's data, where the editor started from the desktop's
// menu keeps opcje.dat and its recovery copies: Qt's application data folder of
// "daro-editor", $XDG_DATA_HOME/daro-editor (by default ~/.local/share/daro-editor), on
// Windows %APPDATA%\daro-editor. Empty when the system names no such place.
std::string UserDataFolder();

// Makes the folder, and those above it, when missing. Throws EInOutError naming the folder
// and the reason when it cannot.
void MakeFolders(const std::string& dir);

// A file name, or a platform message that holds one, as UTF-8 text for a terminal: on
// Windows converted from the ANSI code page; elsewhere the bytes unchanged.
std::string FileNameText(const std::string& name);
