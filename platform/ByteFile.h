#pragma once

#include <QFile>
#include <cstdint>
#include <string>

// A data file read by byte position, opened and closed within one routine. Positions count from
// 1; reading past the end is not an error and gives zeros. A missing file is created empty.
// The length in bytes of an existing file, opened and closed again; a file that is missing or
// cannot be opened fails, naming it.
long long FileLength(const std::string& path);

class ByteFile {
public:
    explicit ByteFile(const std::string& path); // fails when it can be neither opened nor created

    void Seek(long long position); // position 1 is the first byte; below 1 fails
    uint8_t ReadByte();
    int32_t ReadInt32();              // little-endian
    std::string ReadText(int length); // one character per byte

private:
    void ReadInto(unsigned char* buffer, int length);

    QFile file_;
    long long offset_ = 0;
    long long size_ = 0;
};
