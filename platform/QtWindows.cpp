#include "QtWindows.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <xcb/xcb.h>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

bool HasState(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
              xcb_atom_t wanted) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool has = false;
    if (reply && reply->format == 32) {
        const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        has = std::find(states, states + count, wanted) != states + count;
    }
    free(reply);
    return has;
}

// Qt merges the states it sets on a window about to be mapped with the ones already there, and a
// window manager drops them all when the window is hidden: so the state goes on before every show.
class SkipTaskbarOnShow : public QObject {
public:
    explicit SkipTaskbarOnShow(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show)
            SetSkipTaskbar();
        return false;
    }

private:
    void SetSkipTaskbar() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection) // not on X11 (the offscreen platform answers, without a connection)
            return;
        const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
        const xcb_atom_t skip = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
        if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE)
            return;
        const auto window = static_cast<xcb_window_t>(window_.winId());
        if (HasState(connection, window, state, skip))
            return; // listed twice, a window manager may list it twice
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, state, XCB_ATOM_ATOM, 32, 1,
                            &skip);
        xcb_flush(connection);
    }

    QWidget& window_;
};

} // namespace

void AskFullScreen(QWidget& window) {
    // Without a window manager the request alone leaves a default-sized window.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->geometry());
    window.setWindowState(window.windowState() | Qt::WindowFullScreen);
}

void KeepOutOfTaskbar(QWidget& window) {
    new SkipTaskbarOnShow(window);
}

namespace {

// Places a dialog's own area centred over the window it belongs to, before it is shown, whatever
// frame the desktop adds around it. Qt's own placement guesses a frame where a bare X server has
// none; a window manager or compositor that places dialogs by itself may still have the last word.
void CentreOverOwner(QWidget& dialog) {
    if (const QWidget* owner = dialog.parentWidget()) {
        const QRect area = owner->window()->geometry();
        const QPoint topLeft = area.center() - QPoint(dialog.width() / 2, dialog.height() / 2);
        // The dialog's own area, not its frame: the window manager is then asked to keep that
        // area where it is and build its frame around it. A frame placed by its corner instead
        // comes out a title bar's height too low where the manager adds the title bar after.
        dialog.setGeometry(QRect(topLeft, dialog.size()));
    }
}

// The button that has the keyboard shows its focus at once, not only after the first Tab: Enter
// and Space press it, and the player must see which one that is. Showing clears it, so it comes
// after each show.
void ShowKeyboardFocus(QWidget& window) {
    window.setAttribute(Qt::WA_KeyboardFocusChange);
}

} // namespace

void ShowDialog(QWidget& dialog, QWidget& focus) {
    CentreOverOwner(dialog);
    dialog.show();
    ShowKeyboardFocus(dialog);
    dialog.raise();
    dialog.activateWindow();
    focus.setFocus();
}

QCursor PicturePointer(const QPixmap& picture, QPoint hotSpot) {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const qreal ratio = picture.devicePixelRatio();
        hotSpot = QPoint(qRound(hotSpot.x() * ratio), qRound(hotSpot.y() * ratio));
    }
    return QCursor(picture, hotSpot.x(), hotSpot.y());
}
