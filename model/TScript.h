#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "LineList.h"
#include "Records.h"
#include "ShortString.h"
#include "TLanguages.h"
#include "TLevels.h"

// The whole level script in memory: title screen, header values, platform extensions,
// languages, options and levels. It validates nothing; every field takes what its type
// can hold.
class TScript {
public:
    // The title screen.
    TCamera TitleCamera;
    std::string TitleLevel;
    std::uint16_t TitleTrack = 0;
    // The line of the title's "Level=" key (TitleLevel and TitleTrack) in the text last
    // read, counted from 1; 0 when that text gave none or nothing was read.
    int TitleLevelLine = 0;

    ShortString<5> Version;
    ShortString<255> Note;
    ShortString<4> PcLevelExt;
    ShortString<4> PcCutExt;
    ShortString<4> PcFmvExt;
    ShortString<4> PsxLevelExt;
    ShortString<4> PsxCutExt;
    ShortString<4> PsxFmvExt;
    TLanguages Languages;
    bool LoadSave = true;
    bool TitleOption = true;
    bool PlayAnyLevel = false;
    bool FlyCheat = false;
    bool DemoDisc = false;
    std::int32_t InputTimeout = 18000;
    TLevels Levels;

    // A script in its reset state.
    TScript() = default;
    // A script read from the file; an empty name gives the reset state. Passes on every
    // failure of the read.
    explicit TScript(const std::string& fileName);

    TScript(const TScript&) = delete;
    TScript& operator=(const TScript&) = delete;

    // Empties the levels and languages and restores the options. The title, header values
    // and extensions keep what they hold.
    void Reset();

    // Appends what the file holds to this script (see the reader). Errors from a line of
    // the file carry its line number.
    void ReadFromFile(const std::string& fileName);

    // Reads as ReadFromFile does, with the same results and errors, except that the file's
    // levels are counted, not kept: each is handed to `level` (when given) as soon as it is
    // complete, and dropped. Returns their number. For a check, which needs no more, and for
    // writing a large script without holding it whole. Levels may have been handed on
    // before an error is raised.
    using TLevelOut = std::function<void(const TLevel&)>;
    std::size_t ReadCountingLevels(const std::string& fileName, const TLevelOut& level = {});

    // The same read on a text in memory: ReadFromFile does this work on the file's bytes,
    // with the same results and errors.
    void ReadFromText(std::string_view text);

    // Replaces the lines with the script text generated from the model.
    void BuildText(TLines& lines) const;

    // The same text with CR LF after every line, as SaveLines would write BuildText's
    // lines, handed to `out` in pieces as it is made, so that it is never held whole.
    void WriteText(const std::function<void(std::string_view)>& out) const;

    // Replaces the file atomically with that text (see ReplaceFile).
    void SaveText(const std::string& fileName) const;

    // Reads as ReadCountingLevels does, and hands each level's text to `out`, in pieces, as
    // WriteText makes it, as the levels complete. After a read that has succeeded, WriteText
    // followed by those pieces gives the text that ReadFromFile and WriteText would have
    // given: the file is read once and its levels are never all held. Pieces may have been
    // handed on before an error is raised.
    std::size_t ReadWritingLevels(const std::string& fileName,
                                  const std::function<void(std::string_view)>& out);
};

// True when the file holds the four section header lines "[TITLE]", "[OPTIONS]",
// "[LANGUAGE]" and "[LEVEL]", each alone on its line, in any letter case.
// Throws EFOpenError when the file cannot be opened.
bool IsScriptFile(const std::string& fileName);
// The same check on a text in memory.
bool IsScriptText(std::string_view text);
