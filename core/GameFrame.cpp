#include "core/GameFrame.h"

#include <QPainter>

// Band by band, each painted whole on its own: the background, black beyond it, then the sprites
// that reach into it. A clip to the whole region would make every picture pay for the region's
// outline.
void PaintGameFrame(QPainter& painter, const SceneFrame& frame, const World& world,
                    PictureCache& pictures, const QRegion& region) {
    const QPixmap& background = pictures.NaturalOnBlack(GameBackground);
    const QRect backgroundBox(QPoint(0, 0), background.size());
    for (const QRect& band : PaintBands(region)) {
        const QRect sky = band.intersected(backgroundBox);
        if (sky != band) {
            for (const QRect& black : QRegion(band).subtracted(sky))
                painter.fillRect(black, Qt::black);
        }
        if (!sky.isEmpty())
            PaintPart(painter, background, backgroundBox, sky);
        frame.Paint(painter, world.sprites.scene, pictures, band);
    }
}
