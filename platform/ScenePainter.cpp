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
    const QString* picture;
};

} // namespace

const QPixmap& PictureCache::At(const QString& source, QSize pixels) {
    const QString key =
        source + '@' + QString::number(pixels.width()) + 'x' + QString::number(pixels.height());
    auto found = pixmaps_.find(key);
    if (found == pixmaps_.end())
        found = pixmaps_.insert(key, Render(source, pixels));
    return *found;
}

const QPixmap& PictureCache::Natural(const QString& source) {
    return At(source, QSize());
}

void PaintScene(QPainter& painter, const Scene& scene, PictureCache& pictures,
                double twipsPerPixel) {
    std::vector<std::vector<QString>> names;
    for (const SpritePool* pool : scene.Pools()) {
        names.emplace_back();
        for (const std::string& picture : pool->Pictures())
            names.back().push_back(QString::fromStdString(picture));
    }

    std::vector<Placed> visible;
    for (size_t p = 0; p < scene.Pools().size(); ++p) {
        const SpritePool& pool = *scene.Pools()[p];
        const auto& elements = pool.Elements();
        const auto& loaded = pool.Loaded();
        for (size_t i = 0; i < elements.size(); ++i)
            if (loaded[i] && elements[i].Visible)
                visible.push_back({&elements[i], &names[p][static_cast<size_t>(elements[i].look)]});
    }
    std::sort(visible.begin(), visible.end(),
              [](const Placed& a, const Placed& b) { return a.sprite->z < b.sprite->z; });

    for (const Placed& placed : visible) {
        const Sprite& s = *placed.sprite;
        // Sprites snap to whole pixels so they stay crisp while they move.
        const QPoint at(static_cast<int>(std::lround(s.Left / twipsPerPixel)),
                        static_cast<int>(std::lround(s.Top / twipsPerPixel)));
        const QSize size(static_cast<int>(std::lround(s.Width / twipsPerPixel)),
                         static_cast<int>(std::lround(s.Height / twipsPerPixel)));
        if (!size.isEmpty())
            painter.drawPixmap(at, pictures.At(*placed.picture, size));
    }
}
