#pragma once

#include "Fakes.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// What every fuzz target shares for the life of its process: the application object Qt needs.
// Each input gets a fresh game, its program folder in memory.
class FuzzFixture {
public:
    FuzzFixture() : app_(argc_, argv_) {}

    // A fresh game for the next input, as TestGame makes one, but on what the last handed on: its
    // world made new again in place, its program folder and readied clips. tst_gamestart shows that
    // a game on a reset world goes as on a new one.
    TestGame& NewGame() {
        if (!game_) {
            game_.emplace();
            folderFiles_ = game_->files.contents.size();
            return *game_;
        }
        TestGame::HandedOn last = game_->HandOn();
        game_.reset();
        if (last.folder.contents.size() != folderFiles_)
            __builtin_trap(); // a game made a file: the next input would start with it
        game_.emplace(std::move(last));
        return *game_;
    }

private:
    int argc_ = 1;
    char name_[8] = "fuzzer";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication app_;
    std::optional<TestGame> game_;
    size_t folderFiles_ = 0; // the clips and arcade.dat
};

// The input read as a series of pieces: a length byte, then that many bytes.
class Pieces {
public:
    Pieces(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Done() const { return at_ >= size_; }
    uint8_t Byte() { return Done() ? 0 : data_[at_++]; }
    std::string Next() {
        const size_t length = std::min<size_t>(Byte(), size_ - at_);
        std::string piece(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        return piece;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};
