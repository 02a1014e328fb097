#include "app/Orvane.h"

Orvane::Orvane() {
    game_.screen = &screen_;
    game_.boxes = &boxes_;
    game_.random = &random_;
    game_.audio = &audio_;
    game_.program = &program_;

    wndMain_ = std::make_unique<WndMain>(game_);
    game_.wndMain = wndMain_.get();
    game_.MainAutomation = &wndMain_->MainAutomation();
    game_.sckNet = &wndMain_->sckNet();
    game_.sckServ = &wndMain_->sckServ();
    wndNextLevel_ = std::make_unique<WndNextLevel>(game_);
    game_.wndNextLevel = wndNextLevel_.get();
}

void Orvane::Start() {
    wndStartup_ = std::make_unique<WndStartup>(game_, browser_);
    game_.wndStartup = wndStartup_.get();
    wndStartup_->Show();
}
