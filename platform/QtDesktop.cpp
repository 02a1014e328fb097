#include "QtDesktop.h"

#include "GameError.h"
#include "HandlerGuard.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

void QtBrowser::Open(const std::string& url) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

std::string QtProgram::Folder() const {
    return QCoreApplication::applicationDirPath().toStdString();
}

void QtProgram::End(int exitCode) {
    RequestProgramEnd(exitCode);
    throw ProgramEnded{exitCode};
}
