#pragma once

#include "GamePanel.h"

#include <QPointer>

class QEventLoop;
class QLabel;
class QPushButton;

// A message box drawn inside one of our windows (the full-screen game window) instead of a window
// of its own: one of the game's panels centred on its host, with the program's caption, the text
// and its buttons, in the game's lettering and colours.
// No desktop can then stack it under the game, list it in a taskbar, place it elsewhere, or hand
// it the keyboard of another program.
//
// Like any modal box it blocks its caller until answered, while timers and the host's other events
// go on. The host keeps the keyboard: while the box is up, the host's keys are the box's (Enter and
// Space press the chosen button, Esc answers OK or No, the arrows and Tab choose between Yes and
// No); a key let go still reaches the host, so a key held into the box is let go there too. The
// mouse reaches the host wherever the box has no button under it. The newest of several boxes
// answers the keys.
class InWindowBox : public GamePanel {
    Q_OBJECT
public:
    InWindowBox(QWidget& host, const QString& caption, const QString& text, bool question);
    ~InWindowBox() override;

    // Shows the box and returns once it is answered: true for OK or Yes. Should the host be hidden
    // meanwhile, the box goes with it and answers OK or No.
    bool Exec();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* AddButton(const QString& text, bool answer);
    void Choose(QPushButton* button);
    void Answer(bool answer);
    bool TakeKey(int key);
    void CentreOnHost();

    QWidget& host_;
    QLabel* caption_ = nullptr;
    QList<QPushButton*> buttons_;
    QPushButton* chosen_ = nullptr;
    QPointer<QEventLoop> loop_;
    bool answer_ = false;
};
