#pragma once

#include "Sprite.h"

#include <QHash>
#include <QPixmap>
#include <QString>

class QPainter;

// Pictures rendered once per size from their SVG sources, so that thousands of sprites cost one
// pixmap blit each.
class PictureCache {
public:
    // The picture at exactly this pixel size, rendered on first use.
    const QPixmap& At(const QString& source, QSize pixels);
    // The picture at its natural size.
    const QPixmap& Natural(const QString& source);

private:
    QHash<QString, QPixmap> pixmaps_;
};

// Paints every visible loaded sprite of a scene, back to front, converting twips to pixels.
void PaintScene(QPainter& painter, const Scene& scene, PictureCache& pictures,
                double twipsPerPixel);
