#include "QtDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace {

QWidget* Owner() {
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

// A plain box: the game's boxes carry no information or question icon.
QMessageBox::StandardButton Ask(const std::string& text, QMessageBox::StandardButtons buttons) {
    QPointer<QWidget> owner = Owner();
    QMessageBox box(QMessageBox::NoIcon, ProgramCaption, QString::fromStdString(text), buttons,
                    owner);
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    if (owner && owner->isVisible())
        owner->activateWindow(); // without a window manager the keys would go nowhere
    return answer;
}

} // namespace

void QtMessageBoxes::Ok(const std::string& text) {
    Ask(text, QMessageBox::Ok);
}

bool QtMessageBoxes::YesNo(const std::string& text) {
    return Ask(text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
