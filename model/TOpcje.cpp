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
    std::FILE* f = FileIsReadOnly(FileName) ? nullptr : std::fopen(FileName.c_str(), "r+b");
    if (!f) {
        if (!createIfMissing) throw EInOutError("File access denied");
        EditorDir = "";
        AudioDir = "";
        ScriptDir = "";
        Save();
        return;
    }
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
    try {
        ReplaceFile(FileName, bytes);
    } catch (const EFOpenError&) {
        // A read-only file, or a folder where nothing can be created: the settings stay
        // unsaved, without a word.
    }
}
