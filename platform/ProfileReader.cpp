/*
 * Parses section and key texts one line at a time, carrying the current section from one AddLine
 * call to the next, so lines must come in order. An empty wanted_ means that every key is kept in
 * values_ under a capitalised section and key. Otherwise only listed keys are kept, each in
 * wantedValues_ at its place in the list, and names are compared without building strings. Find
 * answers from whichever store is in use.
 */
#include "ProfileReader.h"

#include <algorithm>
#include <bit>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

void AppendUpper(std::string& out, std::string_view s) {
    const std::size_t start = out.size();
    out.append(s);
    for (std::size_t i = start; i < out.size(); ++i)
        if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
}

// Equal in any letter case, a to z only. Most bytes are equal as they are, so a letter's
// other case is only looked at where they differ.
bool SameUpper(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i], y = b[i];
        if (x == y) continue;
        const char lower = static_cast<char>(x | 0x20);
        // Differing by 0x20 is not enough: "@" and "`" do so too, hence the letter check.
        if ((x ^ y) != 0x20 || lower < 'a' || lower > 'z') return false;
    }
    return true;
}

std::string MapKey(std::string_view section, std::string_view key) {
    std::string k;
    k.reserve(section.size() + key.size() + 1);
    AppendUpper(k, section);
    // The line feed keeps section "AB" with key "C" apart from section "A" with key "BC".
    k += '\n';
    AppendUpper(k, key);
    return k;
}

}  // namespace

TProfileReader::TProfileReader(const TLines& lines) {
    for (const auto& line : lines) AddLine(line);
}

// The list is cut to 64 because each place needs a bit in a 64-bit mask. wantedValues_ takes its
// size from wanted_, so wanted_ must stay declared before it.
TProfileReader::TProfileReader(std::span<const Key> wanted)
    : wanted_(wanted.first(std::min<std::size_t>(wanted.size(), 64))),
      wantedValues_(wanted_.size()) {
    // Marks each place where a section appears for the first time. For sections A, B, A the bits 0
    // and 1 are set. The inner search stops at i at the latest, where the section meets itself.
    for (std::size_t i = 0; i < wanted_.size(); ++i) {
        std::size_t first = 0;
        while (!SameUpper(wanted_[first].section, wanted_[i].section)) ++first;
        if (first == i) sectionFirsts_ |= std::uint64_t{1} << i;
    }
}

void TProfileReader::AddLine(std::string_view raw) {
    // Counted before any return, so blank lines and comments keep later line numbers right.
    ++lineNo_;
    std::string_view line = raw;
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() == ';') return;
    // Outside a section that is kept only a header matters: most lines end here.
    const bool header = line.front() == '[';
    if (!header && (wanted_.empty() ? !inSection_ : wantedSection_ < 0)) return;
    while (IsBlank(line.back())) line.remove_suffix(1);  // the first byte is no blank
    if (header) {
        std::string_view name = line.substr(1);
        if (const auto close = name.find(']'); close != std::string_view::npos)
            name = name.substr(0, close);
        name = Trim(name);
        if (!wanted_.empty()) {
            // Stays -1 for a section that is not wanted or was seen before, and its key lines are
            // then dropped by the early return above.
            wantedSection_ = -1;
            // Visits the set bits from the lowest up, clearing one each round, so each distinct
            // section is compared once.
            for (std::uint64_t firsts = sectionFirsts_; firsts != 0; firsts &= firsts - 1) {
                const int i = std::countr_zero(firsts);
                if (!SameUpper(wanted_[static_cast<std::size_t>(i)].section, name)) continue;
                const std::uint64_t bit = std::uint64_t{1} << i;
                if (!(seenWanted_ & bit)) wantedSection_ = i;
                seenWanted_ |= bit;
                break;
            }
            return;
        }
        section_.clear();
        AppendUpper(section_, name);
        // insert reports false for a repeated name, which closes the section until the next
        // header.
        inSection_ = seenSections_.insert(section_).second;
        return;
    }
    const auto eq = FindByte(line, '=');
    if (eq == std::string_view::npos) return;
    std::string_view value = Trim(line.substr(eq + 1));
    // Cut after trimming, so blanks before the value do not use up its room.
    if (value.size() > MaxValue) value = value.substr(0, MaxValue);
    if (!wanted_.empty()) return AddWantedValue(Trim(line.substr(0, eq)), value);
    // try_emplace leaves an earlier value of the same key alone.
    values_.try_emplace(MapKey(section_, Trim(line.substr(0, eq))),
                        Value{std::string(value), lineNo_});
}

// The first value of a wanted key of the current section counts.
void TProfileReader::AddWantedValue(std::string_view key, std::string_view value) {
    const std::string_view section = wanted_[static_cast<std::size_t>(wantedSection_)].section;
    // wantedSection_ is not negative here, since AddLine returns early otherwise. Places before it
    // belong to other sections.
    for (std::size_t i = static_cast<std::size_t>(wantedSection_); i < wanted_.size(); ++i) {
        if (!SameUpper(wanted_[i].key, key) || !SameUpper(wanted_[i].section, section)) continue;
        if (!wantedValues_[i]) wantedValues_[i] = Value{std::string(value), lineNo_};
        return;
    }
}

std::optional<TProfileReader::Value> TProfileReader::Find(std::string_view section,
                                                          std::string_view key) const {
    if (!wanted_.empty()) {
        // Stops at the first matching place, the same one AddWantedValue fills.
        for (std::size_t i = 0; i < wanted_.size(); ++i)
            if (SameUpper(wanted_[i].key, key) && SameUpper(wanted_[i].section, section))
                return wantedValues_[i];
        return std::nullopt;
    }
    const auto it = values_.find(MapKey(section, key));
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string TProfileReader::ReadString(std::string_view section, std::string_view key,
                                       std::string_view defaultValue) const {
    // Find returns a copy, so moving its text out leaves the table whole. A key with an empty
    // value gives the empty text, not the default.
    if (auto v = Find(section, key)) return std::move(v->text);
    return std::string(defaultValue);
}
