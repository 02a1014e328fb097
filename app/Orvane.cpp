#include "app/Orvane.h"

#include <QApplication>

Orvane::Orvane() {
    game_.screen = &screen_;
    game_.boxes = &boxes_;
    game_.random = &random_;
    game_.audio = &audio_;
    game_.program = &program_;
    game_.files = &files_;
    game_.browser = &browser_;

    wndMain_ = std::make_unique<WndMain>(game_, guard_);
    game_.wndMain = wndMain_.get();
    game_.MainAutomation = &wndMain_->MainAutomation();
    game_.sckNet = &wndMain_->sckNet();
    game_.sckServ = &wndMain_->sckServ();
    // The interlude and the notice are drawn inside the game window.
    wndNextLevel_ = std::make_unique<WndNextLevel>(game_, guard_, wndMain_.get());
    game_.wndNextLevel = wndNextLevel_.get();
    wndNetError_ = std::make_unique<WndNetError>(wndMain_.get());
    game_.wndNetError = wndNetError_.get();
}

// The title window's load starts the news check, so it runs under the guard.
void Orvane::CreateFrontEnd() {
    wndStartup_ = std::make_unique<WndStartup>(game_, guard_);
    game_.wndStartup = wndStartup_.get();
    wndAbout_ = std::make_unique<WndAbout>(game_, guard_, wndStartup_.get());
    game_.wndAbout = wndAbout_.get();
    wndNetwork_ = std::make_unique<WndNetwork>(game_, guard_, wndStartup_.get());
    game_.wndNetwork = wndNetwork_.get();
    frmConnect_ = std::make_unique<frmConnect>(game_, guard_, wndNetwork_.get());
    game_.frmConnect = frmConnect_.get();
}

int Orvane::Run() {
    guard_.Run([this] {
        CreateFrontEnd();
        wndStartup_->Show();
    });
    if (program_.Ended())
        return program_.ExitCode();
    const int exitCode = QApplication::exec();
    return program_.Ended() ? program_.ExitCode() : exitCode;
}
