#pragma once

#include "ports/Sprite.h"

#include <QPixmap>
#include <QRegion>
#include <QString>
#include <unordered_map>
#include <vector>

class QPainter;

// The picture drawn from its SVG source to fill `pixels` (its natural size when empty), in the
// device pixels of a screen with this pixel ratio: drawn from the vector at the size it is shown,
// it stays as sharp as the screen can show it.
QPixmap RenderPicture(const QString& source, QSize pixels, qreal pixelRatio = 1.0);

// Pictures rendered once per size from their SVG sources, so that thousands of sprites cost one
// pixmap blit each.
class PictureCache {
public:
    // The picture at exactly this pixel size, rendered on first use. The reference stays valid for
    // the cache's lifetime.
    const QPixmap& At(const QString& source, QSize pixels, qreal pixelRatio = 1.0);
    // The picture at its natural size.
    const QPixmap& Natural(const QString& source, qreal pixelRatio = 1.0);

private:
    std::unordered_map<QString, QPixmap> pixmaps_; // nodes stay put: references stay valid
};

// Where a sprite lands on the screen, in whole pixels, so it stays crisp while it moves. A sprite
// placed far off the screen lands far off it, on the same side.
QRect PixelBox(const Sprite& sprite, double twipsPerPixel);

// Paints every visible loaded sprite of a scene that reaches into `area`, back to front,
// converting twips to pixels.
void PaintScene(QPainter& painter, const Scene& scene, PictureCache& pictures, double twipsPerPixel,
                const QRect& area);

// What changed on the screen since the last frame: for every sprite whose box, picture or place
// in the painting order changed, or that was shown or hidden, where it was and where it is now.
class SceneDamage {
public:
    // The region to repaint now, within `area`. The first frame, and any frame where more has
    // changed than partial painting saves, is the whole area.
    QRegion Since(const Scene& scene, double twipsPerPixel, const QRect& area);
    // The next frame repaints the whole area.
    void Forget() { pools_.clear(); }

private:
    struct Painted {
        QRect box; // empty when not on the screen
        int z = 0;
        int look = 0;
        bool operator!=(const Painted& other) const {
            return box != other.box || (!box.isEmpty() && (z != other.z || look != other.look));
        }
    };
    // What each pool showed at the last frame: by element, and which elements were on the screen.
    struct PoolMemory {
        std::vector<Painted> painted;
        std::vector<int> onScreen;
    };
    std::vector<PoolMemory> pools_;
};
