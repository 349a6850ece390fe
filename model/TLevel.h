#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "OwnedList.h"
#include "Records.h"

// One "[Level]" block of the script. A new level holds the defaults a fresh level gets
// in the editor.
class TLevel {
public:
    std::string Name = "Level";
    std::string FileName = "data\\level";
    std::uint16_t Track = 0;
    bool Horizon = false;
    bool Lightning = false;
    TCamera LoadCamera;
    bool ColAddHorizon = false;
    bool YoungLara = false;
    bool UVRotate = false;
    std::string Legend;
    OwnedList<TItem> Puzzles;
    OwnedList<TItem> PuzzleCombos;
    OwnedList<TItem> Keys;
    OwnedList<TItem> Pickups;
    TLayer1 Layer1;
    ShortString<10> Mirror;
    // The line of its "Level=" key (the file and the track) in the text it was read from,
    // counted from 1; 0 for a level that was not read, or has no such key.
    int Line = 0;

    // From a pool (see RecordPool.h), as items are.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
};

// A copy of the items of one list.
void CopyItems(const OwnedList<TItem>& from, OwnedList<TItem>& to);
// A level with the same values and copies of its items.
std::unique_ptr<TLevel> CopyLevel(const TLevel& level);
