#include "HandlerGuard.h"

#include "QtDialogs.h"

#include <QApplication>
#include <QWidget>

namespace {
bool ending = false;
bool reporting = false; // the error box is up: the world stands still behind it
int exitCode = 0;
} // namespace

bool ProgramEnding() {
    return ending || reporting;
}
int ProgramExitCode() {
    return exitCode;
}

void RequestProgramEnd(int code) {
    if (ending)
        return;
    ending = true;
    exitCode = code;
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    QCoreApplication::exit(code); // leaves nested modal loops too
}

void ReportFatalError(const std::string& text) {
    if (ProgramEnding())
        return;
    reporting = true;
    QtMessageBoxes().Ok(text.empty() ? std::string("Unexpected error") : text);
    RequestProgramEnd(1);
}
