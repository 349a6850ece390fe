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
constexpr std::string_view Eol = "\r\n";

// Lines into a list, one string each, sized once. The strings the list already holds are
// written over, so that a list made again keeps its allocations; the rest are dropped at the
// end.
class TListOut {
public:
    explicit TListOut(TLines& lines) : lines_(lines) {}
    ~TListOut() { lines_.resize(used_); }
    std::string& Begin(std::size_t size) {
        std::string& line = used_ < lines_.size() ? lines_[used_] : lines_.emplace_back();
        ++used_;
        line.clear();
        line.reserve(size);
        return line;
    }
    void End() {}

private:
    TLines& lines_;
    std::size_t used_ = 0;
};

// Lines into one text, CR LF after each, handed on whenever a piece is full.
class TTextOut {
public:
    explicit TTextOut(const std::function<void(std::string_view)>& out) : out_(out) {
        text_.reserve(FirstRoom);
    }
    std::string& Begin(std::size_t) { return text_; }
    void End() {
        text_ += Eol;
        if (text_.size() >= Piece) Flush();
    }
    void Flush() {
        if (!text_.empty()) out_(text_);
        text_.clear();
    }

private:
    // Large enough that handing it on costs nothing next to making it, small enough to
    // stay in the processor's cache.
    static constexpr std::size_t Piece = 1 << 16;
    // The header of a script and a level or two: a small script's text is made in one
    // allocation, a large one's grows from there to a piece.
    static constexpr std::size_t FirstRoom = 4096;
    const std::function<void(std::string_view)>& out_;
    std::string text_;
};

// Short parts of a line are put together on the stack and appended at once: a script has a
// hundred thousand lines, and each append costs more than the bytes it copies.
char* Put(char* p, std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

char* PutNumber(char* p, unsigned v) {
    return std::to_chars(p, p + 10, v).ptr;
}

template <typename Out>
class TWriter {
public:
    explicit TWriter(Out& out) : out_(out) {}

    void Line(std::string_view text) {
        out_.Begin(text.size()).append(text);
        out_.End();
    }

    // "Key=<TAB>value"
    void Key(std::string_view key, std::string_view value) {
        std::string& line = KeyStart(key, value.size());
        line += value;
        out_.End();
    }

    // "Key=<TAB>text,number"
    void KeyNumbered(std::string_view key, std::string_view text, unsigned number) {
        std::string& line = KeyStart(key, text.size() + 6);
        line += text;
        line += ',';
        AppendNumber(line, number);
        out_.End();
    }

    // "Key=<TAB>number,text"
    void KeyNumber(std::string_view key, unsigned number, std::string_view text) {
        std::string& line = KeyStart(key, text.size() + 4);
        AppendNumber(line, number);
        line += ',';
        line += text;
        out_.End();
    }

    // "Key=<TAB>camera"
    void KeyCamera(std::string_view key, const TCamera& camera) {
        // Six numbers of at most 15 digits, a sign, a point and an exponent each, and a room.
        std::string& line = KeyStart(key, 6 * 24 + 6);
        AppendCamera(line, camera);
        out_.End();
    }

    // An item line is most of a script.
    void Item(std::string_view key, const TItem& item, bool combination) {
        std::string& line = out_.Begin(key.size() + 10 + item.Name.size() + 1 + item.Data.size());
        char head[MaxKey + 10];  // "Key=<TAB>", two numbers below 256 and their commas
        char* p = Put(Put(head, key.substr(0, MaxKey)), "=\t");
        p = PutNumber(p, item.Nr1);
        *p++ = ',';
        if (combination) {
            p = PutNumber(p, item.Nr2);
            *p++ = ',';
        }
        line.append(head, p);
        line += item.Name;
        char tail[1 + decltype(item.Data)::Capacity];
        p = Put(tail + 1, item.Data.view());
        tail[0] = ',';
        line.append(tail, p);
        out_.End();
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
        std::string& layer = KeyStart("Layer1", 15);
        AppendLayer(layer, level.Layer1);
        out_.End();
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
    // The longest key the writer writes is "ColAddHorizon".
    static constexpr std::size_t MaxKey = 13;

    std::string& KeyStart(std::string_view key, std::size_t valueSize) {
        std::string& line = out_.Begin(key.size() + 2 + valueSize);
        char head[MaxKey + 2];
        line.append(head, Put(Put(head, key.substr(0, MaxKey)), "=\t"));
        return line;
    }

    Out& out_;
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
    TTextOut text(out);
    TWriter<TTextOut>(text).Script(*this);
    text.Flush();
}

void TScript::SaveText(const std::string& fileName) const {
    ReplaceFileWith(fileName, [&](const TBytesOut& out) { WriteText(out); });
}

std::size_t TScript::ReadWritingLevels(const std::string& fileName,
                                      const std::function<void(std::string_view)>& out) {
    TTextOut text(out);
    TWriter<TTextOut> writer(text);
    const std::size_t levels =
        ReadCountingLevels(fileName, [&](const TLevel& level) { writer.Level(level); });
    text.Flush();
    return levels;
}
