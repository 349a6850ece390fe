#pragma once

#include <string>

#include "ShortString.h"

// The process's current directory at program start, where opcje.dat lives.
extern std::string StartDir;

// The three directories the editor works with, kept in opcje.dat: three records of 256
// bytes (a length byte and 255 bytes of room), 768 bytes in all, nothing else.
class TOpcje {
public:
    static constexpr std::size_t RecordSize = 256;
    static constexpr std::size_t FileSize = 3 * RecordSize;

    ShortString<255> EditorDir;
    ShortString<255> AudioDir;
    ShortString<255> ScriptDir;
    // Kept as given; a bare name is resolved against the current directory at every use.
    std::string FileName;

    // Stores the name and loads the file, creating it when it cannot be opened.
    explicit TOpcje(std::string fileName);

    struct Deferred {};
    // Stores the name only; the owner runs Load itself, so that a damaged file leaves it
    // a store that holds what was read.
    TOpcje(std::string fileName, Deferred) : FileName(std::move(fileName)) {}

    // Reads the three records, from a read-only file too. A missing file: with
    // createIfMissing the directories become empty and a fresh file is written (which may
    // throw as Save does), otherwise EInOutError. A file there that cannot be opened for
    // reading raises EFOpenError and is left alone. A short file raises EInOutError after
    // storing what arrived.
    void Load(bool createIfMissing);

    // Reads the three records and writes nothing, for a reader of the settings such as the
    // command line's check: a read-only file is read too. Throws EFOpenError when the file
    // cannot be opened for reading; a short file raises EInOutError after storing what
    // arrived.
    void LoadForReading();

    // Writes the three records whole, replacing the file atomically. A file that cannot
    // be replaced (read-only, or a folder where nothing can be created) raises EFOpenError,
    // a failed write EInOutError; the old file stays whole either way.
    void Save() const;
};
