#!/usr/bin/env python3
"""The built game on a real desktop, driven from outside as a player would drive it.

    desktop_checks.py --desktop openbox|weston|none --levels TOOL --game ORVANE --display N

Starts Xvfb on display :N, then the openbox window manager, the weston compositor (the game then
runs as a native Wayland client, weston's window on the Xvfb being its screen) or nothing, and
runs the game from a program folder of its own with small level files. xdotool types and clicks;
xprop and xdotool read what the window manager did (stacking, the active window, the taskbar
state) and ImageMagick's import reads pixels, which is all a Wayland client's windows show.

Exits 0 when every check passes, 1 when one fails, and 77 (skipped) when a tool is missing.
"""

import argparse
import hashlib
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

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


class CheckFailed(Exception):
    pass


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


class Desktop:
    """A virtual screen with a window manager, a compositor or nothing on it."""

    def __init__(self, kind, display, workdir, link_port):
        self.kind = kind
        self.link_port = link_port
        self.wayland = kind == "weston"
        self.managed = kind == "openbox"
        self.display = f":{display}"
        self.workdir = workdir
        self.processes = []
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("WAYLAND_DISPLAY", None)

    def start(self):
        self.spawn(["Xvfb", self.display, "-noreset", "-nolisten", "tcp",
                    "-screen", "0", f"{WIDTH}x{HEIGHT}x24"])
        wait_until(lambda: self.run(["xprop", "-root", "_XKB_RULES_NAMES"], check=False),
                   10, "the X server")
        if self.kind == "openbox":
            self.spawn(["openbox", "--sm-disable"])
            wait_until(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in
                       self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False),
                       10, "openbox")
        elif self.kind == "weston":
            runtime = os.path.join(self.workdir, "runtime")
            os.makedirs(runtime, mode=0o700, exist_ok=True)
            self.env["XDG_RUNTIME_DIR"] = runtime
            self.spawn(["weston", "--backend=x11-backend.so", "--use-pixman", "--idle-time=0",
                        f"--width={WIDTH}", f"--height={HEIGHT}", "--socket=orvane-checks"])
            wait_until(lambda: os.path.exists(os.path.join(runtime, "orvane-checks")), 10,
                       "weston")
            time.sleep(1.5)  # its shell and panel come up after the socket

    def spawn(self, command):
        log = open(os.path.join(self.workdir, os.path.basename(command[0]) + ".log"), "w")
        self.processes.append(subprocess.Popen(command, env=self.env, stdout=log,
                                               stderr=subprocess.STDOUT))

    def stop(self):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def run(self, command, check=True):
        result = subprocess.run(command, env=self.env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise CheckFailed(f"{' '.join(command)}: {result.stderr.strip()}")
        return result.stdout if result.returncode == 0 else ""

    def game_environment(self):
        env = dict(self.env, ORVANE_LINK_PORT=str(self.link_port))
        if self.wayland:
            env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY="orvane-checks")
        else:
            env["QT_QPA_PLATFORM"] = "xcb"
        return env

    # The player's hands.
    def keys(self, *keys):
        for key in keys:
            self.run(["xdotool", "key", key])
            time.sleep(0.25)

    def type(self, text):
        self.run(["xdotool", "type", "--delay", "30", text])

    def park_pointer(self):
        """Out of the middle, where a compositor draws it into what the checks look at."""
        self.run(["xdotool", "mousemove", "3", str(HEIGHT - 3)])

    def click(self, x, y):
        self.run(["xdotool", "mousemove", str(x), str(y), "click", "1"])
        time.sleep(0.15)

    # What the screen shows.
    def pixel(self, x, y):
        text = self.run(["import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8",
                         "txt:-"])
        match = re.search(r"\((\d+),(\d+),(\d+)", text.splitlines()[-1])
        return tuple(int(channel) for channel in match.groups())

    def looks_like_panel(self, x, y):
        """The platform's light grey of the interlude, the notice and the menu bar."""
        return all(channel >= 200 for channel in self.pixel(x, y))

    def grab(self, x, y, width, height):
        """The region's pixels, a row of bytes for each line of the screen."""
        data = subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                               "-depth", "8", "rgb:-"], env=self.env, capture_output=True).stdout
        row = width * 3
        return [data[at:at + row] for at in range(0, len(data), row)]

    def region(self, *area):
        return hashlib.sha1(b"".join(self.grab(*area))).hexdigest()

    def record_windows(self, name):
        """The window tree and a screenshot as a failed check left them, for the log."""
        name = f"{name}-{len(os.listdir(self.workdir))}"
        with open(os.path.join(self.workdir, name + ".windows"), "w") as out:
            out.write(self.run(["xwininfo", "-root", "-tree"], check=False))
            out.write(self.run(["xprop", "-root"], check=False))
        self.run(["import", "-window", "root", os.path.join(self.workdir, name + ".png")],
                 check=False)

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

    # What the window manager knows (X11 only).
    def windows(self, title):
        """Visible windows with this title, oldest first."""
        out = self.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"],
                       check=False)
        return [int(line) for line in out.split()]

    def window(self, title, timeout=5):
        return wait_until(lambda: (self.windows(title) or [None])[0], timeout,
                          f'a window "{title}"')

    def geometry(self, window):
        """Where the window's own area lies on the screen, without the manager's frame."""
        out = self.run(["xwininfo", "-id", str(window)])
        facts = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s*(-?\d+)", out,
                                re.MULTILINE))
        keys = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
        return tuple(int(facts[key]) for key in keys)

    def stacking(self):
        """Managed windows, bottom to top."""
        out = self.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"])
        return [int(value, 16) for value in re.findall(r"0x[0-9a-f]+", out)]

    def active(self):
        if self.managed:
            return int(self.run(["xdotool", "getactivewindow"]).strip() or 0)
        return int(self.run(["xdotool", "getwindowfocus", "-f"]).strip() or 0)

    def states(self, window):
        return self.run(["xprop", "-id", str(window), "_NET_WM_STATE"], check=False)


class Game:
    """One run of the built game from a program folder."""

    def __init__(self, desktop, folder):
        self.desktop = desktop
        self.log = open(os.path.join(desktop.workdir, "game.log"), "a")
        self.process = subprocess.Popen([os.path.join(folder, "orvane")], cwd=folder,
                                        env=desktop.game_environment(), stdout=self.log,
                                        stderr=subprocess.STDOUT)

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
    os.symlink(os.path.join(os.path.dirname(os.path.abspath(game)), "sound"),
               os.path.join(folder, "sound"))
    source = os.path.join(workdir, name + ".levels")
    with open(source, "w") as out:
        out.write(levels_source)
    subprocess.run([levels_tool, "compile", source, "-o", os.path.join(folder, "arcade.dat")],
                   check=True, capture_output=True)
    return folder


class Checks:
    def __init__(self, desktop, interlude_folder, endless_folder, runs):
        self.d = desktop
        self.interlude_folder = interlude_folder
        self.endless_folder = endless_folder
        self.runs = runs

    # Shared steps.
    def title_is_up(self, game):
        """The title window covers the screen with its menu bar on top: also over a panel."""
        wait_until(lambda: self.d.looks_like_panel(WIDTH - 12, 6), 10, "the title's menu bar")
        if not self.d.wayland:
            window = self.d.window(".:: Orvane ::.")
            expect(self.d.geometry(window) == (0, 0, WIDTH, HEIGHT), "title covers the screen")
            expect_out_of_taskbar(self.d, window, "the title window")
        expect(game.running(), "the game runs")

    def start_single_player(self):
        self.d.keys("alt+g", "n", "s")
        self.d.park_pointer()

    # Points of the interlude and of the notice that their captions leave bare, each a few pixels
    # above the panel's lower edge, in the middle of the screen.
    def interlude_shows(self):
        return self.d.looks_like_panel(WIDTH // 2, HEIGHT // 2 + 25)

    def notice_shows(self):
        return self.d.looks_like_panel(WIDTH // 2, HEIGHT // 2 + 15)

    def game_window_on_top(self):
        window = self.d.window("Arcade game")
        expect(self.d.geometry(window) == (0, 0, WIDTH, HEIGHT), "game window covers the screen")
        expect_out_of_taskbar(self.d, window, "the game window")
        wait_until(lambda: self.d.active() == window, 5,
                   f"the game window {window} holds the keys (not {self.d.active()})")
        if self.d.managed:
            expect(self.d.stacking()[-1] == window, "the game window is on top")
        return window

    # 1, 6: the interlude shows above the game and Esc on it ends the program, after clicks.
    def interlude_takes_esc(self):
        for run in range(self.runs):
            with Game(self.d, self.interlude_folder) as game:
                self.title_is_up(game)
                self.start_single_player()
                wait_until(self.interlude_shows, 10, f"run {run + 1}: the interlude shows")
                if not self.d.wayland:
                    self.game_window_on_top()
                # A player still firing when the level ends, on the game and on the interlude.
                self.d.click(WIDTH // 4, HEIGHT * 3 // 4)
                self.d.click(WIDTH * 3 // 4, HEIGHT // 4)
                self.d.click(WIDTH // 2, HEIGHT // 2)
                self.d.keys("Escape")
                expect(game.ended_with(5) == 0, f"run {run + 1}: Esc ends the program with 0")

    # 2, 4, 5: the network dialogs above their owners, Enter on focused buttons, the notice.
    def network_dialogs_and_notice(self):
        with Game(self.d, self.endless_folder) as game:
            self.title_is_up(game)
            self.d.keys("alt+g", "n", "m", "n")
            if not self.d.wayland:
                title = self.d.window(".:: Orvane ::.")
                network = self.d.window("Network game")
                expect_centred_over(self.d, network, title)
                expect_above(self.d, network, title)
            self.d.keys("Tab", "Return")  # Enter on the focused Join button
            if not self.d.wayland:
                remote = self.d.window("Remote server")
                expect_centred_over(self.d, remote, network)
                expect_above(self.d, remote, network)
                if self.d.managed:
                    self.d.keys("alt+F4")
                    wait_until(lambda: not self.d.windows("Remote server"), 5,
                               "Alt+F4 closes Remote server")
                    expect_above(self.d, network, title)
                    wait_until(lambda: self.d.active() == network, 5,
                               "Network game has the keys back")
                    self.d.keys("Return")  # Join still has the focus
                    self.d.window("Remote server")
            time.sleep(0.5)
            self.d.type("127.0.0.1")
            self.d.keys("KP_Enter")  # Enter in the address box connects; nobody listens
            self.d.park_pointer()
            wait_until(self.notice_shows, 10, "the Network Error notice shows")
            if not self.d.wayland:
                self.game_window_on_top()
            self.d.keys("Escape")  # the game window kept the keys
            self.title_is_up(game)

    # 3, 4, 5, 6, 7: the about box belongs to the title window; every way out acts as OK.
    def about_box(self):
        with Game(self.d, self.endless_folder) as game:
            self.title_is_up(game)
            self.d.park_pointer()
            # A compositor may place the box anywhere: look at all the screen below its panel, and
            # tell the box (over 300 lines high) from a menu that opens (a few dozen).
            screen = (0, 40, WIDTH, HEIGHT - 40)
            self.d.settled_region(*screen)
            backdrop = self.d.grab(*screen)

            def lines_changed():
                return sum(a != b for a, b in zip(self.d.grab(*screen), backdrop))

            ways_out = ["Return", "KP_Enter", "Escape", "space"]
            if self.d.managed:
                ways_out.append("alt+F4")
            for way in ways_out:
                self.d.keys("alt+a", "g")  # the menus answer again after the last way out
                wait_until(lambda: lines_changed() > 300, 5, f"the about box opens (before {way})")
                if not self.d.wayland:
                    self.about_box_belongs_to_the_title()
                self.d.keys(way)
                wait_until(lambda: lines_changed() == 0, 5, f"{way} closes the about box")
                time.sleep(0.5)  # the desktop hands the keyboard back to the title window
            expect(game.running(), "the game runs")

    def about_box_belongs_to_the_title(self):
        title = self.d.window(".:: Orvane ::.")
        about = self.d.window("About the game")
        expect_centred_over(self.d, about, title)
        expect_out_of_taskbar(self.d, about, "the about box")
        wait_until(lambda: self.d.active() == about, 5, "the about box has the keys")
        if self.d.managed:
            self.d.click(80, HEIGHT - 80)  # on the title picture: the box must stay above
            expect_above(self.d, about, title)
            self.d.run(["xdotool", "windowactivate", "--sync", str(about)])

    # 8, 9: leaving for another program pauses a local game; the pause box shows its title.
    def focus_loss_pauses(self):
        with Game(self.d, self.endless_folder) as game:
            self.title_is_up(game)
            self.start_single_player()
            game_window = self.game_window_on_top()
            time.sleep(0.5)
            other = subprocess.Popen(["xmessage", "-geometry", "+10+10", "elsewhere"],
                                     env=self.d.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            try:
                elsewhere = wait_until(lambda: self.d.windows("xmessage"), 5, "another program")
                command = "windowactivate" if self.d.managed else "windowfocus"
                self.d.run(["xdotool", command, str(elsewhere[0])])
                boxes = wait_until(lambda: [w for w in self.d.windows("Arcade game")
                                            if w != game_window], 5, "the pause box")
                width = self.d.geometry(boxes[0])[2]
                expect(width >= 200, f"the pause box is wide enough for its title ({width} px)")
            finally:
                other.terminate()
                other.wait()
            self.d.run(["xdotool", "windowactivate" if self.d.managed else "windowfocus",
                        str(boxes[0])])
            self.d.keys("Return")
            wait_until(lambda: self.d.windows("Arcade game") == [game_window], 5,
                       "Enter dismisses the pause box")
            expect(game.running(), "the game plays on")

    # 11: closing a host's game window through the window manager ends the program.
    def closing_the_host_game_ends_the_program(self):
        with Game(self.d, self.endless_folder) as game:
            self.title_is_up(game)
            self.d.keys("alt+g", "n", "m", "n")
            self.d.window("Network game")
            self.d.keys("Return")  # Create, the focused button
            self.game_window_on_top()
            wait_until(lambda: port_taken(self.d.link_port), 5, "the host listens")
            self.d.keys("alt+F4")
            expect(game.ended_with(5) == 0, "Alt+F4 on the game window ends the program")
            expect(not port_taken(self.d.link_port), "the port is free again")

    def all(self):
        checks = [self.interlude_takes_esc, self.network_dialogs_and_notice, self.about_box]
        if not self.d.wayland:
            checks.append(self.focus_loss_pauses)
        if self.d.managed:
            checks.append(self.closing_the_host_game_ends_the_program)
        return checks


def expect(condition, what):
    if not condition:
        raise CheckFailed(what)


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
    expect("_NET_WM_STATE_SKIP_TASKBAR" in desktop.states(window), f"{what} has no taskbar entry")


def port_taken(port):
    with socket.socket() as probe:
        return probe.connect_ex(("127.0.0.1", port)) == 0


def missing_tools(kind):
    tools = ["Xvfb", "xdotool", "xprop", "import", "xmessage"]
    tools += {"openbox": ["openbox"], "weston": ["weston"]}.get(kind, [])
    return [tool for tool in tools if not shutil.which(tool)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--desktop", choices=["openbox", "weston", "none"], required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--levels", required=True)
    parser.add_argument("--display", type=int, required=True)
    parser.add_argument("--link-port", type=int, required=True,
                        help="the game link's port, one for each desktop run side by side")
    parser.add_argument("--runs", type=int, default=10, help="interlude runs")
    args = parser.parse_args()

    missing = missing_tools(args.desktop)
    if missing:
        print("skipped: missing " + ", ".join(missing))
        return SKIPPED
    workdir = tempfile.mkdtemp(prefix=f"orvane-{args.desktop}-")
    desktop = Desktop(args.desktop, args.display, workdir, args.link_port)
    failed = []
    try:
        interlude = program_folder(workdir, "interlude", INTERLUDE_LEVELS, args.game, args.levels)
        endless = program_folder(workdir, "endless", ENDLESS_LEVELS, args.game, args.levels)
        desktop.start()
        for check in Checks(desktop, interlude, endless, args.runs).all():
            started = time.monotonic()
            try:
                check()
                print(f"PASS {check.__name__} ({time.monotonic() - started:.1f} s)")
            except CheckFailed as failure:
                print(f"FAIL {check.__name__}: {failure}")
                failed.append(check.__name__)
    finally:
        desktop.stop()
        if failed:
            print(f"logs kept in {workdir}")
        else:
            shutil.rmtree(workdir, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
