#pragma once

#include <string>

// What a voice clip says, as the radio's subtitle shows it: the speaker and their words
// ("Kestrel: Got them!"), from the clips' table. Empty for a clip the table does not name.
std::string ClipWords(const std::string& path);
