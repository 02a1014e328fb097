#pragma once

#include <optional>
#include <string_view>

// The lines of the game link and of the news reply begin with a keyword.

inline bool StartsWith(std::string_view line, std::string_view keyword) {
    return line.substr(0, keyword.size()) == keyword;
}

// The rest of the line after its keyword, or nothing when the line does not begin with it.
inline std::optional<std::string_view> AfterKeyword(std::string_view line,
                                                    std::string_view keyword) {
    if (!StartsWith(line, keyword))
        return std::nullopt;
    return line.substr(keyword.size());
}
