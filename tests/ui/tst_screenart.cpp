// The title picture and the game's mouse pointer as a player sees them on the screen the test runs
// on: registered once for a 1920 x 1080 screen and once for a 2560 x 1440 screen that shows
// everything at twice the size, as desktops set up dense screens.

#include "Fakes.h"
#include "core/WndMain.h"
#include "ui/WndStartup.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QtTest>
#include <algorithm>
#include <cstdlib>

namespace {

const QString TitlePicture = ":/art/startup.svg";

qreal ScreenRatio() {
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

// The picture drawn straight from its vector into an image of this many screen pixels.
QImage Drawn(const QString& source, QSize devicePixels) {
    QImage image(devicePixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(source).render(&painter);
    return image;
}

} // namespace

class ScreenArtTest : public QObject {
    Q_OBJECT
private slots:
    // A circle in the title picture stays a circle on the screens most players have: stretched to
    // the whole screen, the picture is widened about as much as it is heightened.
    void titlePictureKeepsItsShapeOnCommonScreens_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1366 x 768") << QSize(1366, 768);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
        QTest::newRow("2560 x 1440") << QSize(2560, 1440);
        QTest::newRow("3840 x 2160") << QSize(3840, 2160);
    }
    void titlePictureKeepsItsShapeOnCommonScreens() {
        QFETCH(QSize, screen);
        const QRectF drawing = QSvgRenderer(TitlePicture).viewBoxF();
        QVERIFY(!drawing.isEmpty());
        const double widened = screen.width() / drawing.width();
        const double heightened = screen.height() / drawing.height();
        QVERIFY2(
            std::abs(widened / heightened - 1) < 0.01,
            qPrintable(QString("stretched %1 times as wide as high").arg(widened / heightened)));
    }

    // What the player sees under the menu bar is the picture drawn from its vector for the whole
    // screen in the screen's own pixels, not a smaller picture blown up.
    void titlePictureIsDrawnForTheScreen() {
        TestGame t;
        WndStartup startup(t.game, t.guard);
        startup.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&startup));
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        QCOMPARE(startup.size(), screen);
        const QImage shown = startup.centralWidget()->grab().toImage();
        const QSize devicePixels = (QSizeF(screen) * ScreenRatio()).toSize();
        QImage expected = Drawn(TitlePicture, devicePixels).copy(QRect(QPoint(), shown.size()));
        expected.setDevicePixelRatio(shown.devicePixelRatio());
        QCOMPARE(shown.size(), (QSizeF(startup.centralWidget()->size()) * ScreenRatio()).toSize());
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
                 expected.convertToFormat(QImage::Format_RGB32));
    }

    // The pointer is drawn for the screen's pixel density, so it is sharp, and its hot spot, where
    // the mouse ship is centred, is the middle of the red mark between its arrows and of the whole
    // pointer's width: the ship sits under what the player sees as the pointer's centre.
    void pointerMarksWhereTheShipGoes() {
        TestGame t;
        WndMain window(t.game, t.guard);
        const QCursor pointer = window.cursor();
        const QImage picture = pointer.pixmap().toImage();
        const qreal ratio = ScreenRatio();
        QCOMPARE(picture.devicePixelRatio(), ratio);
        QCOMPARE(picture.size(), (QSizeF(32, 32) * ratio).toSize());
        const QPointF hot = QPointF(pointer.hotSpot()) * ratio; // in the picture's own pixels
        QPointF pointerMass, markMass;
        double pointerWeight = 0, markWeight = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                const QPointF middle(x + 0.5, y + 0.5);
                pointerMass += c.alphaF() * middle;
                pointerWeight += c.alphaF();
                if (c.alpha() == 255 &&
                    c.red() - std::max(c.green(), c.blue()) > 48) { // the red mark
                    markMass += middle;
                    markWeight += 1;
                }
            }
        QVERIFY(markWeight > 0);
        const QPointF pointerCentre = pointerMass / pointerWeight;
        const QPointF markCentre = markMass / markWeight;
        QVERIFY2(std::abs(markCentre.x() - hot.x()) <= 0.5 &&
                     std::abs(markCentre.y() - hot.y()) <= 0.5,
                 qPrintable(QString("mark at %1,%2").arg(markCentre.x()).arg(markCentre.y())));
        QVERIFY2(std::abs(pointerCentre.x() - hot.x()) <= 0.25,
                 qPrintable(QString("pointer centred at x %1").arg(pointerCentre.x())));
    }
};

QTEST_MAIN(ScreenArtTest)
#include "tst_screenart.moc"
