#pragma once

#include "core/Status.h"
#include "platform/ScenePainter.h"

#include <QImage>
#include <QRegion>
#include <QSize>
#include <QString>
#include <optional>

class QPainter;

// The status in the bottom left corner of the game window, the game-over message in its middle,
// and a new player's hint above that, drawn over the game frame. Ships keep the top of the screen
// and enemies rise across all of it, so a low, narrow strip at the bottom edge hides least of the
// play, and it stays below the network game's waiting line. Sizes follow the window's height, and
// every line is drawn from outlines and SVG, so the status is as crisp on a large screen as on a
// small one.
//
// It paints the status it was last given, never the world as it stands at painting time, so a
// partial repaint shows exactly what a whole one does; a new status asks for the old and the new
// places to be painted again.
class StatusOverlay {
public:
    StatusOverlay();
    StatusOverlay(const StatusOverlay&) = delete;
    StatusOverlay& operator=(const StatusOverlay&) = delete;

    // Shows this status in a window of this size from now on. Returns what to paint again: where
    // the old and the new drawings lie, nothing when neither changed.
    QRegion Show(const GameStatus& status, QSize window);
    // Shows nothing until the next Show.
    void Forget();
    // Paints the shown status over the frame where it meets `region`, and nowhere else.
    void Paint(QPainter& painter, PictureCache& pictures, const QRegion& region);

    // Where the corner and the message lie in the window now; empty when nothing is shown there.
    QRect CornerArea() const { return corner_; }
    QRect MessageArea() const { return message_; }
    QRect HintArea() const { return hint_; }

private:
    std::optional<GameStatus> shown_;
    QSize window_;
    QRect corner_;
    QRect message_;
    QRect hint_;
    // Each drawing as painted, made at its first painting after a change.
    QImage cornerImage_;
    QImage messageImage_;
    QImage hintImage_;
    QString family_; // the game's lettering, or the system's stand-in when it could not be loaded
};
