#include "app/Orvane.h"
#include "platform/HandlerGuard.h"

#include <QApplication>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Orvane");
    std::unique_ptr<Orvane> orvane;
    Guarded([&] {
        orvane = std::make_unique<Orvane>();
        orvane->Start();
    });
    if (ProgramEnding())
        return ProgramExitCode();
    const int exitCode = QApplication::exec();
    return ProgramEnding() ? ProgramExitCode() : exitCode;
}
