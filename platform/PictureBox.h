#pragma once

#include <QPixmap>
#include <QWidget>

// A picture stretched over its box that looks the same whether its window takes input or not:
// a label would grey it out while the window is disabled.
class PictureBox : public QWidget {
public:
    using QWidget::QWidget;
    void SetPicture(const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};
