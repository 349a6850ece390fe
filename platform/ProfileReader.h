#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "LineList.h"

// Reads "[Section]" / "Key=Value" texts the way the script's single sections are read.
// The text is parsed once, line by line as it comes; every lookup is then a table search.
//
// - Section and key names match in any letter case (a to z only).
// - A section header is a line whose first non-blank character is "["; its name runs to
//   the "]" (or the end of the line), blanks around it removed.
// - A key line is any other line with an "="; the key is the text before the first "=",
//   the value the text after it; both lose spaces and TABs at both ends.
// - A line whose first non-blank character is ";" is a comment, as are lines without "=".
// - Quotes are not special: a quoted value keeps its quotes.
// - A section given twice: the first one counts; a key given twice in a section: the
//   first one counts.
// - Values longer than 2047 characters are cut to their first 2047.
// - Lines before the first section header belong to no section.
class TProfileReader {
public:
    struct Value {
        std::string text;
        int line = 0;  // counted from 1
    };

    static constexpr std::size_t MaxValue = 2047;

    // A key a reader will ask for, matched as every key is.
    struct Key {
        std::string_view section, key;
    };

    TProfileReader() = default;
    explicit TProfileReader(const TLines& lines);

    // Keeps the values of these keys only (the texts must outlive the reader); every other
    // key reads as absent. For a reader that knows what it will ask: the lines it has no use
    // for then cost no allocation. At most 64 keys.
    explicit TProfileReader(std::span<const Key> wanted);

    // Takes the text's next line; lines are counted from 1 in the order they come.
    void AddLine(std::string_view line);

    // The value of the key, or nothing when the section or the key is not there.
    std::optional<Value> Find(std::string_view section, std::string_view key) const;

    // With a list of wanted keys, the value of the key at that place of the list, or null
    // when the text gives none: for a reader that knows its keys by their place, with no
    // names compared. Null for a reader that keeps every key.
    const Value* Wanted(std::size_t index) const {
        return index < wantedValues_.size() && wantedValues_[index] ? &*wantedValues_[index]
                                                                    : nullptr;
    }

    // The value of the key, or the default when the section or the key is not there.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;

private:
    void AddWantedValue(std::string_view key, std::string_view value);

    std::unordered_map<std::string, Value> values_;  // "SECTION\nKEY" -> value
    std::unordered_set<std::string> seenSections_;
    std::string section_;     // the current section's name in capitals
    bool inSection_ = false;  // inside the first occurrence of a section
    int lineNo_ = 0;

    // With a list of wanted keys: their values, in the list's order; the sections seen, one
    // bit for each key that is the first of its section in the list; and the first key of
    // the current section, -1 outside the first occurrence of a wanted section.
    std::span<const Key> wanted_;
    std::vector<std::optional<Value>> wantedValues_;
    std::uint64_t seenWanted_ = 0;
    std::uint64_t sectionFirsts_ = 0;  // one bit for each key that is the first of its section
    int wantedSection_ = -1;
};
