#pragma once

#include "ports/Ports.h"

// The primary screen. Twips become pixels only here and in the painting of scenes.
class QtScreen : public Screen {
public:
    float Width() const override;
    float Height() const override;
};

#include <QFont>
#include <QRect>

// Twips per pixel of the primary screen: 1440 / its logical DPI (15 at 96 DPI).
double TwipsPerPixel();

// Window layouts are given in twips; these place controls in pixels.
int Pixels(double twips);
QRect PixelRect(double left, double top, double width, double height);

// The game's label font: its own lettering at a size in points, the same on every desktop.
QFont LabelFont(double points, bool bold);

// A label's caption as the game writes it, one character per byte: a carriage return, a line
// feed, or both together each break the line once.
QString LabelText(const std::string& caption);

class QLabel;
// Shrinks a one-line label's font until its caption fits its width: the game's own font may be
// missing, and a wider stand-in must not cut the caption off.
void ShrinkToFit(QLabel& label);
// A label that shows its caption as plain text only: a caption from outside never loads
// anything it names.
void SetPlainCaption(QLabel& label, const std::string& caption);
