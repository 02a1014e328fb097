#pragma once

#include "ports/Ports.h"

// Modal boxes captioned with the program's title.
class QtMessageBoxes : public MessageBoxes {
public:
    void Ok(const std::string& text) override;
    bool YesNo(const std::string& text) override;
};
