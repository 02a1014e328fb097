#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Prints any arcade.dat, damaged or not, as level source: what the game would read, with the
// layout and anything odd said in comments. A file the compiler wrote prints back to a source
// that compiles to the same bytes. The file stores no level count, so the level table is taken
// to end at the first entry that lies outside the file or cannot be a level's; counts beyond
// what the file holds are capped at that, so a huge count costs nothing.
void DumpDataFile(const std::vector<uint8_t>& bytes, const std::string& fileName,
                  std::ostream& out);
