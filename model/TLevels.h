#pragma once

#include <memory>

#include "OwnedList.h"
#include "TLevel.h"

// The levels of a script, in script order.
class TLevels {
public:
    OwnedList<TLevel> Items;

    // Appends the level; a null level appends nothing.
    void AddLevel(std::unique_ptr<TLevel> level) { Items.Add(std::move(level)); }
};
