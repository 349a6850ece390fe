#include "TOpcje.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "Errors.h"
#include "FileSystem.h"

std::string StartDir = GetCurrentDir();

namespace {

// The three records from the open file, which it closes.
void ReadRecords(std::FILE* f, std::initializer_list<ShortString<255>*> fields) {
    for (auto* field : fields) {
        auto& raw = field->Raw();
        const std::size_t got = std::fread(raw.data(), 1, raw.size(), f);
        if (got != raw.size()) {
            std::fclose(f);
            throw EInOutError("Read beyond end of file");
        }
    }
    if (std::fclose(f) != 0) throw EInOutError("Disk read error");
}

}  // namespace

TOpcje::TOpcje(std::string fileName) : FileName(std::move(fileName)) { Load(true); }

void TOpcje::Load(bool createIfMissing) {
    if (FileAccessForReading(FileName) == TFileAccess::Missing) {
        if (!createIfMissing) throw EInOutError("File access denied");
        EditorDir = "";
        AudioDir = "";
        ScriptDir = "";
        Save();
        return;
    }
    // A file there is read, a read-only one too: its directories count, though they
    // cannot be kept. One that cannot be read is told, never taken for a missing one and
    // written over.
    std::FILE* f = OpenFileForReading(FileName);
    if (!f) throw EFOpenError(FileName);
    ReadRecords(f, {&EditorDir, &AudioDir, &ScriptDir});
}

void TOpcje::LoadForReading() {
    std::FILE* f = OpenFileForReading(FileName);
    if (!f) throw EFOpenError(FileName);
    ReadRecords(f, {&EditorDir, &AudioDir, &ScriptDir});
}

void TOpcje::Save() const {
    std::string bytes;
    bytes.reserve(FileSize);
    for (const auto* field : {&EditorDir, &AudioDir, &ScriptDir})
        bytes.append(reinterpret_cast<const char*>(field->Raw().data()), field->Raw().size());
    ReplaceFile(FileName, bytes);
}
