#include "core/GameFrame.h"

#include <QPainter>

void PaintGameFrame(QPainter& painter, const SceneFrame& frame, const World& world,
                    PictureCache& pictures, const QRegion& region) {
    painter.save();
    painter.setClipRegion(region);
    const QRect area = region.boundingRect();
    painter.fillRect(area, Qt::black);
    painter.drawPixmap(area, pictures.Natural(GameBackground), area);
    frame.Paint(painter, world.sprites.scene, pictures, region);
    painter.restore();
}
