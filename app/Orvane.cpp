#include "app/Orvane.h"

#include <QApplication>

Orvane::Orvane() {
    game_.screen = &screen_;
    game_.boxes = &boxes_;
    game_.random = &random_;
    game_.audio = &audio_;
    game_.program = &program_;
    game_.browser = &browser_;

    wndMain_ = std::make_unique<WndMain>(game_, guard_);
    game_.wndMain = wndMain_.get();
    game_.MainAutomation = &wndMain_->MainAutomation();
    game_.sckNet = &wndMain_->sckNet();
    game_.sckServ = &wndMain_->sckServ();
    wndNextLevel_ = std::make_unique<WndNextLevel>(game_, guard_);
    game_.wndNextLevel = wndNextLevel_.get();
    wndNetError_ = std::make_unique<WndNetError>();
    game_.wndNetError = wndNetError_.get();
    wndNetwork_ = std::make_unique<WndNetwork>(game_, guard_);
    game_.wndNetwork = wndNetwork_.get();
    frmConnect_ = std::make_unique<frmConnect>(game_, guard_);
    game_.frmConnect = frmConnect_.get();
    wndAbout_ = std::make_unique<WndAbout>(game_, guard_);
    game_.wndAbout = wndAbout_.get();
}

int Orvane::Run() {
    guard_.Run([this] {
        wndStartup_ = std::make_unique<WndStartup>(game_, guard_);
        game_.wndStartup = wndStartup_.get();
        wndStartup_->Show();
    });
    if (program_.Ended())
        return program_.ExitCode();
    const int exitCode = QApplication::exec();
    return program_.Ended() ? program_.ExitCode() : exitCode;
}
