#include "PictureBox.h"

#include "ScenePainter.h"

#include <QPainter>

void PictureBox::SetPicture(const QString& source) {
    source_ = source;
    picture_ = QPixmap();
    drawnSize_ = QSize();
    update();
}

// Drawn again only when the box or the screen's pixel ratio has changed since the last time.
void PictureBox::paintEvent(QPaintEvent*) {
    if (source_.isEmpty() || size().isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    if (drawnSize_ != size() || drawnRatio_ != ratio) {
        picture_ = RenderPicture(source_, size(), ratio);
        drawnSize_ = size();
        drawnRatio_ = ratio;
    }
    QPainter(this).drawPixmap(rect(), picture_);
}
