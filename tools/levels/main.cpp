#include "DataFileDumper.h"
#include "DataFileWriter.h"
#include "LevelSource.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

// orvane-levels: compiles the level source into arcade.dat, and prints any arcade.dat as source.

namespace {

namespace fs = std::filesystem;

struct ToolFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr const char* Usage = "usage: orvane-levels compile SOURCE -o arcade.dat\n"
                              "       orvane-levels dump arcade.dat\n";

// A folder opens like a file on some systems and reads as nothing: only a regular file will do.
std::ifstream OpenForReading(const std::string& path, std::ios::openmode mode) {
    std::ifstream in(path, mode);
    if (!in || !fs::is_regular_file(path)) {
        throw ToolFailure(path + ": cannot open it for reading");
    }
    return in;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in = OpenForReading(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Written beside the target and renamed over it, so a failed build never leaves half a file.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    const fs::path target(path);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path());
    }
    const fs::path temporary = target.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            fs::remove(temporary);
            throw ToolFailure(path + ": cannot write it");
        }
    }
    fs::rename(temporary, target);
}

int Compile(const std::string& sourcePath, const std::string& outputPath) {
    std::ifstream source = OpenForReading(sourcePath, std::ios::in);
    const LevelSet levels = ParseLevelSource(source, sourcePath);
    WriteBytes(outputPath, WriteDataFile(levels));
    return 0;
}

int Dump(const std::string& path) {
    DumpDataFile(ReadBytes(path), path, std::cout);
    return std::cout.flush() ? 0 : 1;
}

int Run(const std::vector<std::string>& args) {
    if (args.size() == 4 && args[0] == "compile" && args[2] == "-o") {
        return Compile(args[1], args[3]);
    }
    if (args.size() == 2 && args[0] == "dump") {
        return Dump(args[1]);
    }
    std::cerr << Usage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const SourceError& mistake) {
        std::cerr << mistake.what() << '\n'; // file:line: message, as editors expect
        return 1;
    } catch (const std::exception& failure) {
        std::cerr << "orvane-levels: " << failure.what() << '\n';
        return 1;
    }
}
