// Reading a script source into the model: the single sections through the profile reader,
// the language list and the level blocks by scanning lines.
#include <exception>
#include <memory>
#include <optional>

#include "Codecs.h"
#include "Errors.h"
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
std::string ValueOf(std::string_view line) {
    std::string value = GetField(line, 2, '=');
    TrimLeading(' ', value);
    TrimLeading('\t', value);
    return value;
}

std::uint8_t Low8(std::int32_t v) { return static_cast<std::uint8_t>(v); }
std::uint16_t Low16(std::int32_t v) { return static_cast<std::uint16_t>(v); }

// An item line: Nr1, [Nr2,] Name, Data. `fields` is 2 for single items, 3 for combinations.
std::unique_ptr<TItem> NewItem(const std::string& value, int fields) {
    auto item = std::make_unique<TItem>();
    item->Name = GetField(value, fields, ',');
    item->Nr1 = Low8(StrToInt(GetField(value, 1, ',')));
    item->Nr2 = fields == 3 ? Low8(StrToInt(GetField(value, 2, ','))) : 0;
    std::string data = value.substr(static_cast<std::size_t>(
        SeparatorPos(value, ',', static_cast<std::uint8_t>(fields))));
    TrimLeading(' ', data);
    TrimLeading('\t', data);
    item->Data = data;
    return item;
}

void ReadLanguages(const TLines& lines, TLanguages& languages) {
    std::size_t i = 0;
    while (i < lines.size() && !EqualsUpper(lines[i], "[LANGUAGE]")) ++i;
    // Every "File=" line up to the next section header.
    for (++i; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        if (EqualsUpper(KeyOf(line), "FILE")) {
            const std::string value = ValueOf(line);
            std::string number = GetField(value, 1, ',');
            TrimLeading(' ', number);
            const std::uint8_t n = AtLine(static_cast<int>(i + 1), [&] { return Low8(StrToInt(number)); });
            languages.AddLanguage(GetField(value, 2, ','), n);
        } else if (line.front() == '[') {
            break;
        }
    }
}

void ApplyKey(TLevel& level, std::string_view key, const std::string& value) {
    if (EqualsUpper(key, "NAME")) {
        level.Name = value;
    } else if (EqualsUpper(key, "HORIZON")) {
        level.Horizon = ParseFlag(value);
    } else if (EqualsUpper(key, "LIGHTNING")) {
        level.Lightning = ParseFlag(value);
    } else if (EqualsUpper(key, "LEVEL")) {
        level.FileName = GetField(value, 1, ',');
        level.Track = Low16(StrToInt(GetField(value, 2, ',')));
    } else if (EqualsUpper(key, "LOADCAMERA")) {
        level.LoadCamera = ParseCamera(value);
    } else if (EqualsUpper(key, "COLADDHORIZON")) {
        level.ColAddHorizon = ParseFlag(value);
    } else if (EqualsUpper(key, "YOUNGLARA")) {
        level.YoungLara = ParseFlag(value);
    } else if (EqualsUpper(key, "UVROTATE")) {
        level.UVRotate = ParseFlag(value);
    } else if (EqualsUpper(key, "LEGEND")) {
        level.Legend = value;
    } else if (EqualsUpper(key, "LAYER1")) {
        level.Layer1 = ParseLayer(value);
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

void ReadLevels(const TLines& lines, TLevels& levels) {
    std::size_t i = 0;
    while (i < lines.size() && !EqualsUpper(lines[i], "[LEVEL]")) ++i;
    std::unique_ptr<TLevel> current;
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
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
        const std::string value = ValueOf(line);
        AtLine(static_cast<int>(i + 1), [&] { ApplyKey(*current, KeyOf(line), value); });
    }
    levels.AddLevel(std::move(current));
}

}  // namespace

bool IsScriptText(const TLines& lines) {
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

bool IsScriptFile(const std::string& fileName) { return IsScriptText(LoadLines(fileName)); }

void TScript::ReadFromFile(const std::string& fileName) {
    // The file is loaded once and serves both the profile reads and the line scans. A file
    // that cannot be opened still yields the profile defaults before its error is raised.
    TLines lines;
    std::exception_ptr loadError;
    try {
        lines = LoadLines(fileName);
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
