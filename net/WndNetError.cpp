#include "net/WndNetError.h"

#include "platform/QtScreen.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
constexpr double NoticeWidth = 2475, NoticeHeight = 585; // twips
}

WndNetError::WndNetError()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint),
      lblNetError_(new QLabel("Network Error", this)) {
    setFixedSize(Pixels(NoticeWidth), Pixels(NoticeHeight));
    lblNetError_->setGeometry(PixelRect(240, 120, 2100, 350));
    lblNetError_->setFont(LabelFont(13.5, true));
    ShrinkToFit(*lblNetError_);
}

void WndNetError::Create() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    show();
    raise();
}
