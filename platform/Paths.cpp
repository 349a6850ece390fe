/*
 * Joins paths and finds files whose names differ from the asked ones only in letter case. Names
 * are compared through FoldCase, which folds ASCII, Latin-1 and Latin Extended-A. TCaseFinder
 * tries the path as given first; failing that, it searches a listing of the folder keyed by folded
 * names, which Listing builds on first use and keeps in listings_. ExistingFile corrects only the
 * last part of a path, while ExistingFileBelow walks down part by part.
 */
#include "Paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The small letter of a code point of Latin-1 or Latin Extended-A; others unchanged.
char32_t SmallLetter(char32_t c) {
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    // Latin Extended-A sets capital and small letter side by side, but the capital is even in some
    // ranges and odd in others: 0x104 gives 0x105, and 0x141 gives 0x142.
    const bool even = c % 2 == 0;
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return even ? c + 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return even ? c : c + 1;
    if (c == 0x178) return 0xFF;
    return c;
}

// The name with every letter small, as SameNameIgnoringCase compares names. Bytes that
// are no letter, or no UTF-8, stay as they are.
std::string FoldCase(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto b = static_cast<unsigned char>(name[i]);
        if (b >= 'A' && b <= 'Z') {
            folded += static_cast<char>(b + 0x20);
            continue;
        }
        // Latin-1 and Latin Extended-A are the two-byte sequences of C3 to C5.
        if (b >= 0xC3 && b <= 0xC5 && i + 1 < name.size()) {
            const auto next = static_cast<unsigned char>(name[i + 1]);
            // A lead byte with no continuation byte behind it is copied alone, and the byte after
            // it gets its own turn.
            if ((next & 0xC0) == 0x80) {
                const char32_t small = SmallLetter(((b & 0x1Fu) << 6) | (next & 0x3Fu));
                // The lead byte can change too: 0x178 (C5 B8) becomes 0xFF (C3 BF). Results stay
                // within 0xC0 to 0x17F, so two bytes always hold them.
                folded += static_cast<char>(0xC0 | (small >> 6));
                folded += static_cast<char>(0x80 | (small & 0x3F));
                ++i;
                continue;
            }
        }
        folded += static_cast<char>(b);
    }
    return folded;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::path(path), ec);
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(fs::path(path), ec);
}

}  // namespace

std::string JoinPath(std::string_view dir, std::string_view name) {
    std::string path;
    path.reserve(dir.size() + 1 + name.size());
    path += dir;
    path += PathSeparator;
    path += name;
    return path;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return FoldCase(a) == FoldCase(b);
}

const TCaseFinder::TListing& TCaseFinder::Listing(const std::string& folder) {
    // std::map never moves its nodes, so a returned reference stays good while other folders are
    // added.
    if (const auto found = listings_.find(folder); found != listings_.end()) return found->second;
    std::vector<std::pair<std::string, bool>> entries;
    std::error_code ec;
    // An error ends the loop with the entries read so far; a folder that cannot be opened gives an
    // empty listing, which is kept as well.
    for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec)) {
        // Apart from ec, so that an entry whose kind cannot be read counts as a file and does not
        // end the loop.
        std::error_code kindError;
        entries.emplace_back(it->path().filename().string(), it->is_directory(kindError));
    }
    // Of names that differ only in letter case, the first by its bytes is found, every time.
    std::sort(entries.begin(), entries.end());
    TListing listing;
    // try_emplace keeps the first name: "A.TXT" sorts before "a.txt", so the key "a.txt" leads to
    // "A.TXT".
    for (auto& [name, isFolder] : entries)
        (isFolder ? listing.folders : listing.files).try_emplace(FoldCase(name), std::move(name));
    return listings_.emplace(folder, std::move(listing)).first->second;
}

std::string TCaseFinder::FindInFolder(const std::string& folder, std::string_view name,
                                      bool folderWanted) {
    const TListing& listing = Listing(folder);
    const auto& names = folderWanted ? listing.folders : listing.files;
    const auto found = names.find(FoldCase(name));
    return found == names.end() ? std::string() : found->second;
}

std::string TCaseFinder::ExistingFile(const std::string& path) {
    if (FileNamesIgnoreCase || Exists(path)) return path;
    const auto cut = path.rfind(PathSeparator);
    const std::string folder = cut == std::string::npos ? "." : cut == 0 ? std::string(1, PathSeparator)
                                                                          : path.substr(0, cut);
    // Checked before listing, so that no empty listing is kept for a folder that is not there.
    if (!IsFolder(folder)) return path;
    const std::string_view name = std::string_view(path).substr(cut == std::string::npos ? 0 : cut + 1);
    const std::string found = FindInFolder(folder, name, false);
    if (found.empty()) return path;
    // The front comes from the path and not from `folder`, so a bare name returns without "./".
    return path.substr(0, cut == std::string::npos ? 0 : cut + 1) + found;
}

std::string TCaseFinder::ExistingFileBelow(std::string_view dir, std::string_view relative) {
    std::string joined = JoinPath(dir, relative);
    if (FileNamesIgnoreCase || Exists(joined)) return joined;
    std::string at(dir);
    std::size_t from = 0;
    while (true) {
        const auto cut = relative.find(PathSeparator, from);
        const bool last = cut == std::string_view::npos;
        const std::string_view part = relative.substr(from, last ? relative.npos : cut - from);
        // On the last part this wraps to 0, which is harmless because that pass always returns.
        from = cut + 1;
        if (part.empty() && !last) continue;
        std::string next = JoinPath(at, part);
        // An exact name wins over other spellings; on the way down it must be a folder.
        if (last ? !Exists(next) : !IsFolder(next)) {
            const std::string found = IsFolder(at) ? FindInFolder(at, part, !last) : std::string();
            if (found.empty()) return joined;
            next = JoinPath(at, found);
        }
        if (last) return next;
        at = std::move(next);
    }
}

std::string ExistingFileIgnoringCase(const std::string& path) { return TCaseFinder().ExistingFile(path); }
