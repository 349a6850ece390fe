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

    void AddLanguage(std::string fileName, std::uint8_t number) {
        Items.Add(std::make_unique<TLanguage>(TLanguage{std::move(fileName), number}));
    }
    void Clear() { Items.Clear(); }
};
