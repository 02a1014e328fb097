#pragma once

#include <QLabel>
#include <QTimer>

// A line of words at the bottom centre of its window, in the game's lettering, for a while: what
// the radio says as its clip plays, or the sound settings a key just changed. It lies above the
// status corner's line, lets the mouse through, and a new line replaces the one still shown.
class SubtitleLine : public QLabel {
    Q_OBJECT
public:
    explicit SubtitleLine(QWidget* window);
    void Say(const QString& words, int milliseconds);

private:
    void PlaceInWindow();
    QTimer shown_;
};
