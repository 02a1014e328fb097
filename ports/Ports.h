#pragma once

#include <memory>
#include <string>
#include <string_view>

// What the game's rules need of the platform. Each port has a Qt implementation for the game and a
// fake for tests; the rules never name Qt.

// The whole screen, in twips (1440 to the inch).
class Screen {
public:
    virtual ~Screen() = default;
    virtual float Width() const = 0;
    virtual float Height() const = 0;
};

// A window's timer. Ticks never re-enter their handler.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void SetInterval(int milliseconds) = 0;
    virtual int Interval() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
};

// The caption of the game's windows and boxes.
constexpr const char* ProgramCaption = "Arcade game";

// Modal boxes with the program's caption; they block their caller until dismissed.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void Ok(const std::string& text) = 0;
    virtual bool YesNo(const std::string& text) = 0;
};

// Uniform numbers in [0, 1).
class Random {
public:
    virtual ~Random() = default;
    virtual double Next() = 0;
    virtual void ReseedFromTime() = 0;
};

// Plays wave files by path without blocking: voice clips one at a time, a new clip stopping the
// one still playing, and the battle's effects beside them.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    // Readies a clip ahead of its first request, so that playing it reads no file.
    virtual void Preload(const std::string& path) = 0;
    virtual void Play(const std::string& path) = 0;
    // An effect sounds beside the voice clip and never stops it.
    virtual void PlayEffect(const std::string& path) = 0;
};

// Opens an address in the user's default browser; a failure is not reported.
class Browser {
public:
    virtual ~Browser() = default;
    virtual void Open(const std::string& url) = 0;
};

// The running program: its folder, and its end.
class Program {
public:
    virtual ~Program() = default;
    // The folder that holds the program, without a trailing separator.
    virtual std::string Folder() const = 0;
    // Closes every window and ends the program; never returns (throws ProgramEnded). Only the
    // first call's exit code counts.
    [[noreturn]] virtual void End(int exitCode) = 0;
    // End has been called: what is still on its way to the program is dropped.
    virtual bool Ended() const = 0;
};

// A file open for reading by position; it is closed when it goes.
class OpenFile {
public:
    virtual ~OpenFile() = default;
    // Its size when it was opened: a file is read within one routine, and its size stands
    // meanwhile.
    virtual long long Size() const = 0;
    // Copies what the file holds from offset (0 is the first byte) into buffer, at most length
    // bytes; what lies past its end is left as it was.
    virtual void ReadAt(long long offset, unsigned char* buffer, int length) = 0;
};

// The files of the program folder: the data file and the voice clips.
class Files {
public:
    virtual ~Files() = default;
    // Opens a file to read; a missing one is created empty first, as the game's data-file reads
    // do. Fails, naming the file, when it can be neither opened nor created (a folder, say).
    virtual std::unique_ptr<OpenFile> Open(const std::string& path) = 0;
    // The length in bytes of an existing file; a missing or unreadable one fails, naming it.
    virtual long long Length(const std::string& path) = 0;
};

// The game names its files by relative paths with backslashes ("\sound\calls\1.wav"); this is the
// one place where they are joined to the program folder.
std::string ProgramPath(const Program& program, const std::string& relativePath);
// The same path of a folder the program gave, written over `path` in the memory it holds: the
// sound table's paths are made afresh at every level start.
void AssignProgramPath(std::string& path, const std::string& folder, std::string_view relativePath);
