#pragma once

#include "FrameClock.h"
#include "SceneMotion.h"

#include <optional>

// When a window that shows the rules' ticks takes its pictures, and how far each shows of the last
// tick's moves. The rules move everything once a tick; between two ticks the pictures fall on the
// display's own beat, counted from the tick, while something is on its way or an arrow is held (the
// ship steers at the display's beat), and none come while nothing moves. What changes between two
// pictures (a key, the mouse, a line from the network peer) shows in the next one: at once if the
// display has had time for one since the last, else as soon as it has.
//
// Times are milliseconds of the window's clock; the window keeps the timer and does what the pacer
// decides.
class FramePacer {
public:
    explicit FramePacer(double tickMs) : tickMs_(tickMs) {}

    // The display's time between two pictures, from its refresh rate in pictures a second. A
    // display that tells no rate, or one past belief, is taken to show 60.
    static double PeriodMs(double refreshRate);

    // One tick, run by `tick`: the pictures after it show its moves, timed from when it ended by
    // `clock` (a tick may wait for a box).
    template <class RunTick>
    void Tick(const Scene& scene, const FrameClock& clock, RunTick&& tick) {
        motion_.BeforeTick(scene);
        tick();
        motion_.AfterTick(scene);
        tickAtMs_ = clock.Milliseconds();
    }
    // Every sprite is drawn where it is until the next tick: nothing slides in from where the last
    // showing left it.
    void Forget() { motion_.Forget(); }

    // The motion as a picture taken at `nowMs` draws the sprites.
    const SceneMotion& MotionAt(double nowMs);
    // More pictures would show more of the last tick's moves.
    bool Moving() const { return motion_.Moving(); }

    // A picture was taken at `nowMs`. Returns when the next one is due, if any: while the tick's
    // moves are on their way, on the display's next beat from the tick (the picture that would fall
    // on the next tick is that tick's own; should that tick not come, a last one half a period
    // later shows where this one left everything); while an arrow is held, a period on. Whichever
    // comes first.
    std::optional<double> PictureTaken(double nowMs, double periodMs, bool arrowHeld);
    // When the display has time for the next picture: a period after the last.
    double FreeAtMs(double periodMs) const { return lastPictureAtMs_ + periodMs; }

    // The window asks at `nowMs` for a picture at `atMs`. Returns how long its timer is to wait
    // for it, or nothing when a picture already due as soon stays.
    std::optional<int> Ask(double atMs, double nowMs);
    // The timer is stopped: no picture is due.
    void Stop() { dueMs_.reset(); }

private:
    const double tickMs_;
    SceneMotion motion_;
    double tickAtMs_ = 0;           // when the last tick ended
    double lastPictureAtMs_ = -1e9; // when the last picture was taken: at first, long ago
    std::optional<double> dueMs_;   // when the picture the timer waits for is due
};
