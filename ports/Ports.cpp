#include "Ports.h"

std::string ProgramPath(const Program& program, const std::string& relativePath) {
    std::string path = program.Folder();
    for (char c : relativePath)
        path += (c == '\\') ? '/' : c;
    return path;
}
