#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Prints any arcade.dat, damaged or not, as level source: what the game would read, with the
// layout and anything odd said in comments. A file the compiler wrote prints back to a source
// that compiles to the same bytes, and any file prints to a source whose compiled file the game
// reads the same, level by level. The file stores no level count, so the level table is taken
// to end where the file ends, where the forbidden list begins, or where its entries would be read
// from records already printed; record counts are capped at the 32767 the game reads and at what
// the file holds, so a huge count costs nothing.
void DumpDataFile(const std::vector<uint8_t>& bytes, const std::string& fileName,
                  std::ostream& out);
