#pragma once

#include "SceneMotion.h"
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

// The picture drawn from its SVG source over black to cover exactly `pixels`, as
// PictureCache::CoveringOnBlack keeps it.
QPixmap RenderCovering(const QString& source, QSize pixels, qreal pixelRatio = 1.0);

// Pictures rendered once per size from their SVG sources, so that thousands of sprites cost one
// pixmap blit each.
class PictureCache {
public:
    // The picture at exactly this pixel size, rendered on first use. The reference stays valid for
    // the cache's lifetime.
    const QPixmap& At(const QString& source, QSize pixels, qreal pixelRatio = 1.0);
    // The picture at its natural size.
    const QPixmap& Natural(const QString& source, qreal pixelRatio = 1.0);
    // The picture covering exactly `pixels`, its aspect kept: scaled until it fills them, centred,
    // what lies beyond cut off. Over black, with nothing to see through, so painting it is a plain
    // copy, no blending. Only the size asked for last is kept: a window's size changes seldom, and
    // each size of a screen-filling picture is the screen's worth of memory. The reference stays
    // valid until the picture is asked for at another size.
    const QPixmap& CoveringOnBlack(const QString& source, QSize pixels, qreal pixelRatio = 1.0);

private:
    struct Covering {
        QSize pixels;
        qreal pixelRatio = 0;
        QPixmap pixmap;
    };
    std::unordered_map<QString, QPixmap> pixmaps_; // nodes stay put: references stay valid
    std::unordered_map<QString, Covering> covering_;
};

// The rectangles of `region` cut into bands that Qt paints on the calling thread. Qt hands a fill
// or a copy of more than about 96 lines to helper threads, 64 lines each, and waits for them: for
// the small boxes of a picture between ticks, waking them costs far more than the copying.
std::vector<QRect> PaintBands(const QRegion& region);

// Paints the part of `picture`, drawn whole at `box`, that falls within `part`, with no clip: a
// clip costs more than the copying it saves for a few small boxes.
void PaintPart(QPainter& painter, const QPixmap& picture, const QRect& box, const QRect& part);
void PaintPart(QPainter& painter, const QImage& picture, const QRect& box, const QRect& part);

// Where a sprite lands on the screen, in whole pixels, so it stays crisp while it moves. A sprite
// placed far off the screen lands far off it, on the same side.
QRect PixelBox(const Sprite& sprite, double twipsPerPixel);

// Paints every visible loaded sprite of a scene that reaches into `area`, back to front,
// converting twips to pixels.
void PaintScene(QPainter& painter, const Scene& scene, PictureCache& pictures, double twipsPerPixel,
                const QRect& area);

// One picture of a scene as a window shows it: each sprite on the screen with its box in pixels,
// its picture and its place in the painting order, as the motion draws it when the picture is
// taken. The window paints the picture it took, never the scene as it stands at painting time, so
// what changes between taking and painting waits, whole, for the next picture, and painting only
// what changed leaves exactly what painting everything does.
class SceneFrame {
public:
    // Takes the picture of the scene now, within `area`. Returns where it differs from the last
    // one: for every sprite whose box, picture or place in the painting order changed, or that was
    // shown or hidden, where it was and where it is now. The first picture, and any where more has
    // changed than partial painting saves, differs everywhere: the whole area.
    QRegion Take(const Scene& scene, const SceneMotion& motion, double twipsPerPixel,
                 const QRect& area);
    // Paints the sprites of the picture taken last that reach into `area`, back to front. The
    // scene gives only their pools' pictures.
    void Paint(QPainter& painter, const Scene& scene, PictureCache& pictures,
               const QRect& area) const;
    // The next picture differs everywhere; until then the last one is still painted.
    void Forget() { forgotten_ = true; }
    bool Forgotten() const { return forgotten_; }

private:
    struct Painted {
        QRect box; // the whole box of a sprite that reaches into the area; else empty
        int z = 0;
        int look = 0;
        bool operator!=(const Painted& other) const {
            return box != other.box || (!box.isEmpty() && (z != other.z || look != other.look));
        }
    };
    // What each pool shows in the picture: by element, and which elements are on the screen.
    struct PoolMemory {
        std::vector<Painted> painted;
        std::vector<int> onScreen;
    };
    struct Shown {
        const Painted* painted;
        int pool;
    };
    // The pixmap each pool's look was last painted with, so that the thousands of same-sized
    // lasers look their picture up once.
    struct Look {
        QString source;
        QSize size;
        const QPixmap* pixmap;
    };
    const QPixmap* Picture(const Scene& scene, PictureCache& pictures, int pool, int look,
                           QSize size) const;

    std::vector<PoolMemory> pools_;
    std::vector<Shown> shown_; // what is on the screen, back to front
    bool forgotten_ = true;
    mutable std::vector<std::vector<Look>> looks_; // by pool, from the cache looksFrom_
    mutable const PictureCache* looksFrom_ = nullptr;
};
