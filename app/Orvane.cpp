#include "app/Orvane.h"

#include <QApplication>
#include <cstdio>

Orvane::Orvane() {
    boxes_.DrawInside(wndMain_); // during play the game window is the only window of ours
    wndMain_.UseSoundSettings(soundSettings_);
    const auto applySoundSettings = [this] {
        audio_.SetVolume(soundSettings_.Loudness());
        audio_.SetEffectsOn(soundSettings_.EffectsOn());
    };
    QObject::connect(&soundSettings_, &SoundSettings::changed, applySoundSettings);
    applySoundSettings();
}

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

// The game link's TCP port: 1200, which every copy of the game speaks, unless ORVANE_LINK_PORT
// names another, so that games on one machine (the desktop checks run side by side) keep apart.
// Both players must then name the same.
int Orvane::LinkPort() {
    const QByteArray setting = qgetenv("ORVANE_LINK_PORT");
    if (setting.isEmpty())
        return GameLinkPort;
    bool number = false;
    const int port = setting.toInt(&number);
    if (number && port >= 1 && port <= 65535)
        return port;
    std::fprintf(stderr, "ORVANE_LINK_PORT is not a port from 1 to 65535; the game uses %d\n",
                 GameLinkPort);
    return GameLinkPort;
}

// How far ahead of the sound server the game's sound is handed over, in milliseconds: as the
// server sets it, unless ORVANE_AUDIO_BUFFER_MS names 1 to 10000 (to try the game on a server
// with a long latency, say).
int Orvane::AudioBufferMs() {
    bool number = false;
    const int ms = qEnvironmentVariableIntValue("ORVANE_AUDIO_BUFFER_MS", &number);
    return number && ms >= 1 && ms <= 10000 ? ms : 0;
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
