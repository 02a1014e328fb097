#pragma once

#include <QCursor>

class QPixmap;
class QPoint;
class QWidget;

// What the game's windows ask of the desktop, the same under any window manager, on Wayland and
// on a bare X server.

// The window covers the whole screen from its first showing on. Asking before the window is first
// mapped matters: a compositor may drop a full-screen request that comes right after the map.
void AskFullScreen(QWidget& window);

// The window gets no taskbar entry, each time it is shown. On X11 this is the window manager's
// skip-taskbar state, set before the window is mapped; the window still takes the keyboard. Wayland
// lets no client leave its taskbar, so there it does nothing.
void KeepOutOfTaskbar(QWidget& window);

// Shows a dialog that belongs to a window (its parent): centred over that window, in front of it
// with the keyboard, and `focus`, one of its controls, taking the keys. Every showing asks for all
// of it afresh, as a window manager may have forgotten any of it since the last.
void ShowDialog(QWidget& dialog, QWidget& focus);

// A mouse pointer showing `picture`, which may be drawn for a dense screen, with its hot spot in
// the picture's own pixels before that density, as Qt takes it. Qt's X11 back end reads the hot
// spot in the picture's device pixels instead, so there it is scaled up: otherwise a pointer drawn
// at twice the size would act up and to the left of the mark the player aims with.
QCursor PicturePointer(const QPixmap& picture, QPoint hotSpot);
