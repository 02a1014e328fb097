#include "QtDialogs.h"

#include "InWindowBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>

namespace {

QWidget* Owner() {
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

// Room for the caption and a window manager's buttons beside it in the title bar, which a box as
// narrow as "PAUSE MODE" would cut to its first letter.
constexpr int TitleBarButtonsRoom = 160; // pixels

void FitTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + TitleBarButtonsRoom;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// A plain box: the game's boxes carry no information or question icon.
QMessageBox::StandardButton AskInDialog(const std::string& text,
                                        QMessageBox::StandardButtons buttons) {
    QPointer<QWidget> owner = Owner();
    QMessageBox box(QMessageBox::NoIcon, ProgramCaption, QString::fromStdString(text), buttons,
                    owner);
    FitTitle(box);
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    if (owner && owner->isVisible())
        owner->activateWindow(); // without a window manager the keys would go nowhere
    return answer;
}

} // namespace

bool QtMessageBoxes::Ask(const std::string& text, bool question) {
    if (gameWindow_ && gameWindow_->isVisible()) {
        InWindowBox box(*gameWindow_, ProgramCaption, QString::fromStdString(text), question);
        return box.Exec();
    }
    const auto buttons = question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
    return AskInDialog(text, buttons) != QMessageBox::No;
}

void QtMessageBoxes::Ok(const std::string& text) {
    Ask(text, false);
}

bool QtMessageBoxes::YesNo(const std::string& text) {
    return Ask(text, true);
}
