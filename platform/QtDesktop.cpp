#include "QtDesktop.h"

#include "ports/GameError.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

void QtBrowser::Open(const std::string& url) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

std::string QtProgram::Folder() const {
    return QCoreApplication::applicationDirPath().toStdString();
}

void QtProgram::End(int exitCode) {
    if (!ended_) {
        ended_ = true;
        exitCode_ = exitCode;
        for (QWidget* window : QApplication::topLevelWidgets())
            window->hide();
        QCoreApplication::exit(exitCode); // leaves nested modal loops too
    }
    throw ProgramEnded{exitCode_};
}
