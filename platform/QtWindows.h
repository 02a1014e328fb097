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

// Places a dialog's own area centred over the window it belongs to, before it is shown, whatever
// frame the desktop adds around it. Qt's own placement guesses a frame where a bare X server has
// none; a window manager or compositor that places dialogs by itself may still have the last word.
void CentreOverOwner(QWidget& dialog);

// The button that has the keyboard shows its focus at once, not only after the first Tab: Enter
// and Space press it, and the player must see which one that is. Call it after each show, which
// clears it.
void ShowKeyboardFocus(QWidget& window);

// A mouse pointer showing `picture`, which may be drawn for a dense screen, with its hot spot in
// the picture's own pixels before that density, as Qt takes it. Qt's X11 back end reads the hot
// spot in the picture's device pixels instead, so there it is scaled up: otherwise a pointer drawn
// at twice the size would act up and to the left of the mark the player aims with.
QCursor PicturePointer(const QPixmap& picture, QPoint hotSpot);
