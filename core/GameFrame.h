#pragma once

#include "platform/ScenePainter.h"
#include "world/World.h"

class QPainter;

// The game window's picture within `region`: black, the space background in the top left corner,
// and the sprites of the picture taken last of the world's scene. Painting a region gives exactly
// the pixels a whole frame has there.
void PaintGameFrame(QPainter& painter, const SceneFrame& frame, const World& world,
                    PictureCache& pictures, const QRegion& region);

constexpr const char* GameBackground = ":/art/background.svg";
