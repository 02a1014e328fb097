#include "QtDialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QWidget* Owner() {
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

// A plain box: the game's boxes carry no information or question icon.
QMessageBox::StandardButton Ask(const std::string& text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::NoIcon, ProgramCaption, QString::fromStdString(text), buttons,
                    Owner());
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void QtMessageBoxes::Ok(const std::string& text) {
    Ask(text, QMessageBox::Ok);
}

bool QtMessageBoxes::YesNo(const std::string& text) {
    return Ask(text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
