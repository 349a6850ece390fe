#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "OwnedList.h"
#include "Records.h"

// The language files of a script, in script order.
class TLanguages {
public:
    OwnedList<TLanguage> Items;

    void AddLanguage(std::string fileName, std::uint8_t number, int line = 0) {
        Items.Add(std::make_unique<TLanguage>(TLanguage{std::move(fileName), number, line}));
    }
    void Clear() { Items.Clear(); }
};
