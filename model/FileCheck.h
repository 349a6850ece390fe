#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "TOpcje.h"
#include "TScript.h"
#include "WavProbe.h"

// The check of a script against the disk: every file the script names is looked for where
// the editor and the compiler look for it.

// What names a file.
enum class TFileOwner {
    Settings,  // a directory setting of TOpcje that the script's files need
    Language,  // a language file
    Title,     // the title's level and its track
    Level,     // a level's file and its track
};

// What is wrong.
enum class TFileFault {
    DirNotSet,    // the directory setting is empty; no file under it was looked for
    Missing,      // no file there
    Unreadable,   // something is there that does not open for reading (a folder, say)
    NotPlayable,  // an audio track that is no WAV file the editor's preview plays
};

struct TFileProblem {
    TFileOwner Owner = TFileOwner::Settings;
    // The language's or level's place in its list, from 0; for a directory setting 0
    // (EditorDir), 1 (AudioDir) or 2 (ScriptDir); 0 for the title.
    std::size_t Index = 0;
    // What names the file, to show (code page 1250): "Menu", "Plansza 3: NAZWA" (counted
    // from 1, with the level's name), "Język 2" (the language's number); "Opcje" for a
    // directory setting.
    std::string Name;
    // The script line that names the file (TLevel::Line, TLanguage::Line,
    // TScript::TitleLevelLine); 0 when the model was not read from a text, and for a
    // directory setting.
    int Line = 0;
    // The full path looked for, in the platform's bytes (FileNameText shows it on a
    // terminal); where a file of another letter case was found in its place, that file's
    // path. Empty for a directory setting.
    std::string Path;
    TFileFault Fault = TFileFault::Missing;
    // What is wrong, in Polish (code page 1250): "brak pliku", "nie można odczytać pliku",
    // "to nie jest plik WAV, który edytor odtworzy: REASON", "katalog Edytor\Audio nie jest
    // ustawiony".
    std::string Message;
};

// Looks for every file the script names and lists what is wrong, in this order:
//   1. the directory settings that are needed and empty (EditorDir, AudioDir, ScriptDir);
//   2. then in the order the script text is written: the languages in list order, the
//      title's level and track, each level's file and track in list order.
// An empty list means every file is there.
//
// Where each file is looked for:
//   - a language: ScriptDir and its file name joined as JoinPath joins them, or the file of
//     that folder in another letter case (the languages page's rule);
//   - a level file and the title's level: the name (its "\" are separators on every
//     system) and PcLevelExt, below EditorDir; every part of the name may be found in
//     another letter case where file names are told apart by it;
//   - an audio track: AudioDir, TrackName(track) and ".wav" joined as the preview joins
//     them, with the preview's letter-case rule; the file must also be a WAV file the
//     preview plays, which `probe` decides (it reads headers only).
// Texts of the model (code page 1250) become path bytes as the editor makes them: on
// Windows the same bytes (the ANSI code page), elsewhere UTF-8.
//
// Each path is looked up once, however many levels name it. Never throws for what it finds
// on the disk.
std::vector<TFileProblem> CheckScriptFiles(const TScript& script, const TOpcje& settings,
                                           const TWavProbe& probe = DefaultWavProbe());
