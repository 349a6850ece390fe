// Reading a script source into the model: the single sections through the profile reader,
// the language list and the level blocks by scanning lines.
#include <exception>
#include <memory>
#include <optional>

#include "Codecs.h"
#include "Errors.h"
#include "FileSystem.h"
#include "ProfileReader.h"
#include "TScript.h"

namespace {

// Compares a text with a capitalised literal, the letters a to z taken as capitals.
bool EqualsUpper(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[i]) return false;
    }
    return true;
}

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

std::string_view KeyOf(std::string_view line) {
    const auto eq = line.find('=');
    return eq == std::string_view::npos ? line : line.substr(0, eq);
}

// The value of a key line: field 2 with "=", without its leading spaces and then TABs.
// GetField without the copy.
std::string_view FieldView(std::string_view text, int n, char separator) {
    std::size_t start = 0;
    for (int field = 1; field < n; ++field) {
        const auto next = text.find(separator, start);
        if (next == std::string_view::npos) break;
        start = next + 1;
    }
    const auto end = text.find(separator, start);
    return text.substr(start, end == std::string_view::npos ? text.npos : end - start);
}

// Leading spaces, then leading TABs.
std::string_view TrimBlanks(std::string_view v) {
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.front() == '\t') v.remove_prefix(1);
    return v;
}

// The value of a key line: field 2 with "=", without its leading spaces and then TABs.
std::string_view ValueOf(std::string_view line) { return TrimBlanks(FieldView(line, 2, '=')); }

std::uint8_t Low8(std::int32_t v) { return static_cast<std::uint8_t>(v); }
std::uint16_t Low16(std::int32_t v) { return static_cast<std::uint16_t>(v); }

// An item line: Nr1, [Nr2,] Name, Data. `fields` is 2 for single items, 3 for combinations.
std::unique_ptr<TItem> NewItem(std::string_view value, int fields) {
    auto item = std::make_unique<TItem>();
    item->Name = FieldView(value, fields, ',');
    item->Nr1 = Low8(StrToInt(FieldView(value, 1, ',')));
    item->Nr2 = fields == 3 ? Low8(StrToInt(FieldView(value, 2, ','))) : 0;
    item->Data = TrimBlanks(value.substr(static_cast<std::size_t>(
        SeparatorPos(value, ',', static_cast<std::uint8_t>(fields)))));
    return item;
}

void ReadLanguages(const TLineViews& lines, TLanguages& languages) {
    std::size_t i = 0;
    while (i < lines.size() && !EqualsUpper(lines[i], "[LANGUAGE]")) ++i;
    // Every "File=" line up to the next section header.
    for (++i; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty()) continue;
        if (EqualsUpper(KeyOf(line), "FILE")) {
            const std::string value(ValueOf(line));
            std::string number = GetField(value, 1, ',');
            TrimLeading(' ', number);
            const std::uint8_t n = AtLine(static_cast<int>(i + 1), [&] { return Low8(StrToInt(number)); });
            languages.AddLanguage(GetField(value, 2, ','), n);
        } else if (line.front() == '[') {
            break;
        }
    }
}

void ApplyKey(TLevel& level, std::string_view key, std::string_view value) {
    if (EqualsUpper(key, "NAME")) {
        level.Name = value;
    } else if (EqualsUpper(key, "HORIZON")) {
        level.Horizon = ParseFlag(std::string(value));
    } else if (EqualsUpper(key, "LIGHTNING")) {
        level.Lightning = ParseFlag(std::string(value));
    } else if (EqualsUpper(key, "LEVEL")) {
        level.FileName = GetField(value, 1, ',');
        level.Track = Low16(StrToInt(GetField(value, 2, ',')));
    } else if (EqualsUpper(key, "LOADCAMERA")) {
        level.LoadCamera = ParseCamera(std::string(value));
    } else if (EqualsUpper(key, "COLADDHORIZON")) {
        level.ColAddHorizon = ParseFlag(std::string(value));
    } else if (EqualsUpper(key, "YOUNGLARA")) {
        level.YoungLara = ParseFlag(std::string(value));
    } else if (EqualsUpper(key, "UVROTATE")) {
        level.UVRotate = ParseFlag(std::string(value));
    } else if (EqualsUpper(key, "LEGEND")) {
        level.Legend = value;
    } else if (EqualsUpper(key, "LAYER1")) {
        level.Layer1 = ParseLayer(std::string(value));
    } else if (EqualsUpper(key, "MIRROR")) {
        level.Mirror = value;
    } else if (EqualsUpper(key, "PUZZLE")) {
        level.Puzzles.Add(NewItem(value, 2));
    } else if (EqualsUpper(key, "KEY")) {
        level.Keys.Add(NewItem(value, 2));
    } else if (EqualsUpper(key, "PICKUP")) {
        level.Pickups.Add(NewItem(value, 2));
    } else if (EqualsUpper(key, "PUZZLECOMBO")) {
        level.PuzzleCombos.Add(NewItem(value, 3));
    }
}

void ReadLevels(const TLineViews& lines, TLevels& levels) {
    std::size_t i = 0;
    while (i < lines.size() && !EqualsUpper(lines[i], "[LEVEL]")) ++i;
    std::unique_ptr<TLevel> current;
    for (; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (EqualsUpper(line, "[LEVEL]")) {
            levels.AddLevel(std::move(current));
            current = std::make_unique<TLevel>();
            continue;
        }
        if (line.empty()) continue;
        // Another section ends the level; its lines belong to no level.
        if (line.front() == '[') {
            levels.AddLevel(std::move(current));
            continue;
        }
        if (!current) continue;
        const std::string_view value = ValueOf(line);
        AtLine(static_cast<int>(i + 1), [&] { ApplyKey(*current, KeyOf(line), value); });
    }
    levels.AddLevel(std::move(current));
}

}  // namespace

template <typename Lines>
bool HasScriptHeaders(const Lines& lines) {
    bool title = false, options = false, language = false, level = false;
    for (const auto& line : lines) {
        if (line.empty() || line.front() != '[') continue;
        title = title || EqualsUpper(line, "[TITLE]");
        options = options || EqualsUpper(line, "[OPTIONS]");
        language = language || EqualsUpper(line, "[LANGUAGE]");
        level = level || EqualsUpper(line, "[LEVEL]");
        if (title && options && language && level) return true;
    }
    return false;
}

bool IsScriptText(const TLines& lines) { return HasScriptHeaders(lines); }

// Looks at the lines where they lie in the file's bytes: no line is copied.
bool IsScriptFile(const std::string& fileName) {
    const std::string bytes = ReadFileBytes(fileName);
    return HasScriptHeaders(SplitLineViews(bytes));
}

void TScript::ReadFromFile(const std::string& fileName) {
    // The file is loaded once and serves both the profile reads and the line scans. A file
    // that cannot be opened still yields the profile defaults before its error is raised.
    // The lines are views into the bytes: a copy of every line would cost as much memory
    // again as the model.
    std::string bytes;
    TLineViews lines;
    std::exception_ptr loadError;
    try {
        bytes = ReadFileBytes(fileName);
        lines = SplitLineViews(bytes);
    } catch (const EError&) {
        loadError = std::current_exception();
    }
    const TProfileReader profile(lines);

    Version = "1.0";
    Note = "";

    PsxLevelExt = profile.ReadString("PSXExtensions", "Level", ".PSX");
    PsxCutExt = profile.ReadString("PSXExtensions", "Cut", ".CUT");
    PsxFmvExt = profile.ReadString("PSXExtensions", "FMV", ".FMV");
    PcLevelExt = profile.ReadString("PCExtensions", "Level", ".RE4");
    PcCutExt = profile.ReadString("PCExtensions", "Cut", ".RE4");
    PcFmvExt = profile.ReadString("PCExtensions", "FMV", ".BIK");

    // The writer's keys first; the older spellings only where those are absent.
    const auto option = [&](std::string_view key, std::string_view olderKey) {
        if (auto v = profile.Find("Options", key)) return v->text;
        return profile.ReadString("Options", olderKey, "");
    };
    LoadSave = ParseFlag(profile.ReadString("Options", "LoadSave", "ENABLED"));
    TitleOption = ParseFlag(profile.ReadString("Options", "Title", "ENABLED"));
    PlayAnyLevel = ParseFlag(option("PlayAnyLevel", "AnyLevel"));
    FlyCheat = ParseFlag(profile.ReadString("Options", "FlyCheat", ""));
    DemoDisc = ParseFlag(option("DemoDisc", "DemoDisk"));

    InputTimeout = 18000;

    const auto title = [&](std::string_view key, std::string_view defaultValue) {
        return profile.Find("Title", key).value_or(
            TProfileReader::Value{std::string(defaultValue), 0});
    };
    const auto camera = title("LoadCamera", "49231,-1445,40383,47042,-346,41382,28");
    TitleCamera = AtLine(camera.line, [&] { return ParseCamera(camera.text); });
    const auto level = title("Level", "data\\title,104");
    TitleLevel = GetField(level.text, 1, ',');
    TitleTrack = Low16(AtLine(level.line, [&] { return StrToInt(GetField(level.text, 2, ',')); }));

    if (loadError) std::rethrow_exception(loadError);

    ReadLanguages(lines, Languages);
    ReadLevels(lines, Levels);
}
