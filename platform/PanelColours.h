#pragma once

#include <QRgb>

// The colours of everything the game writes over its own screen: the status corner and GAME OVER,
// the radio's subtitles, the boxes shown during play, the interlude and the link's notice. Pale
// letters on night blue, edged in the pale blue of the waiting line.
namespace PanelColours {

// The letters: the words bright, labels and captions quieter, hints in pale blue.
constexpr QRgb Letters = qRgb(0xee, 0xf4, 0xff);
constexpr QRgb QuietLetters = qRgb(0x8e, 0xa4, 0xc8);
constexpr QRgb HintLetters = qRgb(150, 205, 255);

// A veil that keeps the status and the subtitles legible over stars, nebula and sprites alike,
// with a faint edge.
constexpr QRgb Veil = qRgba(3, 7, 20, 178);
constexpr QRgb VeilEdge = qRgba(150, 205, 255, 56);

// The panels that stop or hold the game (the boxes, the interlude, the notice) stand on an opaque
// night blue that nothing in the sky shares, within a thin pale-blue edge.
constexpr QRgb Panel = qRgb(12, 22, 48);
constexpr QRgb PanelEdge = qRgb(110, 170, 230);
constexpr QRgb PanelRule = qRgb(40, 62, 104); // under a box's caption

// A panel's buttons: dark with a pale edge, the chosen one lit in cyan; pressed, brighter still.
constexpr QRgb Button = qRgb(20, 36, 72);
constexpr QRgb ButtonEdge = qRgb(84, 124, 176);
constexpr QRgb ChosenButton = qRgb(26, 84, 128);
constexpr QRgb ChosenButtonEdge = qRgb(96, 232, 255);
constexpr QRgb PressedButton = qRgb(40, 116, 164);

} // namespace PanelColours
