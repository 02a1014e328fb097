#include "HandlerGuard.h"

#include "QtDialogs.h"

#include <QApplication>
#include <QWidget>

namespace {
bool ending = false;
int exitCode = 0;
} // namespace

bool ProgramEnding() {
    return ending;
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
    if (ending)
        return;
    QtMessageBoxes().Ok(text.empty() ? std::string("Unexpected error") : text);
    RequestProgramEnd(1);
}
