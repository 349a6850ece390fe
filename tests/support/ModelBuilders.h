/*
 * Builds a filled-in item record in one call, owned by the caller.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Records.h"

// A new item record with the given fields.
inline std::unique_ptr<TItem> Item(int nr1, const std::string& name, const std::string& data,
                                   int nr2 = 0) {
    auto i = std::make_unique<TItem>();
    // Only the low eight bits survive the cast: 256 becomes 0, -1 becomes 255.
    i->Nr1 = static_cast<std::uint8_t>(nr1);
    i->Nr2 = static_cast<std::uint8_t>(nr2);
    i->Name = name;
    i->Data = data;
    return i;
}
