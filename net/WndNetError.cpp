#include "net/WndNetError.h"

#include "platform/QtScreen.h"

namespace {
constexpr double NoticeWidth = 2475, NoticeHeight = 585; // twips
}

WndNetError::WndNetError(QWidget* gameWindow)
    : QWidget(gameWindow), lblNetError_(new QLabel("Network Error", this)) {
    setFixedSize(Pixels(NoticeWidth), Pixels(NoticeHeight));
    setPalette(QPalette()); // the platform's default colours, over the black game
    setAutoFillBackground(true);
    // It says something and asks nothing: the mouse ship steers on under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    lblNetError_->setGeometry(PixelRect(240, 120, 2100, 350));
    lblNetError_->setFont(LabelFont(13.5, true));
    ShrinkToFit(*lblNetError_);
    hide();
}

void WndNetError::Create() {
    const QRect area = parentWidget() ? parentWidget()->rect() : QRect();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    show();
    raise();
}
