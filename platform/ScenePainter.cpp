#include "ScenePainter.h"

#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <vector>

QPixmap RenderPicture(const QString& source, QSize pixels, qreal pixelRatio) {
    QSvgRenderer renderer(source);
    if (pixels.isEmpty())
        pixels = renderer.defaultSize();
    if (!(pixelRatio > 0))
        pixelRatio = 1.0;
    const QSize device(qRound(pixels.width() * pixelRatio), qRound(pixels.height() * pixelRatio));
    QPixmap pixmap(device.expandedTo(QSize(1, 1)));
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    pixmap.setDevicePixelRatio(pixelRatio);
    return pixmap;
}

QPixmap RenderCovering(const QString& source, QSize pixels, qreal pixelRatio) {
    if (!(pixelRatio > 0))
        pixelRatio = 1.0;
    const QSize device =
        QSize(qRound(pixels.width() * pixelRatio), qRound(pixels.height() * pixelRatio))
            .expandedTo(QSize(1, 1));
    QImage opaque(device, QImage::Format_RGB32);
    opaque.fill(Qt::black);
    QSvgRenderer renderer(source);
    const QSizeF natural = renderer.defaultSize();
    if (!natural.isEmpty()) {
        const qreal scale =
            std::max(device.width() / natural.width(), device.height() / natural.height());
        const QSizeF drawn = natural * scale;
        const QPointF corner((device.width() - drawn.width()) / 2,
                             (device.height() - drawn.height()) / 2);
        QPainter painter(&opaque);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(corner, drawn));
    }
    QPixmap pixmap = QPixmap::fromImage(opaque);
    pixmap.setDevicePixelRatio(pixelRatio);
    return pixmap;
}

const QPixmap& PictureCache::At(const QString& source, QSize pixels, qreal pixelRatio) {
    const QString key = source + '@' + QString::number(pixels.width()) + 'x' +
                        QString::number(pixels.height()) + '*' + QString::number(pixelRatio);
    auto found = pixmaps_.find(key);
    if (found == pixmaps_.end())
        found = pixmaps_.emplace(key, RenderPicture(source, pixels, pixelRatio)).first;
    return found->second;
}

const QPixmap& PictureCache::Natural(const QString& source, qreal pixelRatio) {
    return At(source, QSize(), pixelRatio);
}

const QPixmap& PictureCache::CoveringOnBlack(const QString& source, QSize pixels,
                                             qreal pixelRatio) {
    Covering& covering = covering_[source];
    if (covering.pixmap.isNull() || covering.pixels != pixels || covering.pixelRatio != pixelRatio)
        covering = {pixels, pixelRatio, RenderCovering(source, pixels, pixelRatio)};
    return covering.pixmap;
}

namespace {

// Beyond every screen, and small enough that a box's far side stays in range.
constexpr int FarthestPixel = 1 << 24;

// Twips in whole pixels. A place far off the screen stays off it on its own side instead of
// wrapping round into view; one that is no number at all lies off to the top left.
int ToPixels(float twips, double twipsPerPixel) {
    const double pixels = twips / twipsPerPixel;
    if (!(pixels > -FarthestPixel))
        return -FarthestPixel;
    if (pixels > FarthestPixel)
        return FarthestPixel;
    return static_cast<int>(std::lround(pixels));
}

} // namespace

std::vector<QRect> PaintBands(const QRegion& region) {
    constexpr int BandLines = 64;
    std::vector<QRect> bands;
    for (const QRect& rect : region)
        for (int top = rect.top(); top <= rect.bottom(); top += BandLines)
            bands.emplace_back(rect.left(), top, rect.width(),
                               std::min(BandLines, rect.bottom() + 1 - top));
    return bands;
}

namespace {

// The part of a picture drawn at `box` that falls in `part`, in the picture's own pixels.
template <class Picture>
QRectF SourceOf(const Picture& picture, const QRect& box, const QRect& part) {
    const qreal ratio = picture.devicePixelRatio();
    const QRect within = part.translated(-box.topLeft());
    return QRectF(within.x() * ratio, within.y() * ratio, within.width() * ratio,
                  within.height() * ratio);
}

} // namespace

void PaintPart(QPainter& painter, const QPixmap& picture, const QRect& box, const QRect& part) {
    painter.drawPixmap(QPointF(part.topLeft()), picture, SourceOf(picture, box, part));
}

void PaintPart(QPainter& painter, const QImage& picture, const QRect& box, const QRect& part) {
    painter.drawImage(QPointF(part.topLeft()), picture, SourceOf(picture, box, part));
}

QRect PixelBox(const Sprite& s, double twipsPerPixel) {
    return QRect(ToPixels(s.Left, twipsPerPixel), ToPixels(s.Top, twipsPerPixel),
                 ToPixels(s.Width, twipsPerPixel), ToPixels(s.Height, twipsPerPixel));
}

void PaintScene(QPainter& painter, const Scene& scene, PictureCache& pictures, double twipsPerPixel,
                const QRect& area) {
    SceneFrame frame;
    frame.Take(scene, SceneMotion(), twipsPerPixel, area);
    for (const QRect& band : PaintBands(area))
        frame.Paint(painter, scene, pictures, band);
}

namespace {

// Past this many changed boxes, or half the area, one full repaint costs less than the region:
// the region's bookkeeping grows with its rectangles, and its pixels approach the whole frame.
constexpr size_t MaxDamageBoxes = 400;

} // namespace

QRegion SceneFrame::Take(const Scene& scene, const SceneMotion& motion, double twipsPerPixel,
                         const QRect& area) {
    const bool whole = forgotten_ || pools_.size() != scene.Pools().size();
    forgotten_ = false;
    if (pools_.size() != scene.Pools().size())
        pools_.assign(scene.Pools().size(), {});
    std::vector<QRect> boxes;
    const auto changed = [&boxes, &area](const QRect& box) {
        const QRect within = box.intersected(area);
        if (!within.isEmpty())
            boxes.push_back(within);
    };
    for (size_t p = 0; p < scene.Pools().size(); ++p) {
        const SpritePool& pool = *scene.Pools()[p];
        PoolMemory& memory = pools_[p];
        memory.painted.resize(static_cast<size_t>(pool.LastIndex()) + 1);
        // What was on the screen and has been unloaded since leaves its box.
        for (const int i : memory.onScreen) {
            Painted& painted = memory.painted[static_cast<size_t>(i)];
            if (!pool.IsLoaded(i)) {
                changed(painted.box);
                painted = {};
            }
        }
        memory.onScreen.clear();
        for (const int i : pool.LoadedIndices()) {
            const Sprite& sprite = pool(i);
            Painted now;
            if (sprite.Visible) {
                const QRect box = PixelBox(motion.Drawn(p, i, sprite), twipsPerPixel);
                if (box.intersects(area))
                    now = {box, sprite.z, sprite.look};
            }
            Painted& painted = memory.painted[static_cast<size_t>(i)];
            if (now != painted) {
                // A sprite that moved a little, as between two pictures, leaves one box for
                // both places: fewer boxes to paint, and hardly more pixels.
                if (now.box.intersects(painted.box) &&
                    (now.box.left() == painted.box.left() || now.box.top() == painted.box.top())) {
                    changed(now.box.united(painted.box));
                } else {
                    changed(painted.box);
                    changed(now.box);
                }
                painted = now;
            }
            if (!painted.box.isEmpty())
                memory.onScreen.push_back(i);
        }
    }
    shown_.clear();
    for (size_t p = 0; p < pools_.size(); ++p)
        for (const int i : pools_[p].onScreen)
            shown_.push_back({&pools_[p].painted[static_cast<size_t>(i)], static_cast<int>(p)});
    std::sort(shown_.begin(), shown_.end(),
              [](const Shown& a, const Shown& b) { return a.painted->z < b.painted->z; });
    long long changedPixels = 0;
    for (const QRect& box : boxes)
        changedPixels += static_cast<long long>(box.width()) * box.height();
    const long long areaPixels = static_cast<long long>(area.width()) * area.height();
    if (whole || boxes.size() > MaxDamageBoxes || 2 * changedPixels > areaPixels)
        return QRegion(area);
    QRegion region;
    for (const QRect& box : boxes)
        region += box;
    return region;
}

// Each sprite is painted only where it meets the area, by the part of its picture that falls
// there.
void SceneFrame::Paint(QPainter& painter, const Scene& scene, PictureCache& pictures,
                       const QRect& area) const {
    for (const Shown& s : shown_) {
        const QRect& box = s.painted->box;
        const QRect part = box.intersected(area);
        if (part.isEmpty())
            continue;
        if (const QPixmap* picture = Picture(scene, pictures, s.pool, s.painted->look, box.size()))
            PaintPart(painter, *picture, box, part);
    }
}

const QPixmap* SceneFrame::Picture(const Scene& scene, PictureCache& pictures, int pool, int look,
                                   QSize size) const {
    if (looksFrom_ != &pictures) {
        looks_.clear();
        looksFrom_ = &pictures;
    }
    if (pool < 0 || static_cast<size_t>(pool) >= scene.Pools().size() || look < 0)
        return nullptr;
    const std::vector<std::string>& names = scene.Pools()[static_cast<size_t>(pool)]->Pictures();
    if (looks_.size() <= static_cast<size_t>(pool))
        looks_.resize(static_cast<size_t>(pool) + 1);
    std::vector<Look>& looks = looks_[static_cast<size_t>(pool)];
    while (looks.size() < names.size())
        looks.push_back({QString::fromStdString(names[looks.size()]), QSize(), nullptr});
    if (static_cast<size_t>(look) >= looks.size())
        return nullptr;
    Look& last = looks[static_cast<size_t>(look)];
    if (!last.pixmap || last.size != size) {
        last.size = size;
        last.pixmap = &pictures.At(last.source, size);
    }
    return last.pixmap;
}
