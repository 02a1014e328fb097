#pragma once

#include "GameError.h"

#include <array>
#include <string>
#include <vector>

[[noreturn]] inline void FailSubscript(long long index) {
    throw PlatformError("Subscript out of range: " + std::to_string(index));
}

// A fixed table of Size entries indexed from First, created in full. An index outside it fails
// like any other statement of the game, never reading past the end.
template <class T, int Size, int First = 0> class Table {
public:
    T& operator()(long long index) { return items_[Checked(index)]; }
    const T& operator()(long long index) const { return items_[Checked(index)]; }
    static constexpr int LastIndex = First + Size - 1;
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }

private:
    static size_t Checked(long long index) {
        if (index < First || index > LastIndex)
            FailSubscript(index);
        return static_cast<size_t>(index - First);
    }
    std::array<T, Size> items_{};
};

// A table indexed from 1, resized as a whole.
template <class T> class TableFrom1 {
public:
    void Resize(size_t count) { items_.assign(count, T{}); }
    void Append(const T& item) { items_.push_back(item); }
    size_t Count() const { return items_.size(); }
    T& operator()(long long index) { return items_[Checked(index)]; }
    const T& operator()(long long index) const { return items_[Checked(index)]; }

private:
    size_t Checked(long long index) const {
        if (index < 1 || index > static_cast<long long>(items_.size()))
            FailSubscript(index);
        return static_cast<size_t>(index - 1);
    }
    std::vector<T> items_;
};
