#pragma once

#include "ports/Ports.h"

// The program folder's files on disk.
class QtFiles : public Files {
public:
    std::unique_ptr<OpenFile> Open(const std::string& path) override;
    long long Length(const std::string& path) override;
};
