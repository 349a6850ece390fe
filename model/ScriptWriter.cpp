// Generating the normalised script text from the model, either as a list of lines or as one
// text made and handed on in pieces. Both come from the same code, so they cannot differ.
#include <charconv>
#include <cstring>
#include <string_view>

#include "Codecs.h"
#include "FileSystem.h"
#include "TScript.h"

namespace {

constexpr std::string_view StarLine = ";**************************************";
constexpr std::string_view DashLine = ";--------------------------------------";

// Lines into a list, one string each, sized once: each line is made in one allocation of
// its own size. The strings the list already holds are written over, so that a list made
// again keeps its allocations; the rest are dropped at the end.
class TListOut {
public:
    explicit TListOut(TLines& lines) : lines_(lines) {}
    ~TListOut() { lines_.resize(used_); }
    void Put(std::string_view line) {
        if (used_ < lines_.size())
            lines_[used_].assign(line);
        else
            lines_.emplace_back(line);
        ++used_;
    }

private:
    TLines& lines_;
    std::size_t used_ = 0;
};

// A line put together before it is handed on whole: on the stack when it fits, as nearly
// every line of a script does, otherwise in a scratch text whose room is kept. A script has
// a hundred thousand lines, and growing a string part by part cost more than its bytes.
class TLineBuilder {
public:
    // Room for at most `most` bytes.
    TLineBuilder(std::string& scratch, std::size_t most) {
        if (most > sizeof stack_) {
            if (scratch.size() < most) scratch.resize(most);
            start_ = scratch.data();
        }
        p_ = start_;
    }
    TLineBuilder(const TLineBuilder&) = delete;
    TLineBuilder& operator=(const TLineBuilder&) = delete;

    TLineBuilder& operator<<(std::string_view text) {
        if (!text.empty()) std::memcpy(p_, text.data(), text.size());
        p_ += text.size();
        return *this;
    }
    TLineBuilder& operator<<(char c) {
        *p_++ = c;
        return *this;
    }
    TLineBuilder& Number(unsigned v) {
        p_ = std::to_chars(p_, p_ + 10, v).ptr;
        return *this;
    }
    std::string_view View() const { return {start_, static_cast<std::size_t>(p_ - start_)}; }

private:
    char stack_[256];
    char* start_ = stack_;
    char* p_;
};

template <typename Out>
class TWriter {
public:
    explicit TWriter(Out& out) : out_(out) {}

    void Line(std::string_view text) { out_.Put(text); }

    // "Key=<TAB>value"
    void Key(std::string_view key, std::string_view value) {
        TLineBuilder line(scratch_, key.size() + 2 + value.size());
        line << key << "=\t" << value;
        out_.Put(line.View());
    }

    // "Key=<TAB>text,number"
    void KeyNumbered(std::string_view key, std::string_view text, unsigned number) {
        TLineBuilder line(scratch_, key.size() + 2 + text.size() + 11);
        line << key << "=\t" << text << ',';
        line.Number(number);
        out_.Put(line.View());
    }

    // "Key=<TAB>number,text"
    void KeyNumber(std::string_view key, unsigned number, std::string_view text) {
        TLineBuilder line(scratch_, key.size() + 2 + 11 + text.size());
        line << key << "=\t";
        line.Number(number) << ',' << text;
        out_.Put(line.View());
    }

    // "Key=<TAB>camera"
    void KeyCamera(std::string_view key, const TCamera& camera) {
        value_.clear();
        AppendCamera(value_, camera);
        Key(key, value_);
    }

    // An item line is most of a script.
    void Item(std::string_view key, const TItem& item, bool combination) {
        TLineBuilder line(scratch_, key.size() + 2 + 2 * 4 + item.Name.size() + 1 + item.Data.size());
        line << key << "=\t";
        line.Number(item.Nr1) << ',';
        if (combination) line.Number(item.Nr2) << ',';
        line << item.Name << ',' << item.Data.view();
        out_.Put(line.View());
    }

    void Comment(std::string_view title) {
        Line(DashLine);
        Line(title);
        Line(DashLine);
    }

    void Level(const TLevel& level) {
        Line("[Level]");
        Key("Name", level.Name);
        if (!level.Legend.empty()) Key("Legend", level.Legend);
        Key("Horizon", FlagText(level.Horizon));
        if (!level.Mirror.empty()) Key("Mirror", level.Mirror);
        if (level.Lightning) Key("Lightning", "ENABLED");
        KeyCamera("LoadCamera", level.LoadCamera);
        if (level.ColAddHorizon) Key("ColAddHorizon", FlagText(true));
        if (level.YoungLara) Key("YoungLara", FlagText(true));
        if (level.UVRotate) Key("UVRotate", FlagText(true));
        value_.clear();
        AppendLayer(value_, level.Layer1);
        Key("Layer1", value_);
        for (const auto& item : level.Puzzles) Item("Puzzle", *item, false);
        for (const auto& item : level.Keys) Item("Key", *item, false);
        for (const auto& item : level.Pickups) Item("Pickup", *item, false);
        for (const auto& item : level.PuzzleCombos) Item("PuzzleCombo", *item, true);
        KeyNumbered("Level", level.FileName, level.Track);
        Line("");
    }

    void Script(const TScript& s) {
        Line(StarLine);
        Line(";");
        Line(ShortString<23>(";  Script version " + s.Version.str()).view());
        Line(ShortString<255>(";  " + s.Note.str()).view());
        Line(";");
        Line(StarLine);
        Line("");

        Comment("; Platform Definitions");
        Line("");
        Line("[PSXExtensions]");
        Key("Level", s.PsxLevelExt);
        Key("Cut", s.PsxCutExt);
        Key("FMV", s.PsxFmvExt);
        Line("");
        Line("[PCExtensions]");
        Key("Level", s.PcLevelExt);
        Key("Cut", s.PcCutExt);
        Key("FMV", s.PcFmvExt);
        Line("");

        Comment("; Language Filenames");
        Line("");
        Line("[Language]");
        for (const auto& language : s.Languages.Items)
            KeyNumber("File", language->Number, language->FileName);
        Line("");

        Comment("; Options");
        Line("");
        Line("[Options]");
        Key("LoadSave", FlagText(s.LoadSave));
        Key("Title", FlagText(s.TitleOption));
        Key("PlayAnyLevel", FlagText(s.PlayAnyLevel));
        Key("InputTimeout", IntToStr(s.InputTimeout));
        Key("FlyCheat", FlagText(s.FlyCheat));
        Key("Security", "$55");
        Key("DemoDisc", FlagText(s.DemoDisc));

        Comment("; Title");
        Line("");
        Line("[Title]");
        Line("");
        KeyCamera("LoadCamera", s.TitleCamera);
        KeyNumbered("Level", s.TitleLevel, s.TitleTrack);
        Line("");

        Comment("; Levels");
        Line("");

        for (const auto& level : s.Levels.Items) Level(*level);
    }

private:
    Out& out_;
    std::string scratch_;  // the room of lines too long for the stack
    std::string value_;    // a camera's or a layer's text
};

// The number of lines Script writes, so that the list is sized once: growing a list of a
// million lines would copy it again and again. A wrong count costs only time.
std::size_t LineCount(const TScript& s) {
    std::size_t n = 52 + s.Languages.Items.Count();
    for (const auto& level : s.Levels.Items)
        n += 7 + !level->Legend.empty() + !level->Mirror.empty() + level->Lightning +
             level->ColAddHorizon + level->YoungLara + level->UVRotate + level->Puzzles.Count() +
             level->Keys.Count() + level->Pickups.Count() + level->PuzzleCombos.Count();
    return n;
}

}  // namespace

void TScript::BuildText(TLines& lines) const {
    lines.reserve(LineCount(*this));
    TListOut out(lines);
    TWriter<TListOut>(out).Script(*this);
}

void TScript::WriteText(const std::function<void(std::string_view)>& out) const {
    TLinePieces text(out);
    TWriter<TLinePieces>(text).Script(*this);
    text.Flush();
}

void TScript::SaveText(const std::string& fileName) const {
    ReplaceFileWith(fileName, [&](const TBytesOut& out) { WriteText(out); });
}

std::size_t TScript::ReadWritingLevels(const std::string& fileName,
                                      const std::function<void(std::string_view)>& out) {
    TLinePieces text(out);
    TWriter<TLinePieces> writer(text);
    const std::size_t levels =
        ReadCountingLevels(fileName, [&](const TLevel& level) { writer.Level(level); });
    text.Flush();
    return levels;
}
