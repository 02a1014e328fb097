#include "level/WndNextLevel.h"

#include "level/Interlude.h"
#include "platform/HandlerGuard.h"
#include "platform/QtScreen.h"

#include <QKeyEvent>

namespace {

constexpr float WindowWidth = 4860; // twips
constexpr float WindowHeight = 945;

int Pixels(double twips) {
    return qRound(twips / TwipsPerPixel());
}

} // namespace

WndNextLevel::WndNextLevel(Game& game)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint), game_(game),
      lblWelldone_(new QLabel(this)), msgTimer_([this] { ResumeAfterInterlude(game_); }) {
    setWindowTitle("Arcade game");
    setFixedSize(Pixels(WindowWidth), Pixels(WindowHeight));
    // The label reaches past the window's right and bottom edges and is cut off there.
    lblWelldone_->setGeometry(Pixels(120), Pixels(120), Pixels(4815), Pixels(1095));
    QFont font("MS Sans Serif");
    font.setPointSizeF(13.5);
    font.setBold(true);
    lblWelldone_->setFont(font);
    lblWelldone_->setWordWrap(true);
    lblWelldone_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void WndNextLevel::SetCaption(const std::string& text) {
    lblWelldone_->setText(QString::fromStdString(text));
}

float WndNextLevel::Width() const {
    return WindowWidth;
}
float WndNextLevel::Height() const {
    return WindowHeight;
}

void WndNextLevel::Move(float left, float top) {
    move(Pixels(left), Pixels(top));
}

void WndNextLevel::Show() {
    show();
    raise();
    activateWindow();
}

void WndNextLevel::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (text.size() == 1)
        Guarded([&] { InterludeKeyPress(game_, text.at(0).unicode()); });
}
