/*
 * Writes a recovery copy as one string of bytes and reads it back. After the version line come
 * sections in a fixed order, each a header with byte counts followed by the raw texts, so a text
 * may hold line breaks or even section words without escaping. The reading helpers share one view
 * and cut from its front what they accept. ReadRecovery then tells a usable copy from one of a
 * newer format and from anything else.
 */
#include "RecoveryCopy.h"

#include <array>
#include <charconv>
#include <limits>

#include "TScript.h"

namespace {

// "DARO-RECOVERY <version>\n" starts every copy. Version 2 added the level group's edits,
// version 3 the source memo's typing.
constexpr std::string_view Magic = "DARO-RECOVERY ";
// Written by EncodeRecovery, the highest DecodeRecovery accepts, and the limit above which
// ReadRecovery reports Newer. A new section needs a higher number and its own version test when
// decoding.
constexpr std::uint64_t Version = 3;

// Reads "<number>" and the separator after it; false when there is none.
bool Number(std::string_view& in, std::size_t& value, char separator) {
    // The target is unsigned, so from_chars takes no sign or leading blank, and a value too large
    // is an error. From "12\nabc" it gives 12 and leaves "abc"; on failure the view is not moved.
    const auto [end, error] = std::from_chars(in.data(), in.data() + in.size(), value);
    if (error != std::errc() || end == in.data() || end == in.data() + in.size() ||
        *end != separator)
        return false;
    in.remove_prefix(static_cast<std::size_t>(end - in.data()) + 1);
    return true;
}

// A word that does not match leaves the view as it was, which lets DecodeRecovery test for
// optional sections.
bool Word(std::string_view& in, std::string_view word) {
    if (!in.starts_with(word)) return false;
    in.remove_prefix(word.size());
    return true;
}

bool Bytes(std::string_view& in, std::size_t size, std::string& out) {
    // substr would quietly shorten a size past the end, and a copy cut off in the middle of a text
    // would pass as whole.
    if (size > in.size()) return false;
    out.assign(in.substr(0, size));
    in.remove_prefix(size);
    return true;
}

// The version the first line names; nothing when there is no such line. A version too
// large to count is newer than any.
std::optional<std::uint64_t> FormatVersion(std::string_view& in) {
    // Number is not used here because it refuses a value that overflows. from_chars still sets
    // `end` behind all the digits then, so the line end can be checked before the version is
    // raised to the maximum.
    if (!Word(in, Magic)) return std::nullopt;
    std::uint64_t version = 0;
    const auto [end, error] = std::from_chars(in.data(), in.data() + in.size(), version);
    if (end == in.data() || end == in.data() + in.size() || *end != '\n') return std::nullopt;
    if (error == std::errc::result_out_of_range)
        version = std::numeric_limits<std::uint64_t>::max();
    in.remove_prefix(static_cast<std::size_t>(end - in.data()) + 1);
    return version;
}

// The level group's check boxes in the order a copy keeps them, one '0' or '1' each.
template <class Group>
auto LevelFlags(Group& g) {
    // Gives pointers to const bool for a const group and to bool otherwise, so writing and reading
    // share one order. Changing it would misread the copies already saved.
    return std::array{&g.Horizon, &g.Lightning, &g.ColAddHorizon, &g.YoungLara, &g.UVRotate};
}

}  // namespace

// A script "ab" with an empty note gives, after the version line, "SCRIPT 2\nab\nNOTE 0\n\nEND\n".
// The line break after each text is not part of its count.
std::string EncodeRecovery(const TRecoveryCopy& copy) {
    std::string out(Magic);
    out += std::to_string(Version) + "\n";
    out += "SCRIPT " + std::to_string(copy.Script.size()) + "\n";
    out += copy.Script;
    out += "\nNOTE " + std::to_string(copy.Note.size()) + "\n";
    out += copy.Note;
    out += "\n";
    // An absent memo leaves out the whole section, so it stays distinct from a memo whose text is
    // empty.
    if (const auto& l = copy.LanguageMemo) {
        out += "LANGUAGE " + std::to_string(l->Number) + " " + std::to_string(l->FileName.size()) +
               " " + std::to_string(l->Text.size()) + "\n";
        out += l->FileName;
        out += l->Text;
        out += "\n";
    }
    if (const auto& g = copy.LevelEdits) {
        // With index 3, Horizon and YoungLara set and texts of 5, 4, 2 and 0 bytes, the header is
        // "LEVEL 3 10010 5 4 2 0".
        out += "LEVEL " + std::to_string(g->Index) + " ";
        for (const bool* flag : LevelFlags(*g)) out += *flag ? '1' : '0';
        for (const std::string* s : {&g->Name, &g->FileName, &g->Track, &g->Legend})
            out += " " + std::to_string(s->size());
        out += "\n";
        out += g->Name + g->FileName + g->Track + g->Legend;
        out += "\n";
    }
    if (const auto& source = copy.SourceText) {
        out += "SOURCE " + std::to_string(source->size()) + "\n";
        out += *source;
        out += "\n";
    }
    out += "END\n";
    return out;
}

std::optional<TRecoveryCopy> DecodeRecovery(std::string_view in) {
    const auto version = FormatVersion(in);
    if (!version || *version < 1 || *version > Version) return std::nullopt;
    TRecoveryCopy copy;
    std::size_t size = 0;
    // The order of the tests is the order of the bytes: each one moves the view on, and `size` is
    // used by Bytes before the next Number overwrites it.
    if (!Word(in, "SCRIPT ") || !Number(in, size, '\n') || !Bytes(in, size, copy.Script) ||
        !Word(in, "\nNOTE ") || !Number(in, size, '\n') || !Bytes(in, size, copy.Note) ||
        !Word(in, "\n"))
        return std::nullopt;
    if (Word(in, "LANGUAGE ")) {
        TRecoveryCopy::Language l;
        std::size_t number = 0;
        std::size_t nameSize = 0;
        // The limit comes before the cast below, which would turn 256 into 0. Both sizes stand
        // ahead of both texts, so the name's needs a variable of its own.
        if (!Number(in, number, ' ') || number > 255 || !Number(in, nameSize, ' ') ||
            !Number(in, size, '\n') || !Bytes(in, nameSize, l.FileName) ||
            !Bytes(in, size, l.Text) || !Word(in, "\n"))
            return std::nullopt;
        l.Number = static_cast<std::uint8_t>(number);
        copy.LanguageMemo = std::move(l);
    }
    // In a version 1 copy this section is not read, and its bytes then fail the comparison with
    // END.
    if (*version >= 2 && Word(in, "LEVEL ")) {
        TRecoveryCopy::LevelGroup g;
        std::size_t index = 0;
        if (!Number(in, index, ' ') || index > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
        g.Index = static_cast<std::uint32_t>(index);
        for (bool* flag : LevelFlags(g)) {
            // Exactly one character for each flag; a further one would fail at the blank expected
            // next.
            if (in.empty() || (in.front() != '0' && in.front() != '1')) return std::nullopt;
            *flag = in.front() == '1';
            in.remove_prefix(1);
        }
        std::size_t sizes[4] = {};
        if (!Word(in, " ") || !Number(in, sizes[0], ' ') || !Number(in, sizes[1], ' ') ||
            !Number(in, sizes[2], ' ') || !Number(in, sizes[3], '\n') ||
            !Bytes(in, sizes[0], g.Name) || !Bytes(in, sizes[1], g.FileName) ||
            !Bytes(in, sizes[2], g.Track) || !Bytes(in, sizes[3], g.Legend) || !Word(in, "\n"))
            return std::nullopt;
        copy.LevelEdits = std::move(g);
    }
    if (*version >= 3 && Word(in, "SOURCE ")) {
        std::string source;
        if (!Number(in, size, '\n') || !Bytes(in, size, source) || !Word(in, "\n")) return std::nullopt;
        copy.SourceText = std::move(source);
    }
    // The marker must be all that is left. This refuses a copy that was cut between two sections
    // as well as one with bytes after its end.
    if (in != "END\n") return std::nullopt;
    return copy;
}

TRecoveryReading ReadRecovery(std::string_view bytes) {
    TRecoveryReading reading;
    // Decoding works on its own view, so `bytes` is still whole for the version test below. A copy
    // that decodes but whose script fails IsScriptText is not delivered, and the reading keeps its
    // initial Type.
    if (auto copy = DecodeRecovery(bytes); copy && IsScriptText(copy->Script)) {
        reading.Type = TRecoveryReading::Kind::Copy;
        reading.Copy = std::move(*copy);
    } else if (const auto version = FormatVersion(bytes); version && *version > Version) {
        reading.Type = TRecoveryReading::Kind::Newer;
    }
    return reading;
}
