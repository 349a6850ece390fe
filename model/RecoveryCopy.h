#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a recovery copy keeps of the unsaved work.
struct TRecoveryCopy {
    // The script text the editor would generate now: code page 1250, CR LF after each line.
    std::string Script;
    // The note, which a script text carries only as a comment that reading passes over.
    std::string Note;
    // The language memo's unsaved text, as its file would hold it, and its language.
    struct Language {
        std::string FileName;
        std::uint8_t Number = 0;
        std::string Text;
        bool operator==(const Language&) const = default;
    };
    std::optional<Language> LanguageMemo = std::nullopt;
    // The level group's edits not yet applied, as its controls hold them, and the level's
    // place in the script's level list. Track is the text as typed, not yet a number.
    struct LevelGroup {
        std::uint32_t Index = 0;
        std::string Name, FileName, Track, Legend;
        bool Horizon = false, Lightning = false, ColAddHorizon = false, YoungLara = false,
             UVRotate = false;
        bool operator==(const LevelGroup&) const = default;
    };
    std::optional<LevelGroup> LevelEdits = std::nullopt;
    // The source memo's text when it holds typing not yet read back into the script:
    // code page 1250, CR LF after each line.
    std::optional<std::string> SourceText = std::nullopt;
    bool operator==(const TRecoveryCopy&) const = default;
};

// The bytes of a copy file: a line "DARO-RECOVERY <version>", then each part with the
// sizes of its texts, so that any byte may stand in them.
std::string EncodeRecovery(const TRecoveryCopy& copy);
// Nothing when the bytes are not one whole copy of a version this program reads.
std::optional<TRecoveryCopy> DecodeRecovery(std::string_view bytes);

// How the bytes of a copy file read, as the editor judges a copy left behind.
struct TRecoveryReading {
    enum class Kind {
        Copy,     // read whole, its script a script: Copy holds it
        Damaged,  // cannot be read
        Newer,    // written by a newer version of the program
    };
    Kind Type = Kind::Damaged;
    TRecoveryCopy Copy;
};
TRecoveryReading ReadRecovery(std::string_view bytes);
