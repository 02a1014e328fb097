#include "windows/WndAbout.h"

#include "core/Tick.h"
#include "platform/QtScreen.h"
#include "platform/QtWindows.h"
#include "ui/AboutBox.h"

#include <QCloseEvent>
#include <QPainter>
#include <QTimer>

namespace {

// A title bar and the desktop's close, which acts as OK: no minimise or maximise box. (Qt adds the
// control menu that goes with a close.) Some window managers (KWin, IceWM) refuse Alt+F4 to a
// window that offers no close, and the player would be left with a box they cannot leave.
constexpr Qt::WindowFlags AboutFrame =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Every label of the box and its button.
QFont AboutFont() {
    return LabelFont(8.25, true);
}

} // namespace

WndAbout::WndAbout(Game& game, HandlerGuard& guard, QWidget* owner)
    : QDialog(owner, AboutFrame), lA0(Label(".:: Orvane ::.", 1320, 120, 1815, 255)),
      lABuild(Label("", 3240, 120, 1335, 255)), lA1(Label("", 1320, 480, 1575, 2295)),
      lA2(Label("", 3240, 480, 1935, 2295)), btnOK(new QPushButton("OK", this)), game_(game),
      guard_(guard), aboutTmr_(guard, [this] {
          AboutStep(film_, aboutTmr_);
          update();
      }) {
    setWindowTitle("About the game");
    setFixedSize(Pixels(5505), Pixels(4830));
    setAttribute(Qt::WA_OpaquePaintEvent);
    KeepOutOfTaskbar(*this);
    btnOK->setGeometry(PixelRect(2280, 4200, 735, 375));
    btnOK->setFont(AboutFont()); // the desktop's button font would win over the box's
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this,
            [this] { guard_.Run([this] { CloseAbout(game_); }); });
}

QLabel* WndAbout::Label(const char* text, double left, double top, double width, double height) {
    auto* label = new QLabel(this);
    SetPlainCaption(*label, text);
    label->setGeometry(PixelRect(left, top, width, height));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A label with a style sheet of its own takes no font from the box: it gets the box's font.
    label->setFont(AboutFont());
    label->setStyleSheet("color: white; background: transparent;");
    return label;
}

// The first showing loads the box: its texts, and the film starts.
void WndAbout::Load() {
    SetPlainCaption(*lA1, ProgrammingAndMusicCredits);
    SetPlainCaption(*lA2, GraphicsCredits);
    SetPlainCaption(*lABuild, BuildText(game_.world.BuildNumber));
    aboutTmr_.SetInterval(TickMs); // the film runs at the pace of the game
    aboutTmr_.SetEnabled(true);
}

void WndAbout::Show() {
    if (!loaded_) {
        loaded_ = true;
        Load();
    }
    ShowDialog(*this, *btnOK);
}

// Esc acts as OK.
void WndAbout::reject() {
    btnOK->click();
}

// The desktop's close button or Alt+F4 acts as OK: the title window must not stay locked.
void WndAbout::closeEvent(QCloseEvent* event) {
    event->ignore();
    btnOK->click();
}

// A desktop that minimises it anyway (from a frame button or a key of its own) would leave the
// title window waiting on a box with no taskbar entry: it comes straight back.
void WndAbout::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                showNormal();
        });
}

void WndAbout::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    PaintScene(painter, film_.scene, pictures_, TwipsPerPixel(), rect());
}
