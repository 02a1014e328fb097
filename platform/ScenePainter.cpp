#include "ScenePainter.h"

#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QPixmap Render(const QString& source, QSize pixels) {
    QSvgRenderer renderer(source);
    if (pixels.isEmpty())
        pixels = renderer.defaultSize();
    QPixmap pixmap(pixels.expandedTo(QSize(1, 1)));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return pixmap;
}

struct Placed {
    const Sprite* sprite;
    int pool;
};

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

const QPixmap& PictureCache::At(const QString& source, QSize pixels) {
    const QString key =
        source + '@' + QString::number(pixels.width()) + 'x' + QString::number(pixels.height());
    auto found = pixmaps_.find(key);
    if (found == pixmaps_.end())
        found = pixmaps_.emplace(key, Render(source, pixels)).first;
    return found->second;
}

const QPixmap& PictureCache::Natural(const QString& source) {
    return At(source, QSize());
}

void PaintScene(QPainter& painter, const Scene& scene, PictureCache& pictures,
                double twipsPerPixel) {
    std::vector<Placed> visible;
    for (size_t p = 0; p < scene.Pools().size(); ++p) {
        const SpritePool& pool = *scene.Pools()[p];
        const auto& elements = pool.Elements();
        const auto& loaded = pool.Loaded();
        for (size_t i = 0; i < elements.size(); ++i)
            if (loaded[i] && elements[i].Visible)
                visible.push_back({&elements[i], static_cast<int>(p)});
    }
    std::sort(visible.begin(), visible.end(),
              [](const Placed& a, const Placed& b) { return a.sprite->z < b.sprite->z; });

    FramePictures frame(scene, pictures);
    for (const Placed& placed : visible) {
        const Sprite& s = *placed.sprite;
        // Sprites snap to whole pixels so they stay crisp while they move.
        const QPoint at(static_cast<int>(std::lround(s.Left / twipsPerPixel)),
                        static_cast<int>(std::lround(s.Top / twipsPerPixel)));
        const QSize size(static_cast<int>(std::lround(s.Width / twipsPerPixel)),
                         static_cast<int>(std::lround(s.Height / twipsPerPixel)));
        if (!size.isEmpty())
            painter.drawPixmap(at, frame.At(placed.pool, s.look, size));
    }
}
