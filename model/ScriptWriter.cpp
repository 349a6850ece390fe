// Generating the normalised script text from the model.
#include <charconv>
#include <string_view>

#include "Codecs.h"
#include "TScript.h"

namespace {

constexpr std::string_view StarLine = ";**************************************";
constexpr std::string_view DashLine = ";--------------------------------------";
constexpr char Tab = '\t';

std::string KeyLine(std::string_view key, std::string_view value) {
    std::string line;
    line.reserve(key.size() + value.size() + 2);
    line += key;
    line += '=';
    line += Tab;
    line += value;
    return line;
}

void AppendNumber(std::string& s, unsigned v) {
    char buf[16];
    s.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// Built in place with one allocation: an item line is most of a script.
void ItemLine(TLines& lines, std::string_view key, const TItem& item, bool combination) {
    std::string& line = lines.emplace_back();
    line.reserve(key.size() + 2 + 8 + item.Name.size() + 2 + item.Data.size());
    line += key;
    line += '=';
    line += Tab;
    AppendNumber(line, item.Nr1);
    line += ',';
    if (combination) {
        AppendNumber(line, item.Nr2);
        line += ',';
    }
    line += item.Name;
    line += ',';
    line += item.Data.view();
}

void Comment(TLines& lines, std::string_view title) {
    lines.emplace_back(DashLine);
    lines.emplace_back(title);
    lines.emplace_back(DashLine);
}

void WriteLevel(TLines& lines, const TLevel& level) {
    lines.emplace_back("[Level]");
    lines.push_back(KeyLine("Name", level.Name));
    if (!level.Legend.empty()) lines.push_back(KeyLine("Legend", level.Legend));
    lines.push_back(KeyLine("Horizon", FlagText(level.Horizon)));
    if (!level.Mirror.empty()) lines.push_back(KeyLine("Mirror", level.Mirror));
    if (level.Lightning) lines.push_back(KeyLine("Lightning", "ENABLED"));
    lines.push_back(KeyLine("LoadCamera", CameraText(level.LoadCamera)));
    if (level.ColAddHorizon) lines.push_back(KeyLine("ColAddHorizon", FlagText(true)));
    if (level.YoungLara) lines.push_back(KeyLine("YoungLara", FlagText(true)));
    if (level.UVRotate) lines.push_back(KeyLine("UVRotate", FlagText(true)));
    lines.push_back(KeyLine("Layer1", LayerText(level.Layer1)));
    for (const auto& item : level.Puzzles) ItemLine(lines, "Puzzle", *item, false);
    for (const auto& item : level.Keys) ItemLine(lines, "Key", *item, false);
    for (const auto& item : level.Pickups) ItemLine(lines, "Pickup", *item, false);
    for (const auto& item : level.PuzzleCombos) ItemLine(lines, "PuzzleCombo", *item, true);
    lines.push_back(KeyLine("Level", level.FileName + ',' + IntToStr(level.Track)));
    lines.emplace_back();
}

}  // namespace

void TScript::BuildText(TLines& lines) const {
    lines.clear();
    lines.emplace_back(StarLine);
    lines.emplace_back(";");
    lines.push_back(ShortString<23>(";  Script version " + Version.str()).str());
    lines.push_back(ShortString<255>(";  " + Note.str()).str());
    lines.emplace_back(";");
    lines.emplace_back(StarLine);
    lines.emplace_back();

    Comment(lines, "; Platform Definitions");
    lines.emplace_back();
    lines.emplace_back("[PSXExtensions]");
    lines.push_back(KeyLine("Level", PsxLevelExt));
    lines.push_back(KeyLine("Cut", PsxCutExt));
    lines.push_back(KeyLine("FMV", PsxFmvExt));
    lines.emplace_back();
    lines.emplace_back("[PCExtensions]");
    lines.push_back(KeyLine("Level", PcLevelExt));
    lines.push_back(KeyLine("Cut", PcCutExt));
    lines.push_back(KeyLine("FMV", PcFmvExt));
    lines.emplace_back();

    Comment(lines, "; Language Filenames");
    lines.emplace_back();
    lines.emplace_back("[Language]");
    for (const auto& language : Languages.Items)
        lines.push_back(KeyLine("File", IntToStr(language->Number) + ',' + language->FileName));
    lines.emplace_back();

    Comment(lines, "; Options");
    lines.emplace_back();
    lines.emplace_back("[Options]");
    lines.push_back(KeyLine("LoadSave", FlagText(LoadSave)));
    lines.push_back(KeyLine("Title", FlagText(TitleOption)));
    lines.push_back(KeyLine("PlayAnyLevel", FlagText(PlayAnyLevel)));
    lines.push_back(KeyLine("InputTimeout", IntToStr(InputTimeout)));
    lines.push_back(KeyLine("FlyCheat", FlagText(FlyCheat)));
    lines.push_back(KeyLine("Security", "$55"));
    lines.push_back(KeyLine("DemoDisc", FlagText(DemoDisc)));

    Comment(lines, "; Title");
    lines.emplace_back();
    lines.emplace_back("[Title]");
    lines.emplace_back();
    lines.push_back(KeyLine("LoadCamera", CameraText(TitleCamera)));
    lines.push_back(KeyLine("Level", TitleLevel + ',' + IntToStr(TitleTrack)));
    lines.emplace_back();

    Comment(lines, "; Levels");
    lines.emplace_back();

    for (const auto& level : Levels.Items) WriteLevel(lines, *level);
}
