#pragma once

#include "platform/ScenePainter.h"
#include "world/World.h"

class QPainter;

// The game window's picture within `region`: the night sky covering the whole window, whatever its
// size and shape, and the sprites of the picture taken last of the world's scene. Painting a region
// gives exactly the pixels a whole frame has there.
void PaintGameFrame(QPainter& painter, const SceneFrame& frame, const World& world,
                    PictureCache& pictures, const QRegion& region, QSize windowSize,
                    qreal pixelRatio = 1.0);

constexpr const char* GameBackground = ":/art/background.svg";
