/*
 * Turns each file a script names into a path, looks it up on the disk and collects one problem for
 * each use of a path that has a fault. CheckScriptFiles builds a checker, runs it once and takes
 * its list. Run walks the settings, languages, title and levels in the order the list must have.
 * Language, LevelFile and Track return verdicts kept in maps, so a file named again costs no
 * second look but still gets its own entry. Files whose directory setting is empty are skipped.
 */
#include "FileCheck.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "Codecs.h"
#include "FileSystem.h"
#include "Paths.h"

namespace {

// Texts in code page 1250.
constexpr const char* MissingText = "brak pliku";
// A \x escape swallows every hexadecimal digit after it. Here "n", a blank, "r" and "z" end the
// escapes; a text with 0-9 or a-f right after one would have to be split into two literals.
constexpr const char* UnreadableText = "nie mo\xBFna odczyta\xE6 pliku";  // można odczytać
constexpr const char* NotPlayableText = "to nie jest plik WAV, kt\xF3ry edytor odtworzy: ";  // który
constexpr const char* LanguageWord = "J\xEAzyk ";                                        // Język
// The directory settings by the names the paths dialog shows them under.
constexpr const char* DirNames[3] = {"Edytor", "Edytor\\Audio", "Edytor\\Scripts"};

// A model text as path bytes, as the editor turns it into a file name.
std::string PathBytes(std::string_view cp1250) {
    if constexpr (PathSeparator == '\\')
        return std::string(cp1250);
    else
        return Cp1250ToUtf8(cp1250);
}

// A level name's "\" are separators on every system.
std::string LevelPath(std::string_view name) {
    // Replacing after the conversion is sound: in UTF-8 the byte of "\" never occurs inside a
    // longer character.
    std::string path = PathBytes(name);
    std::replace(path.begin(), path.end(), '\\', PathSeparator);
    return path;
}

// What was found at one path, kept for every other file that names it.
struct TVerdict {
    std::string path;  // where it was found, or looked for
    // No value means the file passed, and message is then empty.
    std::optional<TFileFault> fault;
    std::string message;
};

// Serves a single run: the maps and the problem list are never cleared, and Problems moves the
// list out.
class TFileChecker {
public:
    TFileChecker(const TOpcje& settings, TWavProbe probe)
        : editorDir_(PathBytes(settings.EditorDir.view())),
          audioDir_(PathBytes(settings.AudioDir.view())),
          scriptDir_(PathBytes(settings.ScriptDir.view())),
          probe_(std::move(probe)) {}

    void Run(const TScript& script) {
        const bool languages = !script.Languages.Items.Empty();
        // The title's level and track are always there, so these two are always needed.
        const bool needed[3] = {true, true, languages};
        // Same order as DirNames, since i picks the flag, the directory and the name, and is also
        // stored as the problem's Index.
        const std::string* dirs[3] = {&editorDir_, &audioDir_, &scriptDir_};
        for (std::size_t i = 0; i < 3; ++i)
            if (needed[i] && dirs[i]->empty())
                problems_.push_back({TFileOwner::Settings, i, "Opcje", 0, {}, TFileFault::DirNotSet,
                                     std::string("katalog ") + DirNames[i] + " nie jest ustawiony"});

        for (std::size_t i = 0; i < script.Languages.Items.Count(); ++i) {
            const TLanguage& language = script.Languages.Items[i];
            if (scriptDir_.empty()) break;
            const TVerdict& v = Language(language.FileName);
            Add(v, TFileOwner::Language, i, LanguageWord + IntToStr(language.Number), language.Line);
        }

        // The title goes through the same check as a level, so a level that shares its file or
        // track reuses the verdict.
        CheckLevelAndTrack(TFileOwner::Title, 0, "Menu", script.TitleLevelLine, script.TitleLevel,
                           script.TitleTrack, script.PcLevelExt.view());
        for (std::size_t i = 0; i < script.Levels.Items.Count(); ++i) {
            const TLevel& level = script.Levels.Items[i];
            // Shown counted from 1 while Index stays counted from 0: the entry at i = 2 is
            // "Plansza 3: " and its name.
            CheckLevelAndTrack(TFileOwner::Level, i, "Plansza " + IntToStr(static_cast<std::int64_t>(i + 1)) + ": " + level.Name,
                               level.Line, level.FileName, level.Track, script.PcLevelExt.view());
        }
    }

    std::vector<TFileProblem> Problems() { return std::move(problems_); }

private:
    void CheckLevelAndTrack(TFileOwner owner, std::size_t index, const std::string& name, int line,
                            const std::string& fileName, std::uint16_t track, std::string_view ext) {
        // The two directories are tested separately, so an empty AudioDir still lets the level
        // file be checked.
        if (!editorDir_.empty()) Add(LevelFile(fileName, ext), owner, index, name, line);
        if (!audioDir_.empty()) Add(Track(track), owner, index, name, line);
    }

    void Add(const TVerdict& v, TFileOwner owner, std::size_t index, const std::string& name, int line) {
        if (v.fault) problems_.push_back({owner, index, name, line, v.path, *v.fault, v.message});
    }

    // The file's verdict: there and readable, missing, or unreadable. Where nothing is at
    // the path, the file `found` finds in another letter case, if any, is judged instead.
    template <typename Found>
    static TVerdict Look(std::string path, Found&& found) {
        // The path is a copy of its own, because `found` still reads the caller's string while
        // this one may be replaced. A result equal to the path brings nothing new, and the file
        // stays Missing under the name looked for.
        auto access = FileAccessForReading(path);
        if (access == TFileAccess::Missing && !FileNamesIgnoreCase) {
            if (std::string other = found(); other != path) {
                path = std::move(other);
                access = FileAccessForReading(path);
            }
        }
        switch (access) {
            case TFileAccess::Missing:
                return {std::move(path), TFileFault::Missing, MissingText};
            case TFileAccess::Unreadable:
                return {std::move(path), TFileFault::Unreadable, UnreadableText};
            case TFileAccess::Readable:
                break;
        }
        return {std::move(path), std::nullopt, {}};
    }

    const TVerdict& Language(const std::string& fileName) {
        std::string path = JoinPath(scriptDir_, PathBytes(fileName));
        // The key is the path looked for, not the one found in another letter case. It is copied
        // in, as the lambda below still needs `path`.
        const auto [at, fresh] = files_.try_emplace(path);
        if (fresh) at->second = Look(path, [&] { return finder_.ExistingFile(path); });
        return at->second;
    }

    const TVerdict& LevelFile(const std::string& fileName, std::string_view ext) {
        const std::string relative = LevelPath(fileName) + PathBytes(ext);
        // The joined path is a temporary that moves into the key, hence at->first below.
        // `relative` is kept apart because the finder searches it from editorDir_ down.
        const auto [at, fresh] = files_.try_emplace(JoinPath(editorDir_, relative));
        if (fresh)
            at->second = Look(at->first, [&] { return finder_.ExistingFileBelow(editorDir_, relative); });
        return at->second;
    }

    const TVerdict& Track(std::uint16_t track) {
        // Keyed by number, so a track shared by many levels is looked up and probed once. Track 7
        // becomes "007.wav" in audioDir_.
        const auto [at, fresh] = tracks_.try_emplace(track);
        if (!fresh) return at->second;
        const std::string path = JoinPath(audioDir_, TrackName(track) + ".wav");
        TVerdict v = Look(path, [&] { return finder_.ExistingFile(path); });
        // Only a file that opens is probed, under the path Look settled on, which may differ in
        // letter case. A result from the probe is the reason the file does not play; none leaves
        // the verdict without a fault.
        if (!v.fault) {
            if (auto why = probe_(v.path)) {
                v.fault = TFileFault::NotPlayable;
                v.message = NotPlayableText + *why;
            }
        }
        return at->second = std::move(v);
    }

    std::string editorDir_, audioDir_, scriptDir_;
    TWavProbe probe_;
    TCaseFinder finder_;
    // References to entries of an unordered_map survive its growth, which lets the lookups return
    // them. A container that moves its entries would need copies instead.
    std::unordered_map<std::string, TVerdict> files_;
    std::unordered_map<std::uint16_t, TVerdict> tracks_;  // one folder: a track is one path
    std::vector<TFileProblem> problems_;
};

}  // namespace

std::vector<TFileProblem> CheckScriptFiles(const TScript& script, const TOpcje& settings,
                                           const TWavProbe& probe) {
    // An empty probe passed explicitly is replaced as well, since calling it would throw. The
    // checker lives for this call alone, so the next call sees the disk afresh.
    TFileChecker checker(settings, probe ? probe : DefaultWavProbe());
    checker.Run(script);
    return checker.Problems();
}
