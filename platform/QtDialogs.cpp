#include "QtDialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QWidget* Owner() {
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

} // namespace

void QtMessageBoxes::Ok(const std::string& text) {
    QMessageBox::information(Owner(), Caption, QString::fromStdString(text));
}

bool QtMessageBoxes::YesNo(const std::string& text) {
    return QMessageBox::question(Owner(), Caption, QString::fromStdString(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
