// The title picture and the game's mouse pointer as a player sees them on the screen the test runs
// on: registered once for a 1920 x 1080 screen and once for a 2560 x 1440 screen that shows
// everything at twice the size, as desktops set up dense screens.

#include "Fakes.h"
#include "core/FirstSteps.h"
#include "windows/GameFrame.h"
#include "windows/WndMain.h"
#include "windows/WndStartup.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QtMath>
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

// The mean hue, in degrees, of a picture's clearly coloured pixels, each weighed by its colour.
double MeanHue(const QImage& image) {
    double x = 0, y = 0;
    for (int row = 0; row < image.height(); ++row)
        for (int column = 0; column < image.width(); ++column) {
            const QColor colour = QColor::fromRgba(image.pixel(column, row));
            const double weight = colour.hsvSaturationF() * colour.valueF() * colour.alphaF();
            if (colour.hsvHue() < 0 || weight < 0.1)
                continue;
            const double angle = qDegreesToRadians(double(colour.hsvHue()));
            x += weight * std::cos(angle);
            y += weight * std::sin(angle);
        }
    const double hue = qRadiansToDegrees(std::atan2(y, x));
    return hue < 0 ? hue + 360 : hue;
}

double HueApart(double a, double b) {
    const double apart = std::fmod(std::abs(a - b), 360.0);
    return std::min(apart, 360 - apart);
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

    // The night sky behind the game fills every screen, whatever its size and shape: no column
    // and no row of the game window is left black.
    void skyCoversTheGameWindow_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<qreal>("pixelRatio");
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 1.0;
        QTest::newRow("2560 x 1440") << QSize(2560, 1440) << 1.0;
        QTest::newRow("3840 x 2160") << QSize(3840, 2160) << 1.0;
        QTest::newRow("1920 x 1080 shown at twice the size") << QSize(1920, 1080) << 2.0;
        QTest::newRow("5:4, 1280 x 1024") << QSize(1280, 1024) << 1.0;
        QTest::newRow("21:9, 2560 x 1080") << QSize(2560, 1080) << 1.0;
    }
    void skyCoversTheGameWindow() {
        QFETCH(QSize, window);
        QFETCH(qreal, pixelRatio);
        World world;
        PictureCache pictures;
        SceneFrame frame;
        QImage shown((QSizeF(window) * pixelRatio).toSize(), QImage::Format_RGB32);
        shown.setDevicePixelRatio(pixelRatio);
        shown.fill(Qt::black);
        {
            QPainter painter(&shown);
            PaintGameFrame(painter, frame, world, pictures, QRegion(QRect(QPoint(), window)),
                           window, pixelRatio);
        }
        std::vector<bool> columnLit(shown.width()), rowLit(shown.height());
        for (int y = 0; y < shown.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
            for (int x = 0; x < shown.width(); ++x)
                if ((line[x] & 0xffffff) != 0)
                    columnLit[x] = rowLit[y] = true;
        }
        const auto black = [](const std::vector<bool>& lit) {
            return static_cast<int>(std::count(lit.begin(), lit.end(), false));
        };
        QCOMPARE(black(columnLit), 0);
        QCOMPARE(black(rowLit), 0);
    }

    // In a game of two, whose shot is whose shows at a glance: the two players' lasers, drawn as
    // the game draws them, glow in hues far apart, each near its own ship's.
    void twoPlayersLasersDifferInHue() {
        World world;
        world.Mode.twoPlayersOneComputer = true;
        const auto& pictures = world.sprites.img_plLaser.Pictures();
        const auto hueOf = [&](const std::string& picture) {
            return MeanHue(RenderPicture(QString::fromStdString(picture), QSize(5, 26)).toImage());
        };
        const double laser[] = {hueOf(pictures.at(PlayerLaserLook(world.Mode, 0))),
                                hueOf(pictures.at(PlayerLaserLook(world.Mode, 1)))};
        const double ship[] = {MeanHue(RenderPicture(":/art/ship0.svg", QSize(60, 66)).toImage()),
                               MeanHue(RenderPicture(":/art/ship1.svg", QSize(60, 65)).toImage())};
        QVERIFY2(HueApart(laser[0], laser[1]) > 90,
                 qPrintable(QString("hues %1 and %2").arg(laser[0]).arg(laser[1])));
        for (int k = 0; k <= 1; ++k)
            QVERIFY2(HueApart(laser[k], ship[k]) < HueApart(laser[k], ship[1 - k]),
                     qPrintable(QString("laser %1 at hue %2").arg(k).arg(laser[k])));
    }

    // What the player sees under the menu bar is the picture drawn from its vector for the whole
    // screen in the screen's own pixels, not a smaller picture blown up. (A player who has played
    // sees it with no line over it.)
    void titlePictureIsDrawnForTheScreen() {
        TestGame t;
        NoteSteered(t.world);
        NoteFired(t.world);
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
