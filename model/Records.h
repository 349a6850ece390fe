#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ShortString.h"

// A camera placement, as a "LoadCamera" value gives it.
struct TCamera {
    double X1 = 0, Y1 = 0, Z1 = 0;
    double X2 = 0, Y2 = 0, Z2 = 0;
    std::uint16_t Room = 0;

    friend bool operator==(const TCamera&, const TCamera&) = default;
};

// The colour of a level's sky layer and its speed.
struct TLayer1 {
    std::uint8_t Red = 10, Green = 10, Blue = 255, Speed = 20;

    friend bool operator==(const TLayer1&, const TLayer1&) = default;
};

// One language file of the script.
struct TLanguage {
    std::string FileName;
    std::uint8_t Number = 0;
    // The line of its "File=" key in the text it was read from, counted from 1; 0 for a
    // language that was not read.
    int Line = 0;
};

// One puzzle, puzzle combination, key or pickup of a level. Nr2 is carried by the script
// text only for puzzle combinations.
struct TItem {
    std::string Name;
    std::uint8_t Nr1 = 0;
    std::uint8_t Nr2 = 0;
    ShortString<40> Data;

    // From a pool (see RecordPool.h): a large script holds tens of thousands of items.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
};
