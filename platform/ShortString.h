#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// A text of at most N bytes behind a length byte, as the script's fixed-size fields and
// the settings records hold it. Storing a longer text keeps its first N bytes. Like the
// records on disk, the bytes after the text keep whatever they held before.
template <std::size_t N>
class ShortString {
    static_assert(N >= 1 && N <= 255, "a length byte holds at most 255");

public:
    static constexpr std::size_t Capacity = N;

    ShortString() : bytes_{} {}
    ShortString(std::string_view text) : ShortString() { Assign(text); }  // NOLINT: cuts like a store

    ShortString& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }

    void Assign(std::string_view text) {
        const std::size_t n = std::min(text.size(), N);
        bytes_[0] = static_cast<std::uint8_t>(n);
        if (n != 0) std::memmove(bytes_.data() + 1, text.data(), n);  // may be its own text
    }

    std::size_t size() const { return bytes_[0]; }
    bool empty() const { return bytes_[0] == 0; }
    std::string_view view() const {
        return {reinterpret_cast<const char*>(bytes_.data()) + 1, size()};
    }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }  // NOLINT: reads like a text

    // The whole record: the length byte and N bytes of room.
    const std::array<std::uint8_t, N + 1>& Raw() const { return bytes_; }
    std::array<std::uint8_t, N + 1>& Raw() { return bytes_; }

    friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }

private:
    std::array<std::uint8_t, N + 1> bytes_;
};
