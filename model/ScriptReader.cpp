// Reading a script source into the model: the single sections through the profile reader,
// the language list and the level blocks, all in one pass over the lines as they come.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "Codecs.h"
#include "Errors.h"
#include "FileSystem.h"
#include "ProfileReader.h"
#include "TScript.h"

namespace {

// A capitalised literal of at most 16 bytes, made ready at compile time to be compared
// with a text eight bytes at a time: keys and headers are compared on every line.
class TUpper {
public:
    template <std::size_t N>
    consteval TUpper(const char (&upper)[N]) : size_(N - 1) {  // NOLINT: made from a literal
        static_assert(N - 1 <= 16, "a key or header of at most 16 bytes");
        for (std::size_t i = 0; i < size_; ++i) {
            const auto c = static_cast<unsigned char>(upper[i]);
            if (c >= 'a' && c <= 'z') throw "capitals only";  // stops the compilation
            word_[i / 8] |= std::uint64_t{c} << (8 * (i % 8));
            if (c >= 'A' && c <= 'Z') letters_[i / 8] |= std::uint64_t{0x20} << (8 * (i % 8));
        }
    }

    // True when the text is the literal, the letters a to z taken as capitals.
    bool Matches(std::string_view text) const {
        if (text.size() != size_) return false;
        std::uint64_t t[2] = {0, 0};
        std::memcpy(t, text.data(), size_);
        if constexpr (std::endian::native == std::endian::little)
            // Equal but for the bit that makes a letter small, and that only where the
            // literal has a letter.
            return ((t[0] ^ word_[0]) & ~letters_[0]) == 0 &&
                   ((t[1] ^ word_[1]) & ~letters_[1]) == 0;
        for (std::size_t i = 0; i < size_; ++i) {
            const auto shift = 8 * (i % 8);
            const auto c = static_cast<unsigned char>(text[i]);
            const auto u = static_cast<unsigned char>(word_[i / 8] >> shift);
            const bool letter = (letters_[i / 8] >> shift) & 0x20;
            if (c != u && !(letter && c == (u | 0x20))) return false;
        }
        return true;
    }

private:
    std::size_t size_;
    std::uint64_t word_[2] = {0, 0};
    std::uint64_t letters_[2] = {0, 0};
};

bool EqualsUpper(std::string_view text, const TUpper& upper) { return upper.Matches(text); }

// Runs f; an error it raises is marked with the line it came from.
template <typename F>
auto AtLine(int line, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (EError& e) {
        if (e.Line() == 0) e.SetLine(line);
        throw;
    }
}

// Leading spaces, then leading TABs.
std::string_view TrimBlanks(std::string_view v) {
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.front() == '\t') v.remove_prefix(1);
    return v;
}

// A key line cut at its "=": the key is the text before it (the whole line without one);
// the value is field 2 with "=" (up to a second "=", if any), without its leading spaces
// and then TABs.
struct TKeyLine {
    std::string_view key, value;

    explicit TKeyLine(std::string_view line) : key(line) {
        const auto eq = FindByte(line, '=');
        if (eq == std::string_view::npos) {
            value = TrimBlanks(line);  // field 2 of a text without "=" is the whole text
            return;
        }
        key = line.substr(0, eq);
        value = line.substr(eq + 1);
        if (const auto next = FindByte(value, '='); next != std::string_view::npos)
            value = value.substr(0, next);
        value = TrimBlanks(value);
    }
};

std::uint8_t Low8(std::int32_t v) { return static_cast<std::uint8_t>(v); }
std::uint16_t Low16(std::int32_t v) { return static_cast<std::uint16_t>(v); }

// Items given back by levels that were handed on and dropped, to be filled again: their
// names keep their room, so a large script read a level at a time allocates almost nothing
// for its items.
using TSpareItems = std::vector<std::unique_ptr<TItem>>;

// An item line: Nr1, [Nr2,] Name, Data. `fields` is 2 for single items, 3 for combinations.
// Field n is cut as GetField cuts it (past the last field the last one is repeated); Data is
// what follows the separator that ends field `fields`, or the whole value without one. The
// separators are found once: an item line is most of a script.
std::unique_ptr<TItem> NewItem(std::string_view value, int fields, TSpareItems& spare) {
    std::size_t commas[3];
    int found = 0;
    for (std::size_t from = 0; found < fields; ++found) {
        const auto comma = FindByte(value, ',', from);
        if (comma == std::string_view::npos) break;
        commas[found] = comma;
        from = comma + 1;
    }
    const auto field = [&](int n) {
        const int before = std::min(n - 1, found);  // the separators in front of the field
        const std::size_t start = before == 0 ? 0 : commas[before - 1] + 1;
        const std::size_t end = before < found ? commas[before] : value.size();
        return value.substr(start, end - start);
    };
    const std::uint8_t nr1 = Low8(StrToInt(field(1)));
    const std::uint8_t nr2 = fields == 3 ? Low8(StrToInt(field(2))) : 0;
    const std::string_view data =
        TrimBlanks(found == fields ? value.substr(commas[fields - 1] + 1) : value);
    const std::string_view name = field(fields);
    if (spare.empty())  // made with its name: assigning to an empty name costs more
        return std::unique_ptr<TItem>(new TItem{std::string(name), nr1, nr2, data});
    std::unique_ptr<TItem> item = std::move(spare.back());
    spare.pop_back();
    item->Name.assign(name.data(), name.size());
    item->Nr1 = nr1;
    item->Nr2 = nr2;
    item->Data = data;
    return item;
}

// Sets one key of a level. The keys are told apart by their length first: a level block
// is most of a script, and most of its lines are items.
void ApplyKey(TLevel& level, std::string_view key, std::string_view value, int line,
              TSpareItems& spare) {
    switch (key.size()) {
        case 3:
            if (EqualsUpper(key, "KEY")) level.Keys.Add(NewItem(value, 2, spare));
            break;
        case 4:
            if (EqualsUpper(key, "NAME")) level.Name = value;
            break;
        case 5:
            if (EqualsUpper(key, "LEVEL")) {
                level.FileName = value.substr(0, value.find(','));
                level.Track = Low16(StrToInt(GetField(value, 2, ',')));
                level.Line = line;
            }
            break;
        case 6:
            if (EqualsUpper(key, "PUZZLE"))
                level.Puzzles.Add(NewItem(value, 2, spare));
            else if (EqualsUpper(key, "PICKUP"))
                level.Pickups.Add(NewItem(value, 2, spare));
            else if (EqualsUpper(key, "LEGEND"))
                level.Legend = value;
            else if (EqualsUpper(key, "LAYER1"))
                level.Layer1 = ParseLayer(value);
            else if (EqualsUpper(key, "MIRROR"))
                level.Mirror = value;
            break;
        case 7:
            if (EqualsUpper(key, "HORIZON")) level.Horizon = ParseFlag(value);
            break;
        case 8:
            if (EqualsUpper(key, "UVROTATE")) level.UVRotate = ParseFlag(value);
            break;
        case 9:
            if (EqualsUpper(key, "LIGHTNING"))
                level.Lightning = ParseFlag(value);
            else if (EqualsUpper(key, "YOUNGLARA"))
                level.YoungLara = ParseFlag(value);
            break;
        case 10:
            if (EqualsUpper(key, "LOADCAMERA")) level.LoadCamera = ParseCamera(value);
            break;
        case 11:
            if (EqualsUpper(key, "PUZZLECOMBO")) level.PuzzleCombos.Add(NewItem(value, 3, spare));
            break;
        case 13:
            if (EqualsUpper(key, "COLADDHORIZON")) level.ColAddHorizon = ParseFlag(value);
            break;
        default:
            break;
    }
}

// The keys of the single sections the script takes; the profile keeps no others. The
// reader asks for them by their place (TProfileKey).
constexpr TProfileReader::Key ProfileKeys[] = {
    {"PSXExtensions", "Level"}, {"PSXExtensions", "Cut"}, {"PSXExtensions", "FMV"},
    {"PCExtensions", "Level"},  {"PCExtensions", "Cut"},  {"PCExtensions", "FMV"},
    {"Options", "LoadSave"},    {"Options", "Title"},     {"Options", "PlayAnyLevel"},
    {"Options", "AnyLevel"},    {"Options", "FlyCheat"},  {"Options", "DemoDisc"},
    {"Options", "DemoDisk"},    {"Title", "LoadCamera"},  {"Title", "Level"},
};
// Their places, in the same order.
enum TProfileKey : std::size_t {
    PsxLevel,
    PsxCut,
    PsxFmv,
    PcLevel,
    PcCut,
    PcFmv,
    LoadSave,
    TitleOption,
    PlayAnyLevel,
    AnyLevel,
    FlyCheat,
    DemoDisc,
    DemoDisk,
    TitleCamera,
    TitleLevel,
};

// What ParseCamera makes of the title's default camera text,
// "49231,-1445,40383,47042,-346,41382,28": most scripts give none, and parsing that text for
// every read cost more than the read of a small script.
constexpr TCamera DefaultTitleCamera{49231, -1445, 40383, 47042, -346, 41382, 28};

// What the lines of a script give, gathered line by line and handed to the script at the
// end, in the order the reader has always kept: the single sections, then the languages
// up to the first faulty one, then the levels up to the first faulty one. A fault stops
// its own part only, since an earlier part's fault is the one raised.
class TScriptLines {
public:
    // Without keepLevels, each level is handed to `level` (when given) as soon as it is
    // complete and then dropped.
    explicit TScriptLines(bool keepLevels = true, const TScript::TLevelOut* level = nullptr)
        : keepLevels_(keepLevels), levelOut_(level) {}

    void Line(std::string_view line) {
        ++lineNo_;
        profile_.AddLine(line);
        if (languages_part_ != Part::After) LanguageLine(line);
        LevelLine(line);
    }

    // Fills the script; raises the first fault, with loadError after the single sections.
    // Returns the number of levels read.
    std::size_t ApplyTo(TScript& script, const std::exception_ptr& loadError) {
        ApplyProfile(script);
        if (loadError) std::rethrow_exception(loadError);
        for (auto& language : languages_)
            script.Languages.AddLanguage(std::move(language.FileName), language.Number,
                                         language.Line);
        if (languageError_) std::rethrow_exception(languageError_);
        EndLevel();  // after a fault there is none: the faulty level is dropped
        for (auto& level : levels_) script.Levels.AddLevel(std::move(level));
        if (levelError_) std::rethrow_exception(levelError_);
        return dropped_ + levels_.size();
    }

private:
    enum class Part { Before, Inside, After };

    // Every "File=" line after the first "[LANGUAGE]" line, up to the next section header.
    void LanguageLine(std::string_view line) {
        if (languages_part_ == Part::Before) {
            if (EqualsUpper(line, "[LANGUAGE]")) languages_part_ = Part::Inside;
            return;
        }
        if (languages_part_ == Part::After || line.empty()) return;
        if (const TKeyLine keyLine(line); EqualsUpper(keyLine.key, "FILE")) {
            try {
                const std::string value(keyLine.value);
                std::string number = GetField(value, 1, ',');
                TrimLeading(' ', number);
                const std::uint8_t n = Low8(StrToInt(number));
                languages_.push_back(TLanguage{GetField(value, 2, ','), n, lineNo_});
            } catch (EError& e) {
                // Marked here rather than caught and raised again on the way: a second
                // unwinding of the stack costs more than the rest of the line.
                if (e.Line() == 0) e.SetLine(lineNo_);
                languageError_ = std::current_exception();
                languages_part_ = Part::After;
            }
        } else if (line.front() == '[') {
            languages_part_ = Part::After;
        }
    }

    // From the first "[LEVEL]" line on: each "[LEVEL]" line starts a level, any other section
    // header ends one, and its lines belong to no level.
    void LevelLine(std::string_view line) {
        if (levels_part_ != Part::Inside) {
            if (levels_part_ == Part::After || !EqualsUpper(line, "[LEVEL]")) return;
            levels_part_ = Part::Inside;
        }
        if (line.empty()) return;
        if (line.front() == '[') {
            EndLevel();
            if (EqualsUpper(line, "[LEVEL]")) current_ = std::make_unique<TLevel>();
            return;
        }
        if (!current_) return;
        try {
            const TKeyLine keyLine(line);
            ApplyKey(*current_, keyLine.key, keyLine.value, lineNo_, spare_);
        } catch (EError& e) {
            if (e.Line() == 0) e.SetLine(lineNo_);
            levelError_ = std::current_exception();
            levels_part_ = Part::After;
            current_.reset();
        }
    }

    void EndLevel() {
        if (!current_) return;
        if (keepLevels_) {
            levels_.push_back(std::move(current_));
            return;
        }
        if (levelOut_ && *levelOut_) (*levelOut_)(*current_);
        ++dropped_;
        for (auto* list : {&current_->Puzzles, &current_->PuzzleCombos, &current_->Keys,
                           &current_->Pickups})
            while (!list->Empty()) spare_.push_back(list->Delete(list->Count() - 1));
        current_.reset();
    }

    void ApplyProfile(TScript& script) const {
        const auto read = [&](TProfileKey key, std::string_view defaultValue) {
            const auto* v = profile_.Wanted(key);
            return v ? std::string_view(v->text) : defaultValue;
        };
        script.Version = "1.0";
        script.Note = "";

        script.PsxLevelExt = read(PsxLevel, ".PSX");
        script.PsxCutExt = read(PsxCut, ".CUT");
        script.PsxFmvExt = read(PsxFmv, ".FMV");
        script.PcLevelExt = read(PcLevel, ".RE4");
        script.PcCutExt = read(PcCut, ".RE4");
        script.PcFmvExt = read(PcFmv, ".BIK");

        // The writer's keys first; the older spellings only where those are absent.
        const auto option = [&](TProfileKey key, TProfileKey olderKey) {
            return profile_.Wanted(key) ? read(key, "") : read(olderKey, "");
        };
        script.LoadSave = ParseFlag(read(LoadSave, "ENABLED"));
        script.TitleOption = ParseFlag(read(TitleOption, "ENABLED"));
        script.PlayAnyLevel = ParseFlag(option(PlayAnyLevel, AnyLevel));
        script.FlyCheat = ParseFlag(read(FlyCheat, ""));
        script.DemoDisc = ParseFlag(option(DemoDisc, DemoDisk));

        script.InputTimeout = 18000;

        if (const auto* camera = profile_.Wanted(TitleCamera))
            script.TitleCamera = AtLine(camera->line, [&] { return ParseCamera(camera->text); });
        else
            script.TitleCamera = DefaultTitleCamera;
        if (const auto* level = profile_.Wanted(TitleLevel)) {
            script.TitleLevel = GetField(level->text, 1, ',');
            script.TitleTrack =
                Low16(AtLine(level->line, [&] { return StrToInt(GetField(level->text, 2, ',')); }));
            script.TitleLevelLine = level->line;
        } else {
            script.TitleLevel = "data\\title";  // the default "data\\title,104"
            script.TitleTrack = 104;
            script.TitleLevelLine = 0;
        }
    }

    bool keepLevels_ = true;
    const TScript::TLevelOut* levelOut_ = nullptr;
    int lineNo_ = 0;
    TProfileReader profile_{ProfileKeys};
    Part languages_part_ = Part::Before;
    std::vector<TLanguage> languages_;
    std::exception_ptr languageError_;
    Part levels_part_ = Part::Before;
    std::vector<std::unique_ptr<TLevel>> levels_;
    std::unique_ptr<TLevel> current_;
    std::size_t dropped_ = 0;
    TSpareItems spare_;
    std::exception_ptr levelError_;
};

// True once the four headers have been seen.
class THeaderCheck {
public:
    void Line(std::string_view line) {
        if (line.empty() || line.front() != '[') return;
        title_ = title_ || EqualsUpper(line, "[TITLE]");
        options_ = options_ || EqualsUpper(line, "[OPTIONS]");
        language_ = language_ || EqualsUpper(line, "[LANGUAGE]");
        level_ = level_ || EqualsUpper(line, "[LEVEL]");
    }
    bool AllSeen() const { return title_ && options_ && language_ && level_; }

private:
    bool title_ = false, options_ = false, language_ = false, level_ = false;
};

}  // namespace

bool IsScriptText(std::string_view text) {
    THeaderCheck check;
    ForEachLine(text, [&](std::string_view line) { check.Line(line); });
    return check.AllSeen();
}

// Reads only as far as the last of the four headers.
bool IsScriptFile(const std::string& fileName) {
    THeaderCheck check;
    TLineSplitter splitter;
    const auto line = [&](std::string_view l) { check.Line(l); };
    ReadFilePieces(fileName, [&](std::string_view piece) {
        return splitter.Feed(piece, line) && !check.AllSeen();
    });
    splitter.Finish(line);
    return check.AllSeen();
}

void TScript::ReadFromText(std::string_view text) {
    TScriptLines lines;
    ForEachLine(text, [&](std::string_view line) { lines.Line(line); });
    lines.ApplyTo(*this, nullptr);
}

namespace {

// The same work as ReadFromText, on the file's lines as they are read: the file is never
// held whole. A file that cannot be read gives no lines: the profile defaults are still
// set before its error is raised.
std::size_t ReadFile(TScript& script, const std::string& fileName, bool keepLevels,
                     const TScript::TLevelOut* levelOut = nullptr) {
    TScriptLines lines(keepLevels, levelOut);
    std::exception_ptr loadError;
    try {
        ForEachFileLine(fileName, [&](std::string_view line) { lines.Line(line); });
    } catch (const EError&) {
        loadError = std::current_exception();
        lines = TScriptLines(keepLevels, levelOut);
    }
    return lines.ApplyTo(script, loadError);
}

}  // namespace

void TScript::ReadFromFile(const std::string& fileName) {
    ReadFile(*this, fileName, true);
}

std::size_t TScript::ReadCountingLevels(const std::string& fileName, const TLevelOut& level) {
    return ReadFile(*this, fileName, false, &level);
}
