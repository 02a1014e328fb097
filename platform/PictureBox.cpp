#include "PictureBox.h"

#include <QPainter>

void PictureBox::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter(this).drawPixmap(rect(), picture_);
}
