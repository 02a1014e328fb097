/*
 * Reads an opened file by 1-based position, with its size taken once when made; Read zero-fills
 * its buffer before reading, so bytes past the end stay zero, and the typed reads build on it.
 */
#include "ByteFile.h"

#include "GameError.h"

#include <cstring>

ByteFile::ByteFile(Files& files, const std::string& path)
    : file_(files.Open(path)), size_(file_->Size()) {}

void ByteFile::Seek(long long position) {
    if (position < 1)
        throw PlatformError("Bad record number");
    // Position 1 maps to offset 0, so Seek(5) then ReadByte reads the fifth byte.
    offset_ = position - 1;
}

void ByteFile::Read(unsigned char* buffer, int length) {
    std::memset(buffer, 0, static_cast<size_t>(length)); // what lies past the end stays zero
    if (offset_ < size_)
        file_->ReadAt(offset_, buffer, length);
    // Advances even when nothing was read, so PastEnd stays true from then on.
    offset_ += length;
}

uint8_t ByteFile::ReadByte() {
    unsigned char byte;
    Read(&byte, 1);
    return byte;
}

int32_t ByteFile::ReadInt32() {
    unsigned char bytes[4];
    Read(bytes, 4);
    return Int32At(bytes);
}

int32_t Int32At(const unsigned char* bytes) {
    const uint32_t value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                           uint32_t(bytes[3]) << 24;
    int32_t result;
    // The bits are copied rather than cast, so 0x80000001 becomes a negative int32.
    std::memcpy(&result, &value, sizeof result);
    return result;
}

std::string ByteFile::ReadText(int length) {
    std::string text(static_cast<size_t>(length), '\0');
    Read(reinterpret_cast<unsigned char*>(text.data()), length);
    return text;
}
