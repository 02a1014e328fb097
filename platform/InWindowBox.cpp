#include "InWindowBox.h"

#include "GamePanel.h"
#include "PanelColours.h"
#include "QtScreen.h"

#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The box's words wrap before they take more than this share of the host's width.
constexpr double WidestShare = 0.5;

QLabel* BoxLabel(const QString& text, double points, QRgb colour, QWidget* box) {
    auto* label = new QLabel(text, box);
    label->setTextFormat(Qt::PlainText);
    label->setFont(LabelFont(points, true));
    SetLetterColour(*label, colour);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

InWindowBox::InWindowBox(QWidget& host, const QString& caption, const QString& text, bool question)
    : GamePanel(&host), host_(host) {
    // Moves over the panel and clicks beside its buttons are the host's: the mouse ship steers on.
    setMouseTracking(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Pixels(240), Pixels(120), Pixels(240), Pixels(180));
    layout->setSpacing(Pixels(120));
    caption_ = BoxLabel(caption, 9, PanelColours::QuietLetters, this);
    layout->addWidget(caption_);
    QLabel* words = BoxLabel(text, 13.5, PanelColours::Letters, this);
    words->setWordWrap(true);
    words->setMaximumWidth(static_cast<int>(host.width() * WidestShare));
    layout->addWidget(words);
    auto* row = new QHBoxLayout;
    row->addStretch();
    if (question) {
        Choose(AddButton("&Yes", true));
        AddButton("&No", false);
    } else {
        Choose(AddButton("OK", true));
    }
    for (QPushButton* button : buttons_)
        row->addWidget(button);
    row->addStretch();
    layout->addLayout(row);
    hide();
}

InWindowBox::~InWindowBox() {
    host_.removeEventFilter(this);
}

QPushButton* InWindowBox::AddButton(const QString& text, bool answer) {
    auto* button = new PanelButton(text, this);
    button->setFont(LabelFont(11, true));
    button->setMinimumWidth(Pixels(1200));
    button->setFocusPolicy(Qt::NoFocus); // the host keeps the keyboard
    button->setMouseTracking(true);      // a move over a button still steers
    connect(button, &QPushButton::clicked, this, [this, answer] { Answer(answer); });
    buttons_ << button;
    return button;
}

// The chosen button shows as the default one, lit: Enter and Space press it.
void InWindowBox::Choose(QPushButton* button) {
    for (QPushButton* each : buttons_)
        each->setDefault(each == button);
    chosen_ = button;
}

// A fine rule sets the program's caption apart from the words, as a title bar would.
void InWindowBox::paintEvent(QPaintEvent* event) {
    GamePanel::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor::fromRgb(PanelColours::PanelRule));
    const int y = caption_->geometry().bottom() + layout()->spacing() / 2;
    const int margin = layout()->contentsMargins().left() / 2;
    painter.drawLine(margin, y, width() - 1 - margin, y);
}

void InWindowBox::Answer(bool answer) {
    answer_ = answer;
    if (loop_)
        loop_->quit();
}

bool InWindowBox::Exec() {
    answer_ = false;
    host_.installEventFilter(this); // after any older box's: this one sees the keys first
    adjustSize();
    CentreOnHost();
    show();
    raise();
    if (host_.isVisible()) {
        QEventLoop loop;
        loop_ = &loop;
        loop.exec();
    }
    host_.removeEventFilter(this);
    hide();
    return answer_;
}

void InWindowBox::CentreOnHost() {
    const QRect area = host_.rect();
    move(area.center() - rect().center());
}

bool InWindowBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &host_ || !isVisible())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return TakeKey(static_cast<QKeyEvent*>(event)->key());
    case QEvent::ShortcutOverride:
        return true;
    case QEvent::KeyRelease: // the game beneath learns of a key let go: a held arrow stops
        return false;
    case QEvent::Resize:
        CentreOnHost();
        return false;
    case QEvent::Hide:
        Answer(false);
        return false;
    default:
        return false;
    }
}

// Every key is the box's while it is up; only these do anything.
bool InWindowBox::TakeKey(int key) {
    const int chosen = static_cast<int>(buttons_.indexOf(chosen_));
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        chosen_->click();
        break;
    case Qt::Key_Escape:
        buttons_.last()->click(); // OK, or No
        break;
    case Qt::Key_Left:
    case Qt::Key_Backtab:
        Choose(buttons_.at(std::max(0, chosen - 1)));
        break;
    case Qt::Key_Right:
    case Qt::Key_Tab:
        Choose(buttons_.at(std::min(static_cast<int>(buttons_.size()) - 1, chosen + 1)));
        break;
    case Qt::Key_Y:
    case Qt::Key_N:
        if (buttons_.size() == 2)
            buttons_.at(key == Qt::Key_Y ? 0 : 1)->click();
        break;
    default:
        break;
    }
    return true;
}
