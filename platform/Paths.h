#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

// Paths built as the editor builds them, and found again in another letter case. Paths are
// the platform's own bytes (see FileSystem.h).

// The platform's separator: "\" on Windows, "/" elsewhere.
#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
#else
inline constexpr char PathSeparator = '/';
#endif

// Whether the file system takes two names that differ only in letter case for one file:
// on Windows it does, and no name needs to be looked for in another case there.
#ifdef _WIN32
inline constexpr bool FileNamesIgnoreCase = true;
#else
inline constexpr bool FileNamesIgnoreCase = false;
#endif

// A directory setting and a file name joined by the separator, whole: an empty directory
// gives a path from the root, and a directory that ends in a separator keeps both. The
// editor joins its settings and names this way.
std::string JoinPath(std::string_view dir, std::string_view name);

// Two file names (UTF-8) equal but for letter case: the letters of ASCII, Latin-1 and
// Latin Extended-A, which hold the Central European ones, in either case.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// Finds files that scripts written on Windows name in another letter case ("ENGLISH.TXT"
// beside "english.txt"). Each folder it looks in is listed once and kept, so that many
// names looked up in one folder cost one listing. Where file names ignore case it looks in
// no folder and gives every path unchanged.
class TCaseFinder {
public:
    // The path itself when it names an existing file; otherwise an existing file of the
    // same folder whose name differs only in letter case; otherwise the path unchanged.
    // The rule of the editor's languages page.
    std::string ExistingFile(const std::string& path);

    // `dir` joined with `relative` (whose parts are split by the separator) as JoinPath
    // joins them; where that names no existing file, each part of `relative` may be found
    // in another letter case: the folders on the way, then the file. `dir` is taken as it
    // is. Gives the joined path unchanged when no such file is found.
    std::string ExistingFileBelow(std::string_view dir, std::string_view relative);

private:
    // A folder's files and folders by their names with every letter small.
    struct TListing {
        std::unordered_map<std::string, std::string> files, folders;
    };
    const TListing& Listing(const std::string& folder);
    // The name in the folder that equals `name` but for letter case, of a file or of a
    // folder; empty when there is none.
    std::string FindInFolder(const std::string& folder, std::string_view name, bool folderWanted);

    std::map<std::string, TListing, std::less<>> listings_;
};

// TCaseFinder().ExistingFile(path), for a single lookup.
std::string ExistingFileIgnoringCase(const std::string& path);
