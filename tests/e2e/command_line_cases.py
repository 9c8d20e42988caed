#!/usr/bin/env python3
"""End-to-end cases of the command line: the real executable and native module started with
arguments, each case under an X server of its own (openbox on it where full screen or
maximizing needs a window manager), or headless for the verbose lines.

    command_line_cases.py CASE --game GAME_DIR

The stage layout is read from the loading display: its progress track (60 % of the stage's
width, 4 pixels high, centred) stays on screen while the open of the manifest is held (hold_open.c).
"""
import argparse
import os
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import asset_manifest_cases as assets  # noqa: E402
import content_pack  # noqa: E402
import run_e2e as e2e  # noqa: E402
from run_e2e import Failure, check  # noqa: E402

TIMEOUT = 45.0  # waits, generous: the tests run in parallel on a busy machine
BACKGROUND = (0x20, 0x40, 0xC0)
BACKGROUND_OPTION = "--window-background=0x2040C0"


class WindowManager:
    """openbox on the display, for the length of a with-block."""

    def __init__(self, display, home):
        self.display = display
        self.home = home

    def __enter__(self):
        env = e2e.game_env(self.display)
        env["HOME"] = self.home
        self.proc = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            if self._manages_a_new_window():
                return self
        raise Failure("openbox did not start")

    def _manages_a_new_window(self):
        """Whether a probe window gets managed: openbox announces itself before it handles the
        windows mapped during its start-up, and may never handle those."""
        probe = subprocess.Popen(["xmessage", "probe"], env=e2e.game_env(self.display),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            until = time.monotonic() + 3
            while time.monotonic() < until:
                _, out = e2e.x_tool(self.display, "xprop", "-root", "_NET_CLIENT_LIST")
                if "0x" in out:
                    return True
                time.sleep(0.05)
            return False
        finally:
            probe.kill()
            probe.wait()

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()


class Game:
    """The program with arguments; its standard output collected line by line."""

    def __init__(self, folder, display, arguments, headless=False, env=None):
        extra = {"SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy"} if headless else {"SDL_AUDIODRIVER": "dummy"}
        extra.update(env or {})
        self.proc = e2e.start_game(folder, display, extra_env=extra, arguments=arguments)
        self.lines = []
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.append(line.rstrip("\n"))

    def wait_for_line(self, text):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline and text not in self.lines and self.proc.poll() is None:
            time.sleep(0.05)
        check(text in self.lines, "no line %r; output %r" % (text, self.lines))

    def stop(self):
        """Ends the program; its standard error."""
        try:
            os.killpg(self.proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.proc.wait()
        self.reader.join(5)
        return self.proc.stderr.read()


def game_copy(game, tmp):
    """The program and its assets in a folder of their own."""
    folder = os.path.join(tmp, "game")
    os.mkdir(folder)
    assets.copy_game(game, folder)
    manifest = os.path.join(folder, "manifest", "default.json")
    with open(os.path.join(game, "manifest", "default.json")) as src, open(manifest, "w") as dst:
        dst.write(src.read())
    return folder


def held_loading(hold_open):
    """The environment that keeps the loading display: the open of the manifest never returns
    (hold_open.c, preloaded), so loading never ends. The sanitizers' runtime is then not the first
    library loaded, which it would otherwise refuse."""
    asan = os.environ.get("ASAN_OPTIONS", "")
    return {"LD_PRELOAD": hold_open, "QUILLFEN_HOLD_OPEN": "/manifest/default.json",
            "ASAN_OPTIONS": (asan + ":" if asan else "") + "verify_asan_link_order=0"}


# The window's title before the game has started, and once it has.
ANY_TITLE = r"(\.\.\.)?quillfen(\.\.\.)?"


def client_window(display, proc, title=ANY_TITLE):
    """The program's own window (below a window manager's frame too), waiting for it. title is a
    pattern for the whole title."""
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        check(proc.poll() is None, "the program ended with %s" % proc.returncode)
        rc, out = e2e.x_tool(display, "xdotool", "search", "--onlyvisible", "--name", "^%s$" % title)
        if rc == 0 and out.split():
            return out.split()[0]
        time.sleep(0.05)
    _, tree = e2e.x_tool(display, "xwininfo", "-root", "-tree")
    raise Failure("no window titled %r; windows: %s" % (title, tree.strip()))


def window_box(display, window):
    """(x, y, width, height) of the window on the screen."""
    _, out = e2e.x_tool(display, "xwininfo", "-id", window)
    fields = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
    return tuple(int(fields[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def wait_for_size(display, window, size):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline and window_box(display, window)[2:] != size:
        time.sleep(0.05)
    check(window_box(display, window)[2:] == size, "window %s, expected %s" % (window_box(display, window), size))


class Screenshot:
    def __init__(self, display):
        result = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], env=e2e.game_env(display),
                                capture_output=True)
        check(result.returncode == 0, "import failed: %r" % result.stderr)
        _, out = e2e.x_tool(display, "xwininfo", "-root")
        fields = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
        self.width, self.height = int(fields["Width"]), int(fields["Height"])
        self.data = result.stdout

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.data[at:at + 3])

    def is_background(self, x, y):
        at = (y * self.width + x) * 3
        return all(abs(self.data[at + i] - BACKGROUND[i]) <= 2 for i in range(3))

    def span(self, points):
        """The first and last of the points that do not show the background, or None."""
        found = [p for p in points if not self.is_background(*p)]
        return (found[0], found[-1]) if found else None


def track_geometry(display, box):
    """Where the loading display's track shows inside the window box: (left, right, top, bottom)
    in window pixels, the last pixel included; None when it is not found."""
    x0, y0, w, h = box
    shot = Screenshot(display)
    row = shot.span([(x, y0 + h // 2) for x in range(x0, x0 + w)])
    column = shot.span([(x0 + w // 2, y) for y in range(y0, y0 + h)])
    if not row or not column:
        return None
    return (row[0][0] - x0, row[1][0] - x0, column[0][1] - y0, column[1][1] - y0)


def expect_track(display, box, expected, what):
    """Waits for the track at the expected place, within a pixel (the edges of a scaled 1 × 1
    picture fall between pixels)."""
    deadline = time.monotonic() + TIMEOUT
    found = None
    while time.monotonic() < deadline:
        found = track_geometry(display, box)
        if found and all(abs(a - b) <= 1 for a, b in zip(found, expected)):
            return
        time.sleep(0.1)
    raise Failure("%s: track at %s, expected %s" % (what, found, expected))


def expect_background_outside(display, box, inner, what):
    """Every sampled pixel of the box outside inner (x, y, width, height) shows the background."""
    shot = Screenshot(display)
    x0, y0, w, h = box
    ix, iy, iw, ih = inner
    for y in range(y0, y0 + h, 7):
        for x in range(x0, x0 + w, 7):
            inside = ix <= x - x0 < ix + iw and iy <= y - y0 < iy + ih
            if not inside:
                check(shot.is_background(x, y), "%s: not the background at %d,%d" % (what, x - x0, y - y0))


def fixed_track(scale, offset_x, offset_y):
    """The track of an 800 × 600 stage: x 160 to 640, y 298 to 302, scaled, then shifted."""
    return (offset_x + round(160 * scale), offset_x + round(640 * scale) - 1,
            offset_y + round(298 * scale), offset_y + round(302 * scale) - 1)


def free_track(width, height):
    """The track of a stage of the window's own size."""
    bar = round(width * 0.6)
    left, top = round((width - bar) / 2), round((height - 4) / 2)
    return (left, left + bar - 1, top, top + 3)


def motif_decorations(display, window):
    """The decorations field of the window's _MOTIF_WM_HINTS, or None without the hint."""
    _, out = e2e.x_tool(display, "xprop", "-id", window, "_MOTIF_WM_HINTS")
    if "=" not in out:
        return None
    values = [int(v.strip(), 16) for v in out.split("=", 1)[1].split(",")]
    return values[2] if values[0] & 2 else None


def press_alt_enter(display, window):
    e2e.x_tool(display, "xdotool", "windowactivate", "--sync", window)
    rc, _ = e2e.x_tool(display, "xdotool", "key", "--clearmodifiers", "alt+Return")
    check(rc == 0, "xdotool key failed")


# --- cases ---

def window_size_options(args, tmp):
    """Decimal and hexadecimal sizes, quotes around a value, and a size with no digit (asked for
    as 0, which the platform makes 1)."""
    cases = [(["--window-width=640", "--window-height=480"], (640, 480)),
             (["--window-width=0x2D0", "--window-height=0X1F4"], (720, 500)),
             (["--window-width='0x258'", "--window-height=\"400\""], (600, 400)),
             (["--window-width=abc"], (1, 600))]
    with e2e.Xvfb() as x:
        for arguments, size in cases:
            proc = e2e.start_game(args.game, x.display, arguments=arguments)
            try:
                window = client_window(x.display, proc)
                check(window_box(x.display, window)[2:] == size,
                      "%s: size %s, expected %s" % (arguments, window_box(x.display, window)[2:], size))
            finally:
                e2e.stop(proc)


def fixed_stage_letterboxed_in_full_screen(args, tmp):
    """Not resizable and full screen on a 1920 × 1080 screen: the 800 × 600 stage scaled by 1.8,
    240 pixels from the left, the background around it; Alt+Enter leaves full screen (scale 1)
    and enters it again (scale 1.8)."""
    folder = game_copy(args.game, tmp)
    with e2e.Xvfb(screen="1920x1080x24") as x, WindowManager(x.display, tmp):
        game = Game(folder, x.display, ["--window-resizable=false", "--window-fullscreen=true", BACKGROUND_OPTION],
                    env=held_loading(args.hold_open))
        try:
            window = client_window(x.display, game.proc)
            wait_for_size(x.display, window, (1920, 1080))
            box = window_box(x.display, window)
            expect_track(x.display, box, fixed_track(1.8, 240, 0), "full screen")
            expect_background_outside(x.display, box, (240, 0, 1440, 1080), "full screen")
            press_alt_enter(x.display, window)
            wait_for_size(x.display, window, (800, 600))
            expect_track(x.display, window_box(x.display, window), fixed_track(1, 0, 0), "windowed")
            press_alt_enter(x.display, window)
            wait_for_size(x.display, window, (1920, 1080))
            expect_track(x.display, window_box(x.display, window), fixed_track(1.8, 240, 0), "full screen again")
        finally:
            err = game.stop()
        check(err == "", "stderr %r" % err)


def fixed_stage_title_fills_its_scaled_place(args, tmp):
    """The game's title screen, not resizable, full screen on 1920 × 1080: read back at the
    stage's four corners (the one-colour title picture, scaled by 1.8 from x 240) and just
    outside its sides (black)."""
    folder = content_pack.pack_game(args.game, tmp, args.manifest_tool)
    title = content_pack.PICTURES["back"]
    # Stage points clear of the affection display (top left) and the story field.
    corners = [(3, 30), (796, 3), (3, 596), (796, 596)]
    inside = [(240 + round(x * 1.8), round(y * 1.8)) for x, y in corners]
    outside = [(237, 540), (1682, 540), (100, 5), (1800, 1075)]
    with e2e.Xvfb(screen="1920x1080x24") as x, WindowManager(x.display, tmp):
        game = Game(folder, x.display, ["--window-resizable=false", "--window-fullscreen=true"])
        try:
            window = client_window(x.display, game.proc, title=r"\.\.\.quillfen\.\.\.")
            wait_for_size(x.display, window, (1920, 1080))
            deadline = time.monotonic() + TIMEOUT
            while True:  # a drifting square may lie over a corner for a moment
                shot = Screenshot(x.display)
                found_in = [shot.pixel(*p) for p in inside]
                found_out = [shot.pixel(*p) for p in outside]
                if all(content_pack.colour_near(c, title) for c in found_in) and \
                        all(c == (0, 0, 0) for c in found_out):
                    break
                check(time.monotonic() < deadline, "corners %r, outside %r" % (found_in, found_out))
                time.sleep(0.1)
        finally:
            game.stop()


def maximized_resizable_window_lays_out_the_stage_at_its_size(args, tmp):
    folder = game_copy(args.game, tmp)
    with e2e.Xvfb() as x, WindowManager(x.display, tmp):
        game = Game(folder, x.display, ["--window-maximized=true", BACKGROUND_OPTION], env=held_loading(args.hold_open))
        try:
            window = client_window(x.display, game.proc)
            deadline = time.monotonic() + TIMEOUT
            while time.monotonic() < deadline and window_box(x.display, window)[2] <= 800:
                time.sleep(0.05)
            box = window_box(x.display, window)
            check(box[2] > 800 and box[3] > 600, "not maximized: %s" % (box,))
            _, state = e2e.x_tool(x.display, "xprop", "-id", window, "_NET_WM_STATE")
            check("_NET_WM_STATE_MAXIMIZED_HORZ" in state, "state %r" % state)
            expect_track(x.display, box, free_track(box[2], box[3]), "maximized")
        finally:
            game.stop()


def borderless_window_asks_for_no_decorations(args, tmp):
    # SDL writes the hint only where a window manager has made its atom.
    with e2e.Xvfb() as x, WindowManager(x.display, tmp):
        for arguments, decorations in [(["--window-borderless=true"], 0), ([], 1)]:
            proc = e2e.start_game(args.game, x.display, arguments=arguments)
            try:
                window = client_window(x.display, proc)
                found = motif_decorations(x.display, window)
                check(found == decorations, "%s: decorations %s, expected %s" % (arguments, found, decorations))
            finally:
                e2e.stop(proc)


VERBOSE_FILES = [("assets/e2e/a.dat", "TEXT", "text\r\n"), ("assets/e2e/b.wav", "SOUND", "square_100ms.wav"),
                 ("assets/e2e/c.png", "IMAGE", "rgba_4x3.png")]


def verbose_game(game, tmp):
    """A game folder whose manifest preloads three files, holds one entry of a type that loads
    nothing and one that is not preloaded."""
    folder = os.path.join(tmp, "game")
    os.mkdir(folder)
    assets.copy_game(game, folder)
    os.makedirs(os.path.join(folder, "assets", "e2e"))
    entries = []
    for rel, kind, source in VERBOSE_FILES:
        target = os.path.join(folder, rel)
        if kind == "TEXT":
            with open(target, "w", newline="") as f:
                f.write(source)
        else:
            with open(os.path.join(assets.FIXTURES, source), "rb") as src, open(target, "wb") as dst:
                dst.write(src.read())
        entries.append((rel, rel, kind, os.path.getsize(target), True))
    entries.append(("assets/e2e/d.tpl", "assets/e2e/a.dat", "TEMPLATE", 6, True))
    entries.append(("assets/e2e/e.dat", "assets/e2e/a.dat", "TEXT", 6, False))
    with open(os.path.join(folder, "manifest", "default.json"), "w") as f:
        f.write(assets.manifest(entries))
    return folder


def verbose_switch_prints_the_loading_lines(args, tmp):
    folder = verbose_game(args.game, tmp)
    for arguments in (["-v"], ["--window-width=640", "-verbose", "x=1"]):
        game = Game(folder, None, arguments, headless=True)
        try:
            game.wait_for_line("[lime.utils.Preloader] Preload complete")
        finally:
            err = game.stop()
        # The manifest lists none of the game's own pictures, so once loaded the game may stop on
        # the first it asks for, if it gets there before it is stopped: nothing else is an error.
        missing_picture = "Error: [lime.utils.Assets] ERROR: There is no IMAGE asset with an ID of "
        stray = [line for line in err.splitlines()
                 if not line.startswith(missing_picture) and not line.startswith(e2e.BOX_FAILED)]
        check(stray == [], "stderr %r" % err)
        lines = [line for line in game.lines if line.startswith("[lime.")]
        preloading = ["[lime.utils.AssetLibrary] Preloading asset: %s [%s]" % (rel, kind)
                      for rel, kind, _ in VERBOSE_FILES]
        preloading.append("[lime.utils.AssetLibrary] Preloading asset: assets/e2e/d.tpl [TEMPLATE]")
        expected_head = ["[lime.utils.Preloader] Preloading asset library: default"] + preloading
        check(lines[:5] == expected_head, "%s: lines %r" % (arguments, lines))
        loaded = lines[5:8]
        kinds = dict((rel, kind) for rel, kind, _ in VERBOSE_FILES)
        # Loads finish in any order; the counts go up one by one.
        for k, line in enumerate(loaded, 1):
            prefix = "[lime.utils.AssetLibrary] Loaded asset: "
            check(line.startswith(prefix) and line.endswith("] (%d/3)" % k), "%s: line %r" % (arguments, line))
            rel = line[len(prefix):].split(" [", 1)[0]
            check(line == "%s%s [%s] (%d/3)" % (prefix, rel, kinds.get(rel), k), "%s: line %r" % (arguments, line))
        check(sorted(l.split(": ", 1)[1].split(" ", 1)[0] for l in loaded) == sorted(kinds), "loaded %r" % loaded)
        check(lines[8:] == ["[lime.utils.Preloader] Loaded asset library: default [1/1]",
                            "[lime.utils.Preloader] Preload complete"], "%s: tail %r" % (arguments, lines[8:]))


def near_misses_of_the_switch_print_nothing(args, tmp):
    folder = game_copy(args.game, tmp)
    game = Game(folder, None, ["-V", "--verbose", "-v=1", "-vv", "-VERBOSE"], headless=True)
    time.sleep(2)
    running = game.proc.poll() is None
    err = game.stop()
    check(running, "the program ended: %r" % err)
    check(not [l for l in game.lines if l.startswith("[lime.")] and err == "", "output %r %r" % (game.lines, err))


def unknown_options_and_bad_values_change_nothing(args, tmp):
    arguments = ["--window-nothing=1", "--window-fullscreen=yes", "--window-hidden=1", "--window-borderless=TRUE",
                 "--WINDOW-width=10", "--window-title=x", "name=value", "--window-width", "=5", "plain"]
    with e2e.Xvfb() as x, WindowManager(x.display, tmp):
        game = Game(args.game, x.display, arguments)
        try:
            window = client_window(x.display, game.proc)
            check(window_box(x.display, window)[2:] == (800, 600), "size %s" % (window_box(x.display, window),))
            deadline = time.monotonic() + TIMEOUT
            while time.monotonic() < deadline and e2e.window_title(x.display, window) != "...quillfen...":
                time.sleep(0.05)
            check(e2e.window_title(x.display, window) == "...quillfen...", "the game did not start")
            check(motif_decorations(x.display, window) == 1, "decorations")
            time.sleep(1.5)
            check(game.proc.poll() is None, "the program ended")
        finally:
            err = game.stop()
        check(not [l for l in game.lines if l.startswith("[lime.")] and err == "", "output %r %r" % (game.lines, err))


CASES = {f.__name__: f for f in [
    window_size_options, fixed_stage_letterboxed_in_full_screen, fixed_stage_title_fills_its_scaled_place,
    maximized_resizable_window_lays_out_the_stage_at_its_size, borderless_window_asks_for_no_decorations,
    verbose_switch_prints_the_loading_lines, near_misses_of_the_switch_print_nothing,
    unknown_options_and_bad_values_change_nothing]}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--manifest-tool")
    parser.add_argument("--hold-open", help="hold_open.c built, for the cases of the loading display")
    return e2e.run_case(CASES, parser, "quillfen-cmdline-")


if __name__ == "__main__":
    sys.exit(main())
