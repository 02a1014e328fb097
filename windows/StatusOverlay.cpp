#include "windows/StatusOverlay.h"

#include "platform/GameLettering.h"
#include "platform/PanelColours.h"
#include "world/ShipKinds.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <vector>

namespace {

// The ships' own colours: the Kestrel's sky blue and the Sunhawk's gold.
constexpr QRgb KestrelColour = qRgb(0x6c, 0xd0, 0xff);
constexpr QRgb SunhawkColour = qRgb(0xff, 0xc8, 0x4a);
constexpr QRgb LabelColour = PanelColours::QuietLetters; // the words, quieter than the numbers
constexpr QRgb ValueColour = PanelColours::Letters;
constexpr QRgb HintColour = PanelColours::HintLetters;
constexpr QRgb BackingColour = PanelColours::Veil;
constexpr QRgb EdgeColour = PanelColours::VeilEdge;

// A ship's picture keeps the shape of its sprite.
double ShipAspect(int player) {
    const ShipKindInfo& ship = ShipKindTable[player == 1 ? 1 : 0];
    return static_cast<double>(ship.width) / ship.height;
}

// The corner's lettering in pixels: a forty-fifth of the window's height, never too small to read
// on the smallest screen.
int LetterPixels(QSize window) {
    return std::max(12, qRound(window.height() * 0.022));
}

QFont Lettering(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(std::max(1, pixels));
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// One thing the corner draws: a ship's picture, or a run of letters on a baseline.
struct CornerPiece {
    bool ship = false;
    int player = 0;
    QRect icon;
    QString text;
    QRgb colour = 0;
    QPoint baseline;
};

struct CornerLayout {
    QFont font;
    QRect panel;
    std::vector<CornerPiece> pieces;
};

// The corner as one line along the bottom edge: each ship's picture with its lives in its colour,
// then the level and the kills, each word quieter than its number.
CornerLayout LayOutCorner(const GameStatus& status, QSize window, const QString& family) {
    const int letters = LetterPixels(window);
    CornerLayout layout;
    layout.font = Lettering(family, letters);
    const QFontMetrics metrics(layout.font);
    const int iconHeight = qRound(letters * 1.25);
    const int rowHeight = std::max(iconHeight, metrics.height());
    const int pad = std::max(4, letters / 2);
    const int margin = std::max(4, letters / 2);
    const QRect panelBox(margin, window.height() - margin - rowHeight - 2 * pad, 0,
                         rowHeight + 2 * pad);
    const int rowTop = panelBox.top() + pad;
    const int baseline = rowTop + (rowHeight - metrics.height()) / 2 + metrics.ascent();

    int x = panelBox.left() + pad;
    const auto letter = [&](const QString& text, QRgb colour) {
        layout.pieces.push_back({false, 0, QRect(), text, colour, QPoint(x, baseline)});
        x += metrics.horizontalAdvance(text);
    };
    const int gap = letters;
    for (int s = 0; s < status.shipCount; ++s) {
        const ShipLives& ship = status.ships[static_cast<size_t>(s)];
        const int player = ship.player == 1 ? 1 : 0;
        const QRect icon(x, rowTop + (rowHeight - iconHeight) / 2,
                         qRound(iconHeight * ShipAspect(player)), iconHeight);
        layout.pieces.push_back({true, player, icon, QString(), 0, QPoint()});
        x = icon.right() + 1 + letters / 4;
        letter(QString::fromStdString(ship.text), player == 1 ? SunhawkColour : KestrelColour);
        x += gap;
    }
    // "LEVEL 3": the word quiet, the number bright.
    for (const std::string* line : {&status.level, &status.kills}) {
        const QString text = QString::fromStdString(*line);
        const qsizetype space = text.lastIndexOf(' ');
        letter(text.left(space + 1), LabelColour);
        letter(text.mid(space + 1), ValueColour);
        x += gap;
    }
    x -= gap;
    layout.panel = panelBox.adjusted(0, 0, x + pad - panelBox.left(), 0);
    return layout;
}

struct MessageLayout {
    QPainterPath headline; // outlines, so that the large letters stay crisp at any size
    QFont hintFont;
    QPoint hintAt;
    QRect panel;
};

// "GAME OVER" large in the middle of the screen, "Esc for the title" below it.
MessageLayout LayOutMessage(QSize window, const QString& family) {
    MessageLayout layout;
    const int letters = LetterPixels(window);
    const QFont headlineFont = Lettering(family, std::max(32, window.height() / 9));
    layout.hintFont = Lettering(family, qRound(letters * 1.15));
    const QFontMetrics big(headlineFont);
    const QFontMetrics small(layout.hintFont);
    const QString headline = QString::fromUtf8(GameOverHeadline);
    const QString hint = QString::fromUtf8(GameOverHint);
    const int headlineWidth = big.horizontalAdvance(headline);
    const int hintWidth = small.horizontalAdvance(hint);
    const int gap = letters / 2;
    const int height = big.ascent() + big.descent() + gap + small.height();
    const int top = (window.height() - height) / 2;
    const int centre = window.width() / 2;
    layout.headline.addText(centre - headlineWidth / 2, top + big.ascent(), headlineFont, headline);
    layout.hintAt =
        QPoint(centre - hintWidth / 2, top + big.ascent() + big.descent() + gap + small.ascent());
    const int pad = letters * 3 / 2;
    const int width = std::max(headlineWidth, hintWidth) + 2 * pad;
    layout.panel = QRect(centre - width / 2, top - pad / 2, width, height + pad);
    return layout;
}

struct HintLayout {
    QFont font;
    std::vector<std::pair<QString, QPoint>> lines; // each line and where its baseline starts
    QRect panel;
};

// A new player's lines, centred across the screen below the ships and above the middle, where the
// enemies have risen most of their way: quiet, in the pale blue of the waiting line.
HintLayout LayOutHint(const std::string& hint, QSize window, const QString& family) {
    HintLayout layout;
    const int letters = LetterPixels(window);
    layout.font = Lettering(family, qRound(letters * 1.15));
    layout.font.setBold(false);
    const QFontMetrics metrics(layout.font);
    const QStringList lines = QString::fromStdString(hint).split('\n', Qt::SkipEmptyParts);
    const int lineHeight = metrics.lineSpacing();
    const int top = window.height() * 2 / 9;
    const int centre = window.width() / 2;
    int widest = 0;
    for (int n = 0; n < lines.size(); ++n) {
        const int width = metrics.horizontalAdvance(lines[n]);
        widest = std::max(widest, width);
        layout.lines.emplace_back(
            lines[n], QPoint(centre - width / 2, top + n * lineHeight + metrics.ascent()));
    }
    const int pad = letters;
    layout.panel = QRect(centre - widest / 2 - pad, top - pad / 2, widest + 2 * pad,
                         static_cast<int>(lines.size()) * lineHeight + pad);
    return layout;
}

void PaintBacking(QPainter& painter, const QRect& panel, double radius) {
    painter.setPen(QPen(QColor::fromRgba(EdgeColour), 1));
    painter.setBrush(QColor::fromRgba(BackingColour));
    painter.drawRoundedRect(QRectF(panel).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void PaintCorner(QPainter& painter, PictureCache& pictures, const CornerLayout& layout) {
    PaintBacking(painter, layout.panel, layout.panel.height() / 4.0);
    painter.setFont(layout.font);
    for (const CornerPiece& piece : layout.pieces) {
        if (piece.ship) {
            // Rendered at the device's own pixels, so that a scaled desktop shows it as sharp.
            const qreal scale = painter.device()->devicePixelRatioF();
            QPixmap icon =
                pictures.At(ShipKindTable[piece.player].picture, piece.icon.size() * scale);
            icon.setDevicePixelRatio(scale);
            painter.drawPixmap(piece.icon.topLeft(), icon);
        } else {
            painter.setPen(QColor::fromRgb(piece.colour));
            painter.drawText(piece.baseline, piece.text);
        }
    }
}

// The headline burns as the explosions do: pale gold at its top, fire orange at its foot, with a
// faint glow around it.
void PaintMessage(QPainter& painter, const MessageLayout& layout) {
    PaintBacking(painter, layout.panel, layout.panel.height() / 8.0);
    const QRectF letters = layout.headline.boundingRect();
    QLinearGradient fire(letters.topLeft(), letters.bottomLeft());
    fire.setColorAt(0, QColor(0xff, 0xf6, 0xd0));
    fire.setColorAt(0.55, QColor(0xff, 0xc8, 0x4a));
    fire.setColorAt(1, QColor(0xff, 0x7a, 0x1c));
    painter.setPen(QPen(QColor(255, 110, 30, 70), std::max(2.0, letters.height() / 14),
                        Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fire);
    painter.drawPath(layout.headline);
    painter.setPen(QColor::fromRgb(HintColour));
    painter.setFont(layout.hintFont);
    painter.drawText(layout.hintAt, QString::fromUtf8(GameOverHint));
}

void PaintHint(QPainter& painter, const HintLayout& layout) {
    PaintBacking(painter, layout.panel, layout.panel.height() / 6.0);
    painter.setPen(QColor::fromRgb(HintColour));
    painter.setFont(layout.font);
    for (const auto& [line, baseline] : layout.lines)
        painter.drawText(baseline, line);
}

// A drawing rendered once at the device's pixel scale, held to its area, then laid onto the frame
// as it is: every repaint of any part of it gives the same pixels, and no antialiased edge reaches
// past what a change of the status repaints.
template <class Draw> QImage Rendered(const QRect& area, qreal scale, Draw draw) {
    QImage image(area.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(-area.topLeft());
    draw(painter);
    return image;
}

} // namespace

StatusOverlay::StatusOverlay() : family_(LetteringFamily()) {}

void StatusOverlay::Forget() {
    shown_.reset();
    corner_ = message_ = hint_ = QRect();
    cornerImage_ = messageImage_ = hintImage_ = QImage();
}

QRegion StatusOverlay::Show(const GameStatus& status, QSize window) {
    const bool moved = !shown_ || window_ != window;
    GameStatus cornerBefore = shown_.value_or(GameStatus());
    cornerBefore.gameOver = status.gameOver;
    cornerBefore.hint = status.hint;
    const bool cornerChanged = moved || cornerBefore != status;
    const bool messageChanged = moved || shown_->gameOver != status.gameOver;
    const bool hintChanged = moved || shown_->hint != status.hint;
    QRegion changed;
    shown_ = status;
    window_ = window;
    if (cornerChanged) {
        changed += corner_;
        corner_ = LayOutCorner(status, window, family_).panel;
        changed += corner_;
        cornerImage_ = QImage();
    }
    if (messageChanged) {
        changed += message_;
        message_ = status.gameOver ? LayOutMessage(window, family_).panel : QRect();
        changed += message_;
        messageImage_ = QImage();
    }
    if (hintChanged) {
        changed += hint_;
        hint_ = status.hint.empty() ? QRect() : LayOutHint(status.hint, window, family_).panel;
        changed += hint_;
        hintImage_ = QImage();
    }
    return changed;
}

void StatusOverlay::Paint(QPainter& painter, PictureCache& pictures, const QRegion& region) {
    if (!shown_ ||
        (!region.intersects(corner_) && !region.intersects(message_) && !region.intersects(hint_)))
        return;
    const qreal scale = painter.device()->devicePixelRatioF();
    if (region.intersects(corner_) &&
        (cornerImage_.isNull() || cornerImage_.devicePixelRatio() != scale)) {
        const CornerLayout layout = LayOutCorner(*shown_, window_, family_);
        cornerImage_ =
            Rendered(corner_, scale, [&](QPainter& p) { PaintCorner(p, pictures, layout); });
    }
    if (region.intersects(message_) &&
        (messageImage_.isNull() || messageImage_.devicePixelRatio() != scale)) {
        const MessageLayout layout = LayOutMessage(window_, family_);
        messageImage_ = Rendered(message_, scale, [&](QPainter& p) { PaintMessage(p, layout); });
    }
    if (region.intersects(hint_) &&
        (hintImage_.isNull() || hintImage_.devicePixelRatio() != scale)) {
        const HintLayout layout = LayOutHint(shown_->hint, window_, family_);
        hintImage_ = Rendered(hint_, scale, [&](QPainter& p) { PaintHint(p, layout); });
    }
    // As the scene under it, band by band and part by part.
    for (const QRect& band : PaintBands(region)) {
        if (const QRect part = band.intersected(hint_); !part.isEmpty())
            PaintPart(painter, hintImage_, hint_, part);
        if (const QRect part = band.intersected(corner_); !part.isEmpty())
            PaintPart(painter, cornerImage_, corner_, part);
        if (const QRect part = band.intersected(message_); !part.isEmpty())
            PaintPart(painter, messageImage_, message_, part);
    }
}
