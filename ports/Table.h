#pragma once

#include "GameError.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

[[noreturn]] inline void FailSubscript(long long index) {
    throw PlatformError("Subscript out of range: " + std::to_string(index));
}

// Where index stands in a table of `count` entries indexed from `first`; an index outside it fails
// like any other statement of the game, never reading past the end.
inline size_t CheckedOffset(long long index, long long first, long long count) {
    if (index < first || index > first + count - 1)
        FailSubscript(index);
    return static_cast<size_t>(index - first);
}

// A fixed table of Size entries indexed from First, created in full.
template <class T, int Size, int First = 0> class Table {
public:
    T& operator()(long long index) { return items_[CheckedOffset(index, First, Size)]; }
    const T& operator()(long long index) const { return items_[CheckedOffset(index, First, Size)]; }
    static constexpr int LastIndex = First + Size - 1;
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }

private:
    std::array<T, Size> items_{};
};

// The same table, knowing the last entry it ever handed out to be changed: every entry past it is
// still as made, so a walk that puts changed entries back (clearing a level) can stop there. The
// mark only grows, as a rule may change an entry through a reference it took before the walk.
template <class T, int Size, int First = 0> class TrackedTable : public Table<T, Size, First> {
    using Base = Table<T, Size, First>;

public:
    using Base::operator();
    T& operator()(long long index) {
        T& entry = Base::operator()(index);
        lastChanged_ = std::max(lastChanged_, index);
        return entry;
    }
    auto begin() {
        lastChanged_ = Base::LastIndex;
        return Base::begin();
    }
    using Base::end;
    // First - 1 while no entry was handed out.
    long long LastChanged() const { return lastChanged_; }

private:
    long long lastChanged_ = First - 1;
};

// A large table of `count` entries indexed from First, of which a game touches a small part at a
// time (16001 lasers, a few dozen in flight): its entries are made in blocks, each on the first use
// of one of its entries, as they were made in full.
template <class T, int First = 0> class BlockTable {
public:
    explicit BlockTable(int count)
        : count_(std::max(count, 0)),
          blocks_((static_cast<size_t>(count_) + BlockSize - 1) / BlockSize) {}

    T& operator()(long long index) { return Entry(Offset(index)); }
    const T& operator()(long long index) const { return Entry(Offset(index)); }
    // The entry when its block has been made, else null: a look that makes nothing.
    T* Find(long long index) { return Made(Offset(index)); }
    const T* Find(long long index) const { return Made(Offset(index)); }
    int LastIndex() const { return First + count_ - 1; }

private:
    static constexpr size_t BlockSize = 64;
    using Block = std::array<T, BlockSize>;

    size_t Offset(long long index) const { return CheckedOffset(index, First, count_); }
    T* Made(size_t offset) const {
        const std::unique_ptr<Block>& block = blocks_[offset / BlockSize];
        return block ? &(*block)[offset % BlockSize] : nullptr;
    }
    // Reading an entry never used makes its block too: the blocks are few, and one way in keeps
    // every entry a real one.
    T& Entry(size_t offset) const {
        std::unique_ptr<Block>& block = blocks_[offset / BlockSize];
        if (!block)
            block = std::make_unique<Block>();
        return (*block)[offset % BlockSize];
    }

    int count_;
    mutable std::vector<std::unique_ptr<Block>> blocks_;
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
