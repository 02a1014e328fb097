#pragma once

#include "Sprite.h"

#include <QPixmap>
#include <QString>
#include <unordered_map>

class QPainter;

// Pictures rendered once per size from their SVG sources, so that thousands of sprites cost one
// pixmap blit each.
class PictureCache {
public:
    // The picture at exactly this pixel size, rendered on first use. The reference stays valid for
    // the cache's lifetime.
    const QPixmap& At(const QString& source, QSize pixels);
    // The picture at its natural size.
    const QPixmap& Natural(const QString& source);

private:
    std::unordered_map<QString, QPixmap> pixmaps_; // nodes stay put: references stay valid
};

// Paints every visible loaded sprite of a scene, back to front, converting twips to pixels.
void PaintScene(QPainter& painter, const Scene& scene, PictureCache& pictures,
                double twipsPerPixel);
