#include "GamePanel.h"

#include "PanelColours.h"

#include <QPainter>
#include <QPalette>

using namespace PanelColours;

GamePanel::GamePanel(QWidget* parent) : QWidget(parent) {
    // Every pixel is the panel's own: nothing of the game behind it needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetLetterColour(*this, Letters);
}

void GamePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(Panel));
    painter.setPen(QColor::fromRgb(PanelEdge));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

PanelButton::PanelButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAttribute(Qt::WA_Hover); // brighter under the pointer
}

QSize PanelButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const QSize letters = metrics.size(Qt::TextShowMnemonic, text());
    const int pad = metrics.height() / 3;
    return {letters.width() + 6 * pad, letters.height() + 2 * pad};
}

void PanelButton::paintEvent(QPaintEvent*) {
    const bool chosen = isDefault();
    QColor fill = QColor::fromRgb(chosen ? ChosenButton : Button);
    if (isDown())
        fill = QColor::fromRgb(PressedButton);
    else if (underMouse())
        fill = fill.lighter(140);
    const qreal edge = chosen ? 2 : 1;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgb(chosen ? ChosenButtonEdge : ButtonEdge), edge));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2), 3,
                            3);
    painter.setPen(QColor::fromRgb(Letters));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

void SetLetterColour(QWidget& widget, QRgb colour) {
    QPalette palette = widget.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, QColor::fromRgb(colour));
        // A style that etches disabled letters draws the etching in this colour: the panel's own.
        palette.setColor(group, QPalette::Light, QColor::fromRgb(Panel));
    }
    widget.setPalette(palette);
}

QString StyleColour(QRgb colour) {
    return QString("rgba(%1, %2, %3, %4)")
        .arg(qRed(colour))
        .arg(qGreen(colour))
        .arg(qBlue(colour))
        .arg(qAlpha(colour));
}
