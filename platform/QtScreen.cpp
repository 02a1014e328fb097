#include "QtScreen.h"

#include "GameLettering.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

double TwipsPerPixel() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

int Pixels(double twips) {
    return qRound(twips / TwipsPerPixel());
}

QRect PixelRect(double left, double top, double width, double height) {
    return QRect(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

QFont LabelFont(double points, bool bold) {
    QFont font(LetteringFamily());
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QString LabelText(const std::string& caption) {
    QString text = QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void ShrinkToFit(QLabel& label) {
    QFont font = label.font();
    while (font.pointSizeF() > 6 &&
           QFontMetrics(font).horizontalAdvance(label.text()) > label.contentsRect().width())
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label.setFont(font);
}

void SetPlainCaption(QLabel& label, const std::string& caption) {
    label.setTextFormat(Qt::PlainText);
    label.setText(LabelText(caption));
}

float QtScreen::Width() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return static_cast<float>((screen ? screen->geometry().width() : 0) * TwipsPerPixel());
}

float QtScreen::Height() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return static_cast<float>((screen ? screen->geometry().height() : 0) * TwipsPerPixel());
}
