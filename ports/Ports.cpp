/*
 * Joins the game's backslash relative paths to a program folder, turning backslashes into forward
 * slashes in the appended part only.
 */
#include "Ports.h"

namespace {

void AppendRelativePath(std::string& path, std::string_view relativePath) {
    const size_t folderLength = path.size();
    path += relativePath;
    // The search starts at the folder's old length, so the folder's text is never rewritten:
    // "/game" plus "\sound\1.wav" gives "/game/sound/1.wav".
    for (size_t at = path.find('\\', folderLength); at != std::string::npos;
         at = path.find('\\', at + 1))
        path[at] = '/';
}

} // namespace

std::string ProgramPath(const Program& program, const std::string& relativePath) {
    std::string path = program.Folder();
    AppendRelativePath(path, relativePath);
    return path;
}

void AssignProgramPath(std::string& path, const std::string& folder,
                       std::string_view relativePath) {
    path = folder;
    AppendRelativePath(path, relativePath);
}
