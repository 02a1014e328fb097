#!/usr/bin/env python3
"""The built game on a real desktop, driven from outside as a player would drive it.

    desktop_checks.py --desktop KIND --levels TOOL --game ORVANE --display N --link-port P

KIND is one of
  openbox  the openbox window manager on Xvfb :N
  xfwm4    XFCE's xfwm4 with an xfce4-panel taskbar along the top, on Xvfb :N
  kwin     KDE's KWin for X11 (kwin_x11 --replace, compositing off), on Xvfb :N
  icewm    IceWM with its own taskbar along the bottom, on Xvfb :N
  weston   the weston compositor in a window of Xvfb :N; the game is its Wayland client
  sway     sway on a headless output, run as an unprivileged user; the game is its Wayland client
  none     a bare X server :N
Each desktop with a D-Bus session bus of its own where it needs one. The game runs from a program
folder of its own with small level files. On X, xdotool types and clicks, Xlib reads the screen,
and xprop, xdotool and the window tree tell what the window manager did; on sway, wtype types,
grim reads the screen and swaymsg tells what sway did. weston tells nothing: its checks read pixels.

Exits 0 when every check passes, 1 when one fails, and 77 (skipped) when a tool is missing.
"""

import argparse
import ctypes
import ctypes.util
import hashlib
import json
import os
import pwd
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SKIPPED = 77
WIDTH, HEIGHT = 1366, 768

# Level 1 ends as soon as it starts: the interlude before level 2 stays up for 16 s.
INTERLUDE_LEVELS = """
level 1
start enemy-kinds 1
start enemies-fire off
start lives 3
start advance
level 2
start enemy-kinds 1
forbidden 12100
"""

# One level that never ends, with enemies that hold fire.
ENDLESS_LEVELS = """
level 1
start enemy-kinds 1
start enemies-fire off
start lives 3
forbidden 12100
"""

# The game's panels: one opaque night blue within a pale-blue edge (platform/PanelColours.h).
PANEL = (12, 22, 48)
PANEL_EDGE = (110, 170, 230)

X_DESKTOPS = ["openbox", "xfwm4", "kwin", "icewm", "none"]
DESKTOPS = X_DESKTOPS + ["weston", "sway"]
MANAGERS = ["openbox", "xfwm4", "kwin", "icewm"]  # window managers on X

# The taskbar of XFCE: one panel along the top with the window list and a clock.
XFCE_PANEL = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="26"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
        <value type="int" value="2"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="tasklist"/>
    <property name="plugin-2" type="string" value="clock"/>
  </property>
</channel>
"""

# sway as it comes, with its bar along the top, on a headless output the size of the others.
SWAY_CONFIG = f"""
output HEADLESS-1 mode {WIDTH}x{HEIGHT}
xwayland disable
bar {{
    position top
}}
"""

# The other program a player leaves the game for: it keeps the line typed into it.
READ_A_LINE = 'read line; printf %s "$line" > "$0"'


class CheckFailed(Exception):
    pass


def near(pixel, colour, tolerance=6):
    """Whether an RGB pixel is this colour, give or take what a compositor may round."""
    return all(abs(channel - wanted) <= tolerance for channel, wanted in zip(pixel, colour))


def wait_until(condition, timeout, what):
    """Polls condition until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise CheckFailed(f"{what}: not within {timeout} s")
        time.sleep(0.1)


def holds_for(condition, seconds):
    """Whether condition stays true, looked at every tenth of a second for so long."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not condition():
            return False
        time.sleep(0.1)
    return condition()


def expect(condition, what):
    if not condition:
        raise CheckFailed(what)


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class XScreen:
    """The X server's screen and window tree through Xlib: quick enough to poll side by side."""

    IS_VIEWABLE, INPUT_ONLY = 2, 2

    def __init__(self, display):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        self.x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                      ctypes.POINTER(ctypes.c_ulong),
                                      ctypes.POINTER(ctypes.c_ulong),
                                      ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                      ctypes.POINTER(ctypes.c_uint)]
        self.x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                                ctypes.POINTER(XWindowAttributes)]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        # A window that goes away between two questions is no reason to end the checks.
        self.ignore_errors = X_ERROR_HANDLER(lambda display, event: 0)
        self.x.XSetErrorHandler(self.ignore_errors)
        self.display = self.x.XOpenDisplay(display.encode())
        if not self.display:
            raise CheckFailed(f"cannot open the X display {display}")
        self.root = self.x.XDefaultRootWindow(self.display)

    def grab(self, x, y, width, height):
        """The region's pixels as RGB bytes, line after line."""
        image = self.x.XGetImage(self.display, self.root, x, y, width, height, 0xFFFFFFFF, 2)
        if not image:
            raise CheckFailed(f"cannot read the screen at {width}x{height}+{x}+{y}")
        try:
            facts = image.contents
            raw = ctypes.string_at(facts.data, facts.bytes_per_line * height)
        finally:
            self.x.XDestroyImage(image)
        if facts.bytes_per_line != width * 4:
            raw = b"".join(raw[row * facts.bytes_per_line:row * facts.bytes_per_line + width * 4]
                           for row in range(height))
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = raw[2::4], raw[1::4], raw[0::4]
        return bytes(rgb)

    def children(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        found, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(found), ctypes.byref(count)):
            return [], 0
        result = [found[i] for i in range(count.value)]
        if found:
            self.x.XFree(found)
        return result, parent.value

    def attributes(self, window):
        facts = XWindowAttributes()
        if not self.x.XGetWindowAttributes(self.display, window, ctypes.byref(facts)):
            return None
        return facts

    def top_level(self, window):
        """The child of the root that holds the window: its frame, under a window manager."""
        while True:
            parent = self.children(window)[1]
            if parent in (0, self.root):
                return window
            window = parent

    def windows_over(self, window):
        """Shown windows stacked above the window's frame that cover part of it."""
        order = self.children(self.root)[0]
        frame = self.top_level(window)
        under = self.attributes(frame)
        if frame not in order or not under:
            return []
        over = []
        for other in order[order.index(frame) + 1:]:
            facts = self.attributes(other)
            if (facts and facts.map_state == self.IS_VIEWABLE and facts.class_ != self.INPUT_ONLY
                    and facts.x < under.x + under.width and facts.x + facts.width > under.x
                    and facts.y < under.y + under.height and facts.y + facts.height > under.y
                    and facts.width * facts.height > 4):
                over.append((other, facts.x, facts.y, facts.width, facts.height))
        return over


def png(rgb, width, height):
    """RGB bytes as a PNG file's bytes."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    lines = b"".join(b"\0" + rgb[row * width * 3:(row + 1) * width * 3] for row in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0,
                                                              0, 0))
            + chunk(b"IDAT", zlib.compress(lines, 1)) + chunk(b"IEND", b""))


def descendants(pid):
    """The processes that pid started, and theirs, as /proc tells them now."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    parents.setdefault(int(stat.read().rsplit(")", 1)[1].split()[1]),
                                       []).append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    found, todo = [], [pid]
    while todo:
        for child in parents.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


class Desktop:
    """A virtual screen with a window manager, a compositor or nothing on it."""

    def __init__(self, kind, display, workdir, link_port):
        self.kind = kind
        self.link_port = link_port
        self.x11 = kind in X_DESKTOPS  # the game is an X client
        self.wayland = not self.x11
        self.managed = kind in MANAGERS
        self.sway = kind == "sway"
        self.lists_windows = kind != "weston"  # the desktop tells which windows are up
        self.has_pointer = kind != "sway"
        self.display = f":{display}"
        self.workdir = workdir
        self.processes = []
        self.screen = None
        self.sway_runtime = None
        self.env = dict(os.environ, DISPLAY=self.display, NO_AT_BRIDGE="1",
                        QT_ACCESSIBILITY="0", XDG_CONFIG_HOME=os.path.join(workdir, "config"),
                        XDG_CACHE_HOME=os.path.join(workdir, "cache"),
                        XDG_DATA_HOME=os.path.join(workdir, "data"))
        for name in ("WAYLAND_DISPLAY", "SWAYSOCK", "DBUS_SESSION_BUS_ADDRESS",
                     "SESSION_MANAGER", "QT_QPA_PLATFORM", "XDG_CURRENT_DESKTOP"):
            self.env.pop(name, None)
        self.wayland_socket = None

    # Starting and stopping.
    def start(self):
        if self.sway:
            self.start_sway()
            return
        self.spawn(["Xvfb", self.display, "-noreset", "-nolisten", "tcp",
                    "-screen", "0", f"{WIDTH}x{HEIGHT}x24"])
        wait_until(lambda: self.run(["xprop", "-root", "_XKB_RULES_NAMES"], check=False),
                   10, "the X server")
        self.screen = XScreen(self.display)
        if self.kind in ("xfwm4", "kwin"):
            self.start_session_bus()
        if self.kind == "openbox":
            self.spawn(["openbox", "--sm-disable"])
        elif self.kind == "xfwm4":
            channels = os.path.join(self.env["XDG_CONFIG_HOME"], "xfce4", "xfconf",
                                    "xfce-perchannel-xml")
            os.makedirs(channels)
            with open(os.path.join(channels, "xfce4-panel.xml"), "w") as out:
                out.write(XFCE_PANEL)
            self.spawn(["xfwm4", "--compositor=off"])
            self.spawn(["xfce4-panel"])
        elif self.kind == "kwin":
            self.spawn(["kwin_x11", "--replace"], KWIN_COMPOSE="N", QT_QPA_PLATFORM="xcb")
        elif self.kind == "icewm":
            self.env["ICEWM_PRIVCFG"] = os.path.join(self.workdir, "icewm")
            os.makedirs(self.env["ICEWM_PRIVCFG"])
            self.spawn(["icewm"])
        elif self.kind == "weston":
            runtime = os.path.join(self.workdir, "runtime")
            os.makedirs(runtime, mode=0o700)
            self.spawn(["weston", "--backend=x11-backend.so", "--use-pixman", "--idle-time=0",
                        f"--width={WIDTH}", f"--height={HEIGHT}", "--socket=orvane-checks"],
                       XDG_RUNTIME_DIR=runtime)
            self.wayland_socket = os.path.join(runtime, "orvane-checks")
            wait_until(lambda: os.path.exists(self.wayland_socket), 10, "weston")
            time.sleep(1.5)  # its shell and panel come up after the socket
        if self.managed:
            wait_until(lambda: "window id" in
                       self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False),
                       15, self.kind)
        if self.kind == "xfwm4":
            wait_until(lambda: self.windows("xfce4-panel"), 15, "the xfce4 panel")
        elif self.kind == "icewm":
            wait_until(lambda: self.windows("TaskBar"), 15, "the IceWM taskbar")
        if self.managed:
            time.sleep(0.5)  # the manager takes the first window as it will the next

    def start_session_bus(self):
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True)
        self.processes.append(bus)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()

    def start_sway(self):
        """sway will not run as root: an unprivileged user runs it in a folder it owns."""
        user = None if os.geteuid() else pwd.getpwnam("nobody")
        runtime = tempfile.mkdtemp(prefix="orvane-sway-")
        config = os.path.join(runtime, "config")
        with open(config, "w") as out:
            out.write(SWAY_CONFIG)
        os.chmod(config, 0o644)
        if user:
            os.chown(runtime, user.pw_uid, user.pw_gid)
        self.sway_runtime = runtime
        sway_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": runtime,
                    "XDG_RUNTIME_DIR": runtime, "WLR_BACKENDS": "headless",
                    "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
        command = ["sway", "-c", config]
        if user:
            command = ["runuser", "-u", user.pw_name, "--"] + command
        self.spawn(command, env=sway_env)
        self.wayland_socket = wait_until(lambda: self.sway_socket("wayland-"), 10, "sway")
        self.env["SWAYSOCK"] = wait_until(lambda: self.sway_socket("sway-ipc."), 10,
                                          "sway's command socket")
        self.env["WAYLAND_DISPLAY"] = self.wayland_socket
        wait_until(lambda: self.run(["swaymsg", "-t", "get_outputs"], check=False), 10,
                   "sway's output")
        # A keyboard that stays: without one the seat has none between two wtype runs, and the
        # game would learn of each anew too late for its keys.
        self.spawn(["wtype", "-s", "3600000"])
        time.sleep(0.5)

    def sway_socket(self, prefix):
        for name in os.listdir(self.sway_runtime):
            if name.startswith(prefix) and not name.endswith(".lock"):
                return os.path.join(self.sway_runtime, name)
        return None

    def spawn(self, command, env=None, **settings):
        log = open(os.path.join(self.workdir, os.path.basename(command[0]) + ".log"), "a")
        environment = dict(env if env is not None else self.env, **settings)
        self.processes.append(subprocess.Popen(command, env=environment, stdout=log,
                                               stderr=subprocess.STDOUT))

    def stop(self):
        """Ends what the desktop started, and what those started in turn (D-Bus services)."""
        for process in reversed(self.processes):
            children = descendants(process.pid)
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
            for pid in children:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        if self.sway_runtime:
            shutil.rmtree(self.sway_runtime, ignore_errors=True)

    def run(self, command, check=True):
        result = subprocess.run(command, env=self.env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise CheckFailed(f"{' '.join(command)}: {result.stderr.strip()}")
        return result.stdout if result.returncode == 0 else ""

    def game_environment(self):
        env = dict(os.environ, ORVANE_LINK_PORT=str(self.link_port))
        for name in ("WAYLAND_DISPLAY", "DISPLAY"):
            env.pop(name, None)
        if self.wayland:
            env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=self.wayland_socket)
        else:
            env.update(QT_QPA_PLATFORM="xcb", DISPLAY=self.display)
        return env

    def other_program(self, output):
        """A terminal that keeps the line typed into it, titled "orvane-other"."""
        if self.sway:
            command = ["foot", "--app-id=orvane-other", "--title=orvane-other",
                       "sh", "-c", READ_A_LINE, output]
        else:
            command = ["xterm", "-T", "orvane-other", "-geometry", "40x4+40+120",
                       "-e", "sh", "-c", READ_A_LINE, output]
        env = dict(self.env)
        if self.sway:
            env["XDG_RUNTIME_DIR"] = tempfile.mkdtemp(dir=self.workdir)
        return subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    # The player's hands.
    def keys(self, *keys):
        for key in keys:
            if self.sway:
                *modifiers, name = key.split("+")
                command = ["wtype"]
                for modifier in modifiers:
                    command += ["-M", modifier]
                command += ["-k", name]
                for modifier in modifiers:
                    command += ["-m", modifier]
                self.run(command)
            else:
                self.run(["xdotool", "key", key])
            time.sleep(0.25)

    def type(self, text):
        if self.sway:
            self.run(["wtype", "-d", "30", text])
        else:
            self.run(["xdotool", "type", "--delay", "30", text])

    def park_pointer(self):
        """Out of the middle, where a compositor draws it into what the checks look at."""
        if self.has_pointer:
            self.run(["xdotool", "mousemove", "3", str(HEIGHT - 3)])

    def click(self, x, y):
        if self.has_pointer:
            self.run(["xdotool", "mousemove", str(x), str(y), "click", "1"])
            time.sleep(0.15)

    # What the screen shows.
    def grab(self, x, y, width, height):
        """The region's pixels, RGB bytes line after line."""
        if not self.sway:
            return self.screen.grab(x, y, width, height)
        data = subprocess.run(["grim", "-t", "ppm", "-g", f"{x},{y} {width}x{height}", "-"],
                              env=self.env, capture_output=True).stdout
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
        if not header:
            raise CheckFailed("grim read no picture")
        return data[header.end():]

    def pixel(self, x, y):
        return tuple(self.grab(x, y, 1, 1))

    def looks_like_menu_bar(self, x, y):
        """The platform's light grey of the title's menu bar."""
        return all(channel >= 200 for channel in self.pixel(x, y))

    def panel_share(self, x, y, width, height):
        """How much of the region is the night blue of the game's panels, as a fraction."""
        data = self.grab(x, y, width, height)
        return sum(1 for at in range(0, len(data), 3)
                   if near(data[at:at + 3], PANEL)) / (width * height)

    def edged_panel_across(self, y, reach):
        """Whether the row y crosses a panel of the game's around the middle of the screen: its
        pale edge on either side of the middle, the panel's blue just inside each."""
        data = self.grab(WIDTH // 2 - reach, y, 2 * reach, 1)
        row = [data[at:at + 3] for at in range(0, len(data), 3)]
        left = any(near(row[x], PANEL_EDGE) and near(row[x + 1], PANEL) for x in range(reach))
        right = any(near(row[x], PANEL_EDGE) and near(row[x - 1], PANEL)
                    for x in range(reach, 2 * reach))
        return left and right

    def region(self, *area):
        return hashlib.sha1(self.grab(*area)).hexdigest()

    def settled_region(self, *area):
        """The region once two looks in a row agree: a window may still be painting."""
        last = None
        for _ in range(50):
            now = self.region(*area)
            if now == last:
                return now
            last = now
            time.sleep(0.2)
        raise CheckFailed("the screen never settles")

    def record_windows(self, name):
        """The window tree and a screenshot as a failed check left them, for the log."""
        name = os.path.join(self.workdir, f"{name}-{len(os.listdir(self.workdir))}")
        with open(name + ".windows", "w") as out:
            if self.sway:
                out.write(self.run(["swaymsg", "-t", "get_tree"], check=False))
            else:
                out.write(self.run(["xwininfo", "-root", "-tree"], check=False))
                out.write(self.run(["xprop", "-root"], check=False))
        if self.sway:
            self.run(["grim", name + ".png"], check=False)
        else:
            with open(name + ".png", "wb") as out:
                out.write(png(self.grab(0, 0, WIDTH, HEIGHT), WIDTH, HEIGHT))

    # What the window manager or sway knows (not weston). A window is its X id, or sway's id.
    def sway_windows(self):
        tree = json.loads(self.run(["swaymsg", "-t", "get_tree"]))
        found, todo = [], [tree]
        while todo:
            node = todo.pop()
            if node["type"] in ("con", "floating_con") and node.get("pid"):
                found.append(node)
            todo += node.get("nodes", []) + node.get("floating_nodes", [])
        return found

    def sway_window(self, window):
        return next((node for node in self.sway_windows() if node["id"] == window), None)

    def windows(self, title):
        """Shown windows with this title, oldest first."""
        if self.sway:
            return sorted(node["id"] for node in self.sway_windows() if node["name"] == title)
        out = self.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"],
                       check=False)
        return [int(line) for line in out.split()]

    def window(self, title, timeout=5):
        return wait_until(lambda: (self.windows(title) or [None])[0], timeout,
                          f'a window "{title}"')

    def windows_of(self, pid):
        """The windows of the process that are up (on sway: also those hidden behind others),
        as (window, title)."""
        if self.sway:
            return [(node["id"], node["name"]) for node in self.sway_windows()
                    if node["pid"] == pid]
        out = self.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], check=False)
        return [(int(window), self.run(["xdotool", "getwindowname", window],
                                       check=False).strip()) for window in out.split()]

    def geometry(self, window):
        """Where the window's own area lies on the screen, without the manager's frame."""
        if self.sway:
            node = self.sway_window(window)
            expect(node, f"window {window} is there")
            rect, inner = node["rect"], node["window_rect"]
            return rect["x"] + inner["x"], rect["y"] + inner["y"], inner["width"], inner["height"]
        out = self.run(["xwininfo", "-id", str(window)])
        facts = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s*(-?\d+)", out,
                                re.MULTILINE))
        keys = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
        return tuple(int(facts[key]) for key in keys)

    def viewable(self, window):
        if self.sway:
            node = self.sway_window(window)
            return bool(node and node["visible"])
        return "IsViewable" in self.run(["xwininfo", "-id", str(window)], check=False)

    def stacking(self):
        """Managed windows, bottom to top."""
        out = self.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"])
        return [int(value, 16) for value in re.findall(r"0x[0-9a-f]+", out)]

    def active(self):
        if self.sway:
            return next((node["id"] for node in self.sway_windows() if node["focused"]), 0)
        if self.managed:
            return int(self.run(["xdotool", "getactivewindow"], check=False).strip() or 0)
        return int(self.run(["xdotool", "getwindowfocus", "-f"]).strip() or 0)

    def activate(self, window):
        """As a player brings a window forward: its taskbar entry, a click, Alt+Tab."""
        if self.sway:
            self.run(["swaymsg", f"[con_id={window}] focus"])
        elif self.managed:
            self.run(["xdotool", "windowactivate", "--sync", str(window)])
        else:
            self.run(["xdotool", "windowraise", str(window)])
            self.run(["xdotool", "windowfocus", "--sync", str(window)])

    def close(self, window):
        """The desktop's own close command, as its close button or menu gives it."""
        if self.sway:
            self.run(["swaymsg", f"[con_id={window}] kill"])
        else:
            self.run(["wmctrl", "-i", "-c", hex(window)])

    def states(self, window):
        return self.run(["xprop", "-id", str(window), "_NET_WM_STATE"], check=False)

    def full_screen(self, window):
        """Whether the window covers the screen as the desktop's full screen, nothing over it."""
        if self.geometry(window) != (0, 0, WIDTH, HEIGHT):
            return False
        if self.sway:
            return self.sway_window(window)["fullscreen_mode"] == 1
        if self.managed and "_NET_WM_STATE_FULLSCREEN" not in self.states(window):
            return False
        return not self.screen.windows_over(window)

    def full_screen_faults(self, window):
        """What keeps the window from full screen, in words, for a failed check."""
        said = f"at {self.geometry(window)}"
        if self.sway:
            return said + f", fullscreen_mode {self.sway_window(window)['fullscreen_mode']}"
        return said + f", {self.states(window).strip()}, under {self.screen.windows_over(window)}"


class Game:
    """One run of the built game from a program folder."""

    def __init__(self, desktop, folder):
        self.desktop = desktop
        self.log = open(os.path.join(desktop.workdir, "game.log"), "a")
        self.process = subprocess.Popen([os.path.join(folder, "orvane")], cwd=folder,
                                        env=desktop.game_environment(), stdout=self.log,
                                        stderr=subprocess.STDOUT)
        self.pid = self.process.pid

    def __enter__(self):
        return self

    def __exit__(self, failure_type, failure, trace):
        if failure_type is CheckFailed:
            self.desktop.record_windows("failure")
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()

    def running(self):
        return self.process.poll() is None

    def ended_with(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise CheckFailed(f"the game still runs {timeout} s later")


def program_folder(workdir, name, levels_source, game, levels_tool):
    """The game, the clips and a level file of our own together, as the game expects them."""
    folder = os.path.join(workdir, name)
    os.makedirs(folder)
    shutil.copy2(game, folder)
    if not os.access(os.path.join(folder, os.path.basename(game)), os.X_OK):
        raise CheckFailed(f"{game} is no program (still being linked?)")
    os.symlink(os.path.join(os.path.dirname(os.path.abspath(game)), "sound"),
               os.path.join(folder, "sound"))
    source = os.path.join(workdir, name + ".levels")
    with open(source, "w") as out:
        out.write(levels_source)
    subprocess.run([levels_tool, "compile", source, "-o", os.path.join(folder, "arcade.dat")],
                   check=True, capture_output=True)
    return folder


# Where the checks look. Enemies rise from the bottom through the play field below the middle;
# the game's panels (the pause, the typed codes' boxes, the interlude, the link's notice) sit in
# the middle, above that band, and the radio's subtitles below it (one may go as its clip ends
# while the game is paused).
PLAY_BAND = (0, HEIGHT // 2 + 110, WIDTH, HEIGHT // 2 - 250)
MIDDLE = (WIDTH // 2 - 50, HEIGHT // 2 - 30, 100, 60)


class Checks:
    def __init__(self, desktop, interlude_folder, endless_folder, runs):
        self.d = desktop
        self.interlude_folder = interlude_folder
        self.endless_folder = endless_folder
        self.runs = runs

    # Shared steps.
    def title_full_screen(self, game):
        """The title window covers the screen with its menu bar along the top edge, over any
        panel or taskbar, as the desktop's own full screen."""
        wait_until(lambda: self.d.looks_like_menu_bar(WIDTH - 12, 1), 10,
                   "the title's menu bar along the top edge")
        if self.d.lists_windows:
            title = self.d.window(".:: Orvane ::.")
            if not wait_until_quiet(lambda: self.d.full_screen(title), 5):
                raise CheckFailed("the title covers the screen in full screen: "
                                  + self.d.full_screen_faults(title))
            if not self.d.sway:
                expect_out_of_taskbar(self.d, title, "the title window")
        expect(game.running(), "the game runs")
        if self.d.kind == "weston" and not getattr(game, "given_the_keyboard", False):
            # weston hands a program's first window the keyboard a moment after another
            # program went away; keys before then are lost, on a loaded machine all of them.
            time.sleep(2.5)
            game.given_the_keyboard = True

    def menu(self, *keys):
        """Alt and the menu's letter, once the menu drops down, then the other letters. A new
        window may wait a moment for the keyboard (weston after a program went away)."""
        area = (0, 24, 300, 60)  # below the menu bar's left end, where its menus open
        before = self.d.region(*area)
        for _ in range(3):
            self.d.keys("alt+" + keys[0])
            if wait_until_quiet(lambda: self.d.region(*area) != before, 2):
                break
        else:
            raise CheckFailed(f"Alt+{keys[0].upper()} opens the title's menu")
        self.d.keys(*keys[1:])

    def start_single_player(self):
        """Alt+G N S, again should a loaded desktop lose a key while the submenus open: the
        title's menu bar gone from the top edge is the game started."""
        for _ in range(2):
            self.menu("g", "n", "s")
            self.d.park_pointer()
            if wait_until_quiet(lambda: not self.d.looks_like_menu_bar(WIDTH - 12, 6), 5):
                return
            self.d.keys("Escape", "Escape", "Escape")  # the menus a lost key left open
        raise CheckFailed("Alt+G N S starts a single-player game")

    def game_window_is_up(self, game, alone=True):
        """The game window covers the screen, holds the keys, and in play is the only window of
        ours."""
        if not self.d.lists_windows:
            return None
        window = self.d.window("Arcade game")
        if not wait_until_quiet(lambda: self.d.full_screen(window), 5):
            raise CheckFailed("the game window covers the screen in full screen: "
                              + self.d.full_screen_faults(window))
        if not self.d.sway:
            expect_out_of_taskbar(self.d, window, "the game window")
        wait_until(lambda: self.d.active() == window, 5,
                   f"the game window {window} holds the keys (not {self.d.active()})")
        if alone:
            self.only_the_game_window(game, window, "in play")
        return window

    def only_the_game_window(self, game, window, when):
        if self.d.lists_windows:
            ours = self.d.windows_of(game.pid)
            expect(ours == [(window, "Arcade game")],
                   f"{when}, the game window {window} is the only window of ours: {ours}")

    # The game's state, from the pixels of the play field and of the middle of the screen.
    def moves(self):
        first = self.d.region(*PLAY_BAND)
        return wait_until_quiet(lambda: self.d.region(*PLAY_BAND) != first, 3)

    def stands_still(self):
        first = self.d.region(*PLAY_BAND)
        return holds_for(lambda: self.d.region(*PLAY_BAND) == first, 1.0)

    def panel_in_the_middle(self):
        """One of the game's panels, its letters on its blue, with its edges either side."""
        return (self.d.panel_share(*MIDDLE) > 0.3
                and self.d.edged_panel_across(HEIGHT // 2, WIDTH // 3))

    def expect_playing(self, when):
        expect(self.moves(), f"{when}: the game moves")
        expect(not self.panel_in_the_middle(), f"{when}: no box in the middle of the screen")

    def expect_panel(self, when):
        wait_until(self.panel_in_the_middle, 5, f"{when}: the game's panel shows in the middle")

    def expect_paused_panel(self, when):
        self.expect_panel(when)
        expect(self.stands_still(), f"{when}: the game stands still")

    # The interlude shows above the game and Esc on it ends the program, after clicks.
    def interlude_takes_esc(self):
        for run in range(self.runs):
            with Game(self.d, self.interlude_folder) as game:
                self.title_full_screen(game)
                self.start_single_player()
                wait_until(self.panel_in_the_middle, 10, f"run {run + 1}: the interlude shows")
                self.game_window_is_up(game)
                # A player still firing when the level ends, on the game and on the interlude.
                self.d.click(WIDTH // 4, HEIGHT * 3 // 4)
                self.d.click(WIDTH * 3 // 4, HEIGHT // 4)
                self.d.click(WIDTH // 2, HEIGHT // 2)
                self.d.keys("Escape")
                expect(game.ended_with(5) == 0, f"run {run + 1}: Esc ends the program with 0")

    # Full screen every time, and a new game plays from its start, however the last one ended.
    def second_game_full_screen_and_moving(self):
        with Game(self.d, self.endless_folder) as game:
            self.title_full_screen(game)
            for attempt in ("first", "second"):
                self.start_single_player()
                self.game_window_is_up(game)
                self.expect_playing(f"the {attempt} game")
                self.d.keys("Escape")
                self.title_full_screen(game)

    # During play the game's boxes are drawn in the game window: P's pause and a typed code's.
    def boxes_inside_the_game_window(self):
        with Game(self.d, self.endless_folder) as game:
            self.title_full_screen(game)
            self.start_single_player()
            window = self.game_window_is_up(game)
            self.expect_playing("in play")
            for show, what, dismiss in (("p", "the pause", "Return"),
                                        ("sturdyox", "CHEATER!", "Escape"),
                                        ("p", "the pause", "space")):
                if show == "p":
                    self.d.keys(show)
                    self.expect_paused_panel(f"{what} after {show}")
                else:
                    self.d.type(show)
                    self.expect_panel(f"{what} after {show}")
                self.only_the_game_window(game, window, f"with {what} up")
                if window:
                    expect(self.d.active() == window,
                           f"with {what} up, the game window has the keys")
                self.d.keys(dismiss)
                expect(self.moves(), f"{dismiss} dismisses {what}: the game moves again")
                expect(not self.panel_in_the_middle(), f"{dismiss} takes {what} away")
                self.only_the_game_window(game, window, f"after {what}")
            expect(game.running(), "the game plays on")

    # The network dialogs above their owners, Enter on focused buttons, the notice; each dialog
    # closes once its choice is made, and opens afresh with the keys on its first button.
    def network_dialogs_and_notice(self):
        with Game(self.d, self.endless_folder) as game:
            self.title_full_screen(game)
            self.menu("g", "n", "m", "n")
            if self.d.lists_windows:
                title = self.d.window(".:: Orvane ::.")
                network = self.d.window("Network game")
                expect_centred_over(self.d, network, title)
                expect_above(self.d, network, title)
                self.dialog_takes_the_keys(network, "Network game")
            self.d.keys("Tab", "Return")  # Enter on the focused Join button
            if self.d.lists_windows:
                remote = self.d.window("Remote server")
                expect_centred_over(self.d, remote, title)
                self.dialog_takes_the_keys(remote, "Remote server")
                wait_until(lambda: not self.d.windows("Network game"), 5,
                           "Join closes Network game")
            time.sleep(0.5)
            self.d.type("127.0.0.1")
            self.d.keys("KP_Enter")  # Enter in the address box connects; nobody listens
            self.d.park_pointer()
            wait_until(self.panel_in_the_middle, 10, "the Network Error notice shows")
            self.game_window_is_up(game, alone=False)
            self.d.keys("Escape")  # the game window kept the keys
            self.title_full_screen(game)
            # Again: afresh, with the keys on Create network game.
            self.menu("g", "n", "m", "n")
            if self.d.lists_windows:
                network = self.d.window("Network game")
                self.dialog_takes_the_keys(network, "Network game, the second time")
            self.d.keys("Return")
            wait_until(lambda: port_taken(self.d.link_port), 5,
                       "Return on the reopened Network game creates a game: the host listens")
            self.game_window_is_up(game, alone=False)
            self.d.keys("Escape")
            self.title_full_screen(game)

    # The about box belongs to the title window; every way out acts as OK, the desktop's too.
    def about_box(self):
        with Game(self.d, self.endless_folder) as game:
            self.title_full_screen(game)
            self.d.park_pointer()
            # A compositor may place the box anywhere: look at all the screen below its panel, and
            # tell the box (over 300 lines high) from a menu that opens (a few dozen).
            screen = (0, 40, WIDTH, HEIGHT - 40)
            self.d.settled_region(*screen)
            backdrop = self.d.grab(*screen)
            line = WIDTH * 3

            def lines_changed():
                now = self.d.grab(*screen)
                return sum(now[at:at + line] != backdrop[at:at + line]
                           for at in range(0, len(now), line))

            # Enter and Esc, and what the desktop offers: Alt+F4 and its close command.
            ways_out = ["Return", "Escape"]
            if self.d.managed:
                ways_out += ["alt+F4", "close"]
            elif self.d.sway:
                ways_out += ["close", "space"]
            else:
                ways_out += ["KP_Enter", "space"]
            for way in ways_out:
                self.menu("a", "g")  # the menus answer again after the last way out
                wait_until(lambda: lines_changed() > 300, 5, f"the about box opens (before {way})")
                about = self.about_box_belongs_to_the_title(game) if self.d.lists_windows else 0
                if way == "close":
                    self.d.close(about)
                else:
                    self.d.keys(way)
                wait_until(lambda: lines_changed() == 0, 5, f"{way} closes the about box")
                if self.d.lists_windows:
                    wait_until(lambda: not self.d.windows("About the game"), 5,
                               f"{way} closes the about box window")
                time.sleep(0.5)  # the desktop hands the keyboard back to the title window
            expect(game.running(), "the game runs")

    def dialog_takes_the_keys(self, dialog, what):
        """The player's keys reach a dialog that opens. sway leaves its own keyboard with the
        full-screen title, which hands the keys on to the dialog: there the keys pressed next
        show that they arrive, by what they do."""
        if not self.d.sway:
            wait_until(lambda: self.d.active() == dialog, 5, f"{what} has the keys")

    def about_box_belongs_to_the_title(self, game):
        title = self.d.window(".:: Orvane ::.")
        about = self.d.window("About the game")
        expect_centred_over(self.d, about, title)
        if not self.d.sway:
            expect_out_of_taskbar(self.d, about, "the about box")
        self.dialog_takes_the_keys(about, "the about box")
        if self.d.managed:
            self.d.click(80, HEIGHT - 80)  # on the title picture: the box must stay above
            expect_above(self.d, about, title)
            self.d.activate(about)
        return about

    # Leaving the game for another program: what is typed there reaches it whole, the game waits
    # paused, stays behind, and its pause shows when the player comes back.
    def typing_goes_to_another_program(self):
        with Game(self.d, self.endless_folder) as game:
            self.title_full_screen(game)
            self.start_single_player()
            window = self.game_window_is_up(game)
            self.expect_playing("in play")
            kept = os.path.join(self.d.workdir, "typed.txt")
            other = self.d.other_program(kept)
            try:
                terminal = self.d.window("orvane-other")
                self.d.activate(terminal)
                wait_until(lambda: self.d.active() == terminal, 5, "the other program is active")
                self.d.type("echo abc")
                expect(holds_for(lambda: self.d.active() == terminal, 1.0),
                       f"the other program keeps the keys (the active window is "
                       f"{self.d.active()}, the game's {window})")
                if self.d.managed:
                    order = self.d.stacking()
                    expect(order.index(terminal) > order.index(window),
                           "the game window stays behind the other program")
                if self.d.x11:
                    expect(not self.d.screen.windows_over(terminal),
                           "nothing of ours comes over the other program")
                self.only_the_game_window(game, window, "with another program active")
                expect(self.stands_still(), "the game stands still while the player is away")
                self.d.keys("Return")
                other.wait(5)
                with open(kept) as typed:
                    line = typed.read()
                expect(line == "echo abc", f"the other program got all the line: {line!r}")
            finally:
                if other.poll() is None:
                    other.terminate()
                    other.wait()
            self.d.activate(window)
            self.expect_paused_panel("back in the game")
            self.d.keys("Return")
            self.expect_playing("after Enter on the pause")
            self.only_the_game_window(game, window, "back in play")

    # A minimised game stays minimised and paused until the player brings it back.
    def minimised_game_waits(self):
        with Game(self.d, self.endless_folder) as game:
            self.title_full_screen(game)
            self.start_single_player()
            window = self.game_window_is_up(game)
            self.expect_playing("in play")
            self.d.run(["xdotool", "windowminimize", "--sync", str(window)])
            time.sleep(0.3)
            cpu = process_cpu_seconds(game.pid)
            expect(holds_for(lambda: not self.d.viewable(window), 3),
                   "the minimised game window stays minimised")
            used = process_cpu_seconds(game.pid) - cpu
            expect("_NET_WM_STATE_HIDDEN" in self.d.states(window), "the game window is hidden")
            ours = self.d.windows_of(game.pid)
            expect(ours == [], f"no window of ours shows while the game is minimised: {ours}")
            # Paused, the game has nothing to do; playing on, it ticks and mixes its sounds.
            expect(used < 0.3, f"the minimised game rests (it used {used:.2f} s of CPU in 3 s)")
            self.d.activate(window)
            self.game_window_is_up(game)
            self.expect_paused_panel("back from minimised")
            self.d.keys("Return")
            self.expect_playing("after Enter on the pause")

    # Closing a host's game window through the desktop ends the program.
    def closing_the_host_game_ends_the_program(self):
        with Game(self.d, self.endless_folder) as game:
            self.title_full_screen(game)
            self.menu("g", "n", "m", "n")
            self.d.window("Network game")
            self.d.keys("Return")  # Create, the focused button
            window = self.game_window_is_up(game, alone=False)
            wait_until(lambda: port_taken(self.d.link_port), 5, "the host listens")
            if self.d.sway:
                self.d.close(window)
            else:
                self.d.keys("alt+F4")
            expect(game.ended_with(5) == 0, "closing the game window ends the program")
            expect(not port_taken(self.d.link_port), "the port is free again")

    def all(self):
        checks = [self.second_game_full_screen_and_moving, self.boxes_inside_the_game_window,
                  self.network_dialogs_and_notice, self.about_box, self.interlude_takes_esc]
        if self.d.kind != "weston":
            checks.append(self.typing_goes_to_another_program)
        if self.d.managed:
            checks.append(self.minimised_game_waits)
        if self.d.managed or self.d.sway:
            checks.append(self.closing_the_host_game_ends_the_program)
        return checks


def wait_until_quiet(condition, timeout):
    """Polls condition for as long as timeout; whether it came true."""
    try:
        return wait_until(condition, timeout, "")
    except CheckFailed:
        return False


def process_cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def expect_centred_over(desktop, window, owner):
    x, y, w, h = desktop.geometry(window)
    ox, oy, ow, oh = desktop.geometry(owner)
    # A window manager places the frame with its title bar, each in its own way: near the centre
    # is what the player sees, where the faults put the window in a corner.
    off = (abs((x + w / 2) - (ox + ow / 2)), abs((y + h / 2) - (oy + oh / 2)))
    expect(off[0] <= max(ow * 0.05, 12) and off[1] <= max(oh * 0.08, 30),
           f"window {window} centred over {owner} (off by {off})")


def expect_above(desktop, window, owner):
    if not desktop.managed:
        return
    order = desktop.stacking()
    expect(window in order and owner in order and order.index(window) > order.index(owner),
           f"window {window} stays above {owner}")


def expect_out_of_taskbar(desktop, window, what):
    if desktop.managed:
        expect("_NET_WM_STATE_SKIP_TASKBAR" in desktop.states(window),
               f"{what} has no taskbar entry")


def port_taken(port):
    with socket.socket() as probe:
        return probe.connect_ex(("127.0.0.1", port)) == 0


def missing_tools(kind):
    if kind == "sway":
        tools = ["sway", "swaymsg", "wtype", "grim", "foot"]
        if os.geteuid() == 0:
            tools.append("runuser")
    else:
        tools = ["Xvfb", "xdotool", "xprop", "xwininfo"]
        tools += {"openbox": ["openbox"], "xfwm4": ["xfwm4", "xfce4-panel", "dbus-daemon"],
                  "kwin": ["kwin_x11", "dbus-daemon"], "icewm": ["icewm"],
                  "weston": ["weston"]}.get(kind, [])
        if kind != "weston":
            tools.append("xterm")
        if kind in MANAGERS:
            tools.append("wmctrl")
    missing = [tool for tool in tools if not shutil.which(tool)]
    if kind != "sway" and not ctypes.util.find_library("X11"):
        missing.append("libX11")
    return missing


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--desktop", choices=DESKTOPS, required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--levels", required=True)
    parser.add_argument("--display", type=int, required=True)
    parser.add_argument("--link-port", type=int, required=True,
                        help="the game link's port, one for each desktop run side by side")
    parser.add_argument("--runs", type=int, default=2, help="interlude runs")
    parser.add_argument("--only", action="append", help="run only this check (repeatable)")
    args = parser.parse_args()

    missing = missing_tools(args.desktop)
    if missing:
        print("skipped: missing " + ", ".join(missing))
        return SKIPPED
    workdir = tempfile.mkdtemp(prefix=f"orvane-{args.desktop}-")
    desktop = Desktop(args.desktop, args.display, workdir, args.link_port)
    failed = []
    began = time.monotonic()
    try:
        try:
            interlude = program_folder(workdir, "interlude", INTERLUDE_LEVELS, args.game,
                                       args.levels)
            endless = program_folder(workdir, "endless", ENDLESS_LEVELS, args.game, args.levels)
            desktop.start()
        except CheckFailed as failure:
            print(f"FAIL starting {args.desktop}: {failure}")
            if desktop.screen or desktop.sway_runtime:
                desktop.record_windows("start")
            failed.append("start")
            return 1
        print(f"{args.desktop} is up ({time.monotonic() - began:.1f} s)")
        for check in Checks(desktop, interlude, endless, args.runs).all():
            if args.only and check.__name__ not in args.only:
                continue
            started = time.monotonic()
            try:
                check()
                print(f"PASS {check.__name__} ({time.monotonic() - started:.1f} s)")
            except CheckFailed as failure:
                print(f"FAIL {check.__name__}: {failure} ({time.monotonic() - started:.1f} s)")
                failed.append(check.__name__)
            sys.stdout.flush()
    finally:
        desktop.stop()
        print(f"all in {time.monotonic() - began:.1f} s")
        if failed:
            print(f"logs kept in {workdir}")
        else:
            shutil.rmtree(workdir, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
