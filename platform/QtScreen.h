#pragma once

#include "Ports.h"

// The primary screen. Twips become pixels only here and in the painting of scenes.
class QtScreen : public Screen {
public:
    float Width() const override;
    float Height() const override;
};

// Twips per pixel of the primary screen: 1440 / its logical DPI (15 at 96 DPI).
double TwipsPerPixel();
