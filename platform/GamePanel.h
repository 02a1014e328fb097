#pragma once

#include <QPushButton>
#include <QRgb>
#include <QString>
#include <QWidget>

class QLabel;

// A panel of the game's own, drawn inside the game window: opaque night blue within a thin pale
// edge, its labels in pale letters. We paint it and set its colours ourselves, so no desktop theme
// changes it, and its letters stay bright should it ever be disabled.
class GamePanel : public QWidget {
public:
    explicit GamePanel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A button of the game's panels: dark with a pale edge, lit in cyan while it is the chosen
// (default) one; its access key stays underlined. It takes its size from its own letters.
class PanelButton : public QPushButton {
public:
    PanelButton(const QString& text, QWidget* parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The colour a label (or any widget) writes in, whether or not its window takes input.
void SetLetterColour(QWidget& widget, QRgb colour);

// A colour as a style sheet writes it: rgba(r, g, b, a).
QString StyleColour(QRgb colour);
