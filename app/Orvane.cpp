#include "app/Orvane.h"

#include <QApplication>

Orvane::Orvane() = default;

GameViews Orvane::Views() {
    GameViews views;
    views.wndMain = &wndMain_;
    views.MainAutomation = &wndMain_.MainAutomation();
    views.sckNet = &wndMain_.sckNet();
    views.sckServ = &wndMain_.sckServ();
    views.wndStartup = &wndStartup_;
    views.sckCheckUpdate = &wndStartup_.sckCheckUpdate();
    views.wndNextLevel = &wndNextLevel_;
    views.wndNetError = &wndNetError_;
    views.wndNetwork = &wndNetwork_;
    views.frmConnect = &frmConnect_;
    views.wndAbout = &wndAbout_;
    return views;
}

int Orvane::Run() {
    guard_.Run([this] {
        wndStartup_.Load(); // its news request may fail at once
        wndStartup_.Show();
    });
    if (program_.Ended())
        return program_.ExitCode();
    const int exitCode = QApplication::exec();
    return program_.Ended() ? program_.ExitCode() : exitCode;
}
