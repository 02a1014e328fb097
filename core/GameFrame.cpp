#include "core/GameFrame.h"

#include <QPainter>

void PaintGameFrame(QPainter& painter, const World& world, PictureCache& pictures,
                    double twipsPerPixel, const QRegion& region) {
    painter.save();
    painter.setClipRegion(region);
    const QRect area = region.boundingRect();
    painter.fillRect(area, Qt::black);
    painter.drawPixmap(area, pictures.Natural(GameBackground), area);
    PaintScene(painter, world.sprites.scene, pictures, twipsPerPixel, area);
    painter.restore();
}
