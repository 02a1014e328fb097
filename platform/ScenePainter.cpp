#include "ScenePainter.h"

#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The pixmap each pool's look was last drawn with, so that the thousands of same-sized lasers of
// one frame look their picture up once.
class FramePictures {
public:
    FramePictures(const Scene& scene, PictureCache& pictures) : pictures_(pictures) {
        for (const SpritePool* pool : scene.Pools()) {
            looks_.emplace_back();
            for (const std::string& picture : pool->Pictures())
                looks_.back().push_back({QString::fromStdString(picture), QSize(), nullptr});
        }
    }

    const QPixmap& At(int pool, int look, QSize size) {
        Look& last = looks_[static_cast<size_t>(pool)][static_cast<size_t>(look)];
        if (!last.pixmap || last.size != size) {
            last.size = size;
            last.pixmap = &pictures_.At(last.source, size);
        }
        return *last.pixmap;
    }

private:
    struct Look {
        QString source;
        QSize size;
        const QPixmap* pixmap;
    };
    PictureCache& pictures_;
    std::vector<std::vector<Look>> looks_;
};

} // namespace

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

QRect PixelBox(const Sprite& s, double twipsPerPixel) {
    return QRect(ToPixels(s.Left, twipsPerPixel), ToPixels(s.Top, twipsPerPixel),
                 ToPixels(s.Width, twipsPerPixel), ToPixels(s.Height, twipsPerPixel));
}

void PaintScene(QPainter& painter, const Scene& scene, PictureCache& pictures, double twipsPerPixel,
                const QRect& area) {
    SceneFrame frame;
    frame.Take(scene, SceneMotion(), twipsPerPixel, area);
    frame.Paint(painter, scene, pictures, area);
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
                changed(painted.box);
                changed(now.box);
                painted = now;
            }
            if (!painted.box.isEmpty())
                memory.onScreen.push_back(i);
        }
    }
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

void SceneFrame::Paint(QPainter& painter, const Scene& scene, PictureCache& pictures,
                       const QRegion& region) const {
    struct Shown {
        const Painted* painted;
        int pool;
    };
    std::vector<Shown> shown;
    const QRect bounds = region.boundingRect();
    for (size_t p = 0; p < pools_.size() && p < scene.Pools().size(); ++p)
        for (const int i : pools_[p].onScreen) {
            const Painted& painted = pools_[p].painted[static_cast<size_t>(i)];
            if (painted.box.intersects(bounds))
                shown.push_back({&painted, static_cast<int>(p)});
        }
    std::sort(shown.begin(), shown.end(),
              [](const Shown& a, const Shown& b) { return a.painted->z < b.painted->z; });
    FramePictures frame(scene, pictures);
    for (const Shown& s : shown)
        painter.drawPixmap(s.painted->box.topLeft(),
                           frame.At(s.pool, s.painted->look, s.painted->box.size()));
}
