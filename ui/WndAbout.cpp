#include "ui/WndAbout.h"

#include "platform/QtScreen.h"
#include "ui/AboutBox.h"

#include <QPainter>

WndAbout::WndAbout(Game& game, HandlerGuard& guard)
    : QWidget(nullptr, Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lA0(Label(".:: Orvane ::.", 1320, 120, 1815, 255)), lABuild(Label("", 3240, 120, 1335, 255)),
      lA1(Label("", 1320, 480, 1575, 2295)), lA2(Label("", 3240, 480, 1935, 2295)),
      btnOK(new QPushButton("OK", this)), game_(game), guard_(guard), aboutTmr_(guard, [this] {
          AboutStep(film_, aboutTmr_);
          update();
      }) {
    setWindowTitle("About the game");
    setFixedSize(Pixels(5505), Pixels(4830));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(LabelFont(8.25, true));
    btnOK->setGeometry(PixelRect(2280, 4200, 735, 375));
    connect(btnOK, &QPushButton::clicked, this,
            [this] { guard_.Run([this] { CloseAbout(game_); }); });
}

QLabel* WndAbout::Label(const char* text, double left, double top, double width, double height) {
    auto* label = new QLabel(this);
    SetPlainCaption(*label, text);
    label->setGeometry(PixelRect(left, top, width, height));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setStyleSheet("color: white; background: transparent;");
    return label;
}

// The first showing loads the box: its texts, and the film starts.
void WndAbout::Load() {
    SetPlainCaption(*lA1, ProgrammingAndMusicCredits);
    SetPlainCaption(*lA2, GraphicsCredits);
    SetPlainCaption(*lABuild, BuildText(game_.world.BuildNumber));
    aboutTmr_.SetInterval(50);
    aboutTmr_.SetEnabled(true);
}

void WndAbout::Show() {
    if (!loaded_) {
        loaded_ = true;
        Load();
    }
    show();
    raise();
    activateWindow();
}

void WndAbout::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    PaintScene(painter, film_.scene, pictures_, TwipsPerPixel(), rect());
}
