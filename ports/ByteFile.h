#pragma once

#include "Ports.h"

#include <cstdint>
#include <memory>
#include <string>

// A data file read by byte position, opened when made and closed when it goes, within one routine.
// Positions count from 1; reading past the end is not an error and gives zeros. A missing file is
// created empty.
class ByteFile {
public:
    ByteFile(Files& files,
             const std::string& path); // fails when it can be neither opened nor created

    void Seek(long long position); // position 1 is the first byte; below 1 fails
    uint8_t ReadByte();
    int32_t ReadInt32();                          // little-endian
    std::string ReadText(int length);             // one character per byte
    void Read(unsigned char* buffer, int length); // a whole record at once
    // Every further read gives zeros.
    bool PastEnd() const { return offset_ >= size_; }

private:
    std::unique_ptr<OpenFile> file_;
    long long size_; // the file is read within one routine: its size stands meanwhile
    long long offset_ = 0;
};

// The little-endian int32 of four bytes of a record.
int32_t Int32At(const unsigned char* bytes);
