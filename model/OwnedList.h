#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// An ordered list that owns its entries, positions counted from 0. Taking an entry out
// with Delete hands it back to the caller, who decides whether it lives on.
template <typename T>
class OwnedList {
public:
    void Add(std::unique_ptr<T> item) {
        if (!item) return;
        // Room for a few at once: most lists of a level hold a handful, and growing one by
        // one would cost an allocation for each of the first entries.
        if (items_.capacity() == 0) items_.reserve(4);
        items_.push_back(std::move(item));
    }

    // Puts the entry at the position, the entries from there on one place further; a
    // position past the end appends.
    void Insert(std::size_t index, std::unique_ptr<T> item) {
        if (!item) return;
        index = std::min(index, items_.size());
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    }

    std::unique_ptr<T> Delete(std::size_t index) {
        auto item = std::move(items_.at(index));
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        return item;
    }

    // The position of the entry, or -1 when the list does not hold it.
    int IndexOf(const T* item) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == item) return static_cast<int>(i);
        return -1;
    }

    T& Get(std::size_t index) const { return *items_.at(index); }
    T& operator[](std::size_t index) const { return *items_[index]; }
    std::size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    void Clear() { items_.clear(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::unique_ptr<T>> items_;
};
