#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// A picture stretched over its box that looks the same whether its window takes input or not:
// a label would grey it out while the window is disabled. It is drawn from its SVG source at the
// box's own size in the screen's device pixels, so a full-screen picture is as sharp on a dense
// screen as on any other, never a small picture blown up.
class PictureBox : public QWidget {
public:
    using QWidget::QWidget;
    void SetPicture(const QString& source);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString source_;
    QPixmap picture_;
    QSize drawnSize_;      // the box's size when `picture_` was drawn
    qreal drawnRatio_ = 0; // and the screen's pixel ratio
};
