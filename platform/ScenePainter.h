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
    // Paints the sprites of the picture taken last that reach into `region`, back to front. The
    // scene gives only their pools' pictures.
    void Paint(QPainter& painter, const Scene& scene, PictureCache& pictures,
               const QRegion& region) const;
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
    std::vector<PoolMemory> pools_;
    bool forgotten_ = true;
};
