#include "windows/GameFrame.h"

#include <QPainter>

// Band by band, each painted whole on its own: the sky, then the sprites that reach into it. A clip
// to the whole region would make every picture pay for the region's outline.
void PaintGameFrame(QPainter& painter, const SceneFrame& frame, const World& world,
                    PictureCache& pictures, const QRegion& region, QSize windowSize,
                    qreal pixelRatio) {
    const QPixmap& sky = pictures.CoveringOnBlack(GameBackground, windowSize, pixelRatio);
    const QRect skyBox(QPoint(0, 0), windowSize);
    for (const QRect& band : PaintBands(region)) {
        PaintPart(painter, sky, skyBox, band.intersected(skyBox));
        frame.Paint(painter, world.sprites.scene, pictures, band);
    }
}
