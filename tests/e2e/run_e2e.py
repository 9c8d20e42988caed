#!/usr/bin/env python3
"""End-to-end cases of the quillfen executable with its real native module, each under an X
server of its own (Xvfb picks a free display). Usage: run_e2e.py CASE --game DIR --xclose EXE
--stub MODULE --manifest-tool EXE [--wine WINE64 [--wine-prefix DIR]]. With --wine the game
folder is the Windows one, and its quillfen.exe runs under that Wine. Exit 0 when the case
passes; the reason otherwise."""
import argparse
import contextlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

import content_pack

TIMEOUT = 30.0


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Xvfb:
    """An X server on a display of its own, for the length of a with-block. The display is taken
    through the server's lock file (/tmp/.X<n>-lock), which only one server can create; a server
    that finds its number taken exits, and the next number is tried."""

    def __init__(self, *server_options, screen="1024x768x24"):
        self.server_options = list(server_options)
        self.screen = screen

    def __enter__(self):
        first = 100 + os.getpid() % 800
        for number in range(first, first + 50):
            if self._start(number):
                return self
        raise Failure("Xvfb did not start")

    def _start(self, number):
        if os.path.exists("/tmp/.X%d-lock" % number):
            return False
        self.proc = subprocess.Popen(
            ["Xvfb", ":%d" % number, "-screen", "0", self.screen, "-nolisten", "tcp", "-noreset"] + self.server_options,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.display = ":%d" % number
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline and self.proc.poll() is None:
            if self._lock_owner(number) == self.proc.pid and x_tool(self.display, "xwininfo", "-root")[0] == 0:
                return True
            time.sleep(0.05)
        self.proc.kill()
        self.proc.wait()
        return False

    @staticmethod
    def _lock_owner(number):
        try:
            with open("/tmp/.X%d-lock" % number) as lock:
                return int(lock.read().strip())
        except (OSError, ValueError):
            return None

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()


def game_env(display):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    if display:
        env["DISPLAY"] = display
    return env


def x_tool(display, *args):
    result = subprocess.run(list(args), env=game_env(display), capture_output=True, text=True)
    return result.returncode, result.stdout


def top_level_window(display, name):
    """The id of a mapped top-level window titled name, or None. (The server runs nothing but the
    program, so a title is enough; SDL shows its message box from a child process.)"""
    _, out = x_tool(display, "xwininfo", "-root", "-children")
    for line in out.splitlines():
        parts = line.split(None, 1)
        if len(parts) == 2 and parts[1].startswith('"%s":' % name):
            _, state = x_tool(display, "xwininfo", "-id", parts[0])
            if "IsViewable" in state:
                return parts[0]
    return None


def wait_for_window(display, proc, name):
    """The id of the program's window titled name, waiting for it."""
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            _, err = proc.communicate()
            proc.stderr_text = err
            raise Failure("the program ended early with %s on %s: %r" % (proc.returncode, display, err))
        window = top_level_window(display, name)
        if window:
            return window
        time.sleep(0.05)
    _, tree = x_tool(display, "xwininfo", "-root", "-children")
    raise Failure("no window titled %r appeared on %s; windows: %s" % (name, display, tree.strip()))


def wait_for_error_box(display, proc):
    """The "Error" box's window; a failure tells whether the box could not be made (the program
    gave up on it, with SDL's reason) or was made but did not appear."""
    try:
        return wait_for_window(display, proc, "Error")
    except Failure as failure:
        if proc.poll() is None:
            raise Failure("the error box did not appear: %s" % failure)
        reason = [line for line in proc.stderr_text.splitlines() if line.startswith(BOX_FAILED)]
        fonts = x_tool(display, "xlsfonts", "-fn", BOX_FONT)[1].strip()
        raise Failure("the error box could not be made: %s, exit code %s; %s" % (
            reason[0] if reason else repr(proc.stderr_text), proc.returncode,
            "the X server has core fonts for it" if fonts else
            "the X server has no core font %s (package xfonts-base)" % BOX_FONT))


def window_geometry(display, window):
    _, out = x_tool(display, "xwininfo", "-id", window)
    fields = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
    return int(fields["Width"]), int(fields["Height"])


def window_title(display, window):
    _, out = x_tool(display, "xprop", "-id", window, "WM_NAME")
    return out.split("=", 1)[1].strip().strip('"') if "=" in out else ""


def close_window(args, display, window):
    rc, _ = x_tool(display, args.xclose, window)
    check(rc == 0, "xclose failed")


def wait_exit(proc):
    try:
        out, err = proc.communicate(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        stop(proc)
        raise Failure("the program did not end")
    return proc.returncode, out, err


def start_game(game_dir, display, cwd=None, extra_env=None, arguments=(), wine=None):
    """The game folder's program, started natively, or under `wine` (a Wine) when given."""
    env = game_env(display)
    env.update(extra_env or {})
    program = os.path.join(game_dir, "quillfen")
    command = wine.command(program + ".exe") if wine else [program]
    if wine:
        env.update(wine.env)
    # A session of its own, so that stop() also ends a message box's child process.
    return subprocess.Popen(command + list(arguments), cwd=cwd or game_dir, env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, start_new_session=True)


class Wine:
    """Wine in the given prefix, for the length of a with-block, on the case's X display. The
    desktop process of a prefix keeps the display of the program that started it, so a prefix
    serves one case at a time: a server left from an earlier one is ended first, and this one's
    at the block's end. wineboot starts the session: it makes a new prefix (some seconds) or
    brings one made by another Wine up to date, before the program's waits begin."""

    BOOT_TIMEOUT = 180.0  # wineboot writes some 700 MB; on a busy machine that takes a while

    def __init__(self, wine64, prefix, display, extra_env=None):
        self.wine64 = wine64
        folder = os.path.dirname(wine64)
        self.server = next((os.path.join(folder, name) for name in ("wineserver64", "wineserver")
                            if os.access(os.path.join(folder, name), os.X_OK)), "wineserver")
        # C.UTF-8: file names in UTF-8 and the ANSI code page 1252, whatever the machine's locale.
        self.env = {"WINEPREFIX": os.path.abspath(prefix), "WINEDEBUG": "-all",
                    "WINEDLLOVERRIDES": "mscoree,mshtml=", "LC_ALL": "C.UTF-8"}
        self.env.update(extra_env or {})
        self.display = display

    def command(self, program):
        return [self.wine64, program]

    def _run(self, *command, timeout=TIMEOUT):
        env = game_env(self.display)
        env.update(self.env)
        return subprocess.run(list(command), env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True, timeout=timeout)

    def _end_server(self):
        self._run(self.server, "-k")
        self._run(self.server, "-w")

    def __enter__(self):
        self._end_server()
        os.makedirs(self.env["WINEPREFIX"], exist_ok=True)
        try:
            boot = self._run(self.wine64, "wineboot.exe", "--init", timeout=self.BOOT_TIMEOUT)
            failed = boot.returncode != 0 and "wineboot ended with %s: %r" % (boot.returncode, boot.stderr[-400:])
        except subprocess.TimeoutExpired:
            failed = "wineboot did not end in %d seconds" % self.BOOT_TIMEOUT
        if failed:
            self._end_server()
            raise Failure(failed)
        return self

    def __exit__(self, *exc):
        # Every program of the prefix ends with its server, before the case's folder goes.
        self._end_server()


@contextlib.contextmanager
def game_starter(args, tmp, display, wine_env=None, own_prefix=False):
    """start(game_dir, **options) for the case's program, for the length of a with-block: the
    Linux one, or with --wine the Windows one under Wine (with wine_env added to the environment
    of Wine's every program), in the prefix --wine-prefix names or else (or with own_prefix) in
    a new one of the case's own."""
    if not getattr(args, "wine", None):
        yield lambda game_dir, **options: start_game(game_dir, display, **options)
        return
    prefix = None if own_prefix else args.wine_prefix
    with Wine(args.wine, prefix or os.path.join(tmp, "wine-prefix"), display, wine_env) as wine:
        yield lambda game_dir, **options: start_game(game_dir, display, wine=wine, **options)


def stop(proc):
    try:
        os.killpg(proc.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    proc.communicate()


BOX_FAILED = "(the message box could not be shown: "
MODULE_NOT_LOADED = "Native module not loaded: "
# The font SDL's X11 message box asks the server for.
BOX_FONT = "-*-*-medium-r-normal--*-120-*-*-*-*-iso10646-1"


def check_fallback_error(err, text):
    """Standard error of a program that could not show its "Error" box: the loader's reasons for
    the modules it did not take, if any, the error's line, then the line with the reason the box
    could not be made. Returns the loader's reasons."""
    lines = err.splitlines()
    reasons = lines[:-2]
    check(len(lines) >= 2 and lines[-2] == "Error: " + text and lines[-1].startswith(BOX_FAILED)
          and all(line.startswith(MODULE_NOT_LOADED) for line in reasons), "stderr %r" % err)
    return [line[len(MODULE_NOT_LOADED):] for line in reasons]


def copy_game(game_dir, into, module=None):
    """A copy of the game folder without its native module, or with `module` in its place."""
    target = os.path.join(into, "game")
    shutil.copytree(game_dir, target, ignore=shutil.ignore_patterns("lime.so", "test_*", "*.log"))
    if module:
        shutil.copy(module, os.path.join(target, "lime.so"))
    return target


# --- cases ---

# The window's title once the game has started; the cases that need a running game play a
# small content pack on a copy of the game folder.
GAME_TITLE = "...quillfen..."


def window_is_800_by_600_titled_quillfen(args, tmp):
    game = content_pack.pack_game(args.game, tmp, args.manifest_tool)
    with Xvfb() as x:
        proc = start_game(game, x.display)
        try:
            window = wait_for_window(x.display, proc, GAME_TITLE)
            check(window_geometry(x.display, window) == (800, 600), "size %s" % (window_geometry(x.display, window),))
            check(window_title(x.display, window) == GAME_TITLE, "title %r" % window_title(x.display, window))
        finally:
            stop(proc)


def window_manager_close_exits_zero(args, tmp):
    game = content_pack.pack_game(args.game, tmp, args.manifest_tool)
    with Xvfb() as x:
        proc = start_game(game, x.display)
        try:
            close_window(args, x.display, wait_for_window(x.display, proc, GAME_TITLE))
            code, _, err = wait_exit(proc)
            check(code == 0, "exit code %s, stderr %r" % (code, err))
        finally:
            stop(proc)


def starts_from_another_working_folder(args, tmp):
    game = content_pack.pack_game(args.game, tmp, args.manifest_tool)
    elsewhere = os.path.join(tmp, "elsewhere")
    os.mkdir(elsewhere)
    with Xvfb() as x:
        proc = start_game(game, x.display, cwd=elsewhere)
        try:
            window = wait_for_window(x.display, proc, GAME_TITLE)
            check(window_geometry(x.display, window) == (800, 600), "wrong size")
            close_window(args, x.display, window)
            code, _, err = wait_exit(proc)
            check(code == 0, "exit code %s, stderr %r" % (code, err))
        finally:
            stop(proc)


def missing_module_reports_on_stderr(args, tmp):
    game = copy_game(args.game, tmp)
    code, _, err = wait_exit(start_game(game, None))
    check(code == 255, "exit code %s" % code)
    reasons = check_fallback_error(err, "Could not load module lime@lime_app_exec")
    # The system loader's own text for every file tried, the program's folder first.
    check(len(reasons) == 6 and reasons[0].startswith(os.path.join(game, "lime.so") + ": ")
          and all("No such file" in reason for reason in reasons), "reasons %r" % reasons)


def module_of_another_build_is_refused_as_a_missing_one(args, tmp):
    """Modules whose entry points all abort when called: without an interface version and with
    another one. Each is refused before anything of it runs, with the missing module's text."""
    cases = [(args.foreign, "no interface version (lime_api_version), this program wants 0x"),
             (args.foreign_version, "interface version 0x0123456789abcdef, this program wants 0x")]
    for index, (module, reason) in enumerate(cases):
        into = os.path.join(tmp, str(index))
        os.mkdir(into)
        game = copy_game(args.game, into, module=module)
        code, _, err = wait_exit(start_game(game, None))
        check(code == 255, "%s: exit code %s, stderr %r" % (module, code, err))
        reasons = check_fallback_error(err, "Could not load module lime@lime_app_exec")
        wanted = re.escape(os.path.join(game, "lime.so") + ": " + reason) + "(?!0123456789abcdef)[0-9a-f]{16}"
        check(len(reasons) == 1 and re.fullmatch(wanted, reasons[0]), "%s: reasons %r" % (module, reasons))
        check("called" not in err, "%s: an entry point ran: %r" % (module, err))


def missing_module_shows_error_box(args, tmp):
    game = copy_game(args.game, tmp)
    with Xvfb() as x:
        proc = start_game(game, x.display)
        try:
            close_window(args, x.display, wait_for_error_box(x.display, proc))
            code, _, _ = wait_exit(proc)
            check(code == 255, "exit code %s" % code)
        finally:
            stop(proc)


def module_without_entry_points_names_the_missing_one(args, tmp):
    game = copy_game(args.game, tmp, module=args.stub)
    marker = os.path.join(tmp, "marker")
    code, _, err = wait_exit(start_game(game, None, extra_env={"QUILLFEN_STUB_MARKER": marker}))
    check(os.path.exists(marker), "the module beside the program was not opened")
    check(code == 255, "exit code %s" % code)
    check_fallback_error(err, "Could not load module lime@lime_app_quit")


def planted_module_in_working_folder_is_not_loaded(args, tmp):
    game = copy_game(args.game, tmp)
    work = os.path.join(tmp, "work")
    os.mkdir(work)
    shutil.copy(args.stub, os.path.join(work, "lime.so"))
    marker = os.path.join(tmp, "marker")
    proc = start_game(game, None, cwd=work, extra_env={"QUILLFEN_STUB_MARKER": marker})
    code, _, err = wait_exit(proc)
    check(not os.path.exists(marker), "the planted module was loaded")
    check(code == 255, "exit code %s" % code)
    check_fallback_error(err, "Could not load module lime@lime_app_exec")


def planted_module_is_ignored_beside_the_real_one(args, tmp):
    game = content_pack.pack_game(args.game, tmp, args.manifest_tool)
    work = os.path.join(tmp, "work")
    os.mkdir(work)
    shutil.copy(args.stub, os.path.join(work, "lime.so"))
    marker = os.path.join(tmp, "marker")
    with Xvfb() as x:
        proc = start_game(game, x.display, cwd=work, extra_env={"QUILLFEN_STUB_MARKER": marker})
        try:
            close_window(args, x.display, wait_for_window(x.display, proc, GAME_TITLE))
            code, _, err = wait_exit(proc)
            check(code == 0, "exit code %s, stderr %r" % (code, err))
            check(not os.path.exists(marker), "the planted module was loaded")
        finally:
            stop(proc)


# --- a whole run of the game on a small content pack ---

class Output:
    """The program's standard output, line by line, read as it comes."""

    def __init__(self, proc):
        self.proc = proc
        self.lines = []
        self.cond = threading.Condition()
        self.thread = threading.Thread(target=self._read, args=(proc.stdout,), daemon=True)
        self.thread.start()

    def wait_exit(self):
        """The exit code and standard error once the program ends (its output is read here)."""
        try:
            code = self.proc.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")
        return code, self.proc.stderr.read()

    def _read(self, stream):
        for line in stream:
            with self.cond:
                self.lines.append(line.rstrip("\n"))
                self.cond.notify_all()

    def main_lines(self):
        with self.cond:
            return [line for line in self.lines if line.startswith("Main:")]


    def _wait_until(self, ready, seconds):
        """Waits up to `seconds` for ready() over the lines; whether it came."""
        deadline = time.monotonic() + seconds
        with self.cond:
            while not ready():
                left = deadline - time.monotonic()
                if left <= 0:
                    return False
                self.cond.wait(timeout=left)
            return True

    def wait_count(self, prefix, count, what):
        """Waits until `count` trace lines begin with prefix."""
        if not self._wait_until(lambda: len([l for l in self.lines if l.startswith(prefix)]) >= count, TIMEOUT):
            raise Failure("waiting for %s: Main wrote %r" % (what, self.main_lines()))

    def wait_main_for(self, count, seconds):
        """Waits up to `seconds` for `count` trace lines of Main; whether they came."""
        return self._wait_until(lambda: len(self.main_lines()) >= count, seconds)

    def wait_main(self, count, what):
        """Waits until `count` trace lines of Main have come; returns them."""
        if not self.wait_main_for(count, TIMEOUT):
            raise Failure("waiting for %s: Main wrote %r" % (what, self.main_lines()))
        return self.main_lines()


# Points of the play area that neither text, buttons nor the affection display cover.
SAMPLE_POINTS = [(600, 100), (700, 200), (560, 300), (760, 400), (300, 150)]


def window_rgb(display, window):
    """The 800 × 600 window's pixels, 3 bytes each, row by row."""
    result = subprocess.run(["import", "-window", window, "-depth", "8", "rgb:-"], env=game_env(display),
                            capture_output=True)
    check(result.returncode == 0, "import failed: %r" % result.stderr)
    check(len(result.stdout) >= 800 * 600 * 3, "the screenshot holds %d bytes" % len(result.stdout))
    return result.stdout


def screen_colours(display, window):
    data = window_rgb(display, window)
    return [tuple(data[(y * 800 + x) * 3:(y * 800 + x) * 3 + 3]) for x, y in SAMPLE_POINTS]


def wait_picture(display, window, name):
    """Waits until most sample points show the picture's colour (squares drift over some)."""
    want = content_pack.PICTURES[name]
    deadline = time.monotonic() + TIMEOUT
    while True:
        colours = screen_colours(display, window)
        if sum(content_pack.colour_near(c, want) for c in colours) >= 3:
            return
        if time.monotonic() > deadline:
            raise Failure("the picture %r did not show; the screen shows %r" % (name, colours))
        time.sleep(0.05)


def click_at(display, window, x, y):
    rc, _ = x_tool(display, "xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1")
    check(rc == 0, "xdotool failed")


def game_is_played_through(args, tmp):
    # Six events worth 10 each, but one worth 20 in every slot: one smile fade, love 70, the middle ending.
    pool = ":".join("story %d\nyes/%d\nmaybe/%d\nno/%d" % ((k,) + ((20,) * 3 if k == 0 else (10,) * 3))
                    for k in range(6))
    game = content_pack.pack_game(args.game, tmp, args.manifest_tool, opening="Once", pool=pool,
                                  endings="low:middle:high")
    with Xvfb() as x, game_starter(args, tmp, x.display) as start:
        proc = start(game, extra_env={"SDL_AUDIODRIVER": "dummy"})
        try:
            out = Output(proc)
            window = wait_for_window(x.display, proc, "...quillfen...")
            wait_picture(x.display, window, "back")
            click_at(x.display, window, 200, 200)
            out.wait_main(2, "the opening")
            click_at(x.display, window, 200, 200)
            out.wait_main(4, "the first event")
            wait_picture(x.display, window, "01")
            for event in range(6):
                click_at(x.display, window, 200, 200)  # the panel shows
                out.wait_count("Main:196: onclick:Stage", 3 + event, "the panel of event %d" % event)
                click_at(x.display, window, 630, 450 + 30 * (event % 3) + 10)  # a button at its stage place
                out.wait_count("Main:207: onclick:Button", 1 + event, "the choice of event %d" % event)
                if event < 5:  # the next event starts, after the smile fade if there is one
                    out.wait_count("Main:290: Event:", 2 + event, "event %d" % (event + 1))
            wait_picture(x.display, window, "end1")  # love 70: the middle ending
            click_at(x.display, window, 200, 200)
            out.wait_count("Main:196: onclick:Stage", 9, "the title")
            wait_picture(x.display, window, "back")
            check_run_lines(out.main_lines())
            close_window(args, x.display, window)
            code, err = out.wait_exit()
            check(code == 0, "exit code %s, stderr %r" % (code, err))
        finally:
            stop(proc)


def starts_from_a_folder_named_in_japanese(args, tmp):
    """The game unpacked into a folder whose name only the Japanese ANSI code page could hold
    (Wine's is 1252 here) finds its manifest, pictures and font there: the title picture shows,
    and the program exits 0 on the close request."""
    game = content_pack.pack_game(args.game, os.path.join(tmp, "\u30b2\u30fc\u30e0"), args.manifest_tool)
    with Xvfb() as x, game_starter(args, tmp, x.display) as start:
        proc = start(game, extra_env={"SDL_AUDIODRIVER": "dummy"})
        try:
            out = Output(proc)
            window = wait_for_window(x.display, proc, GAME_TITLE)
            wait_picture(x.display, window, "back")
            close_window(args, x.display, window)
            code, err = out.wait_exit()
            check(code == 0, "exit code %s, stderr %r" % (code, err))
        finally:
            stop(proc)


# The story field on the play area (cut by the window's bottom), and an opening of three lines
# that only a font with Japanese draws.
STORY_BOX = (20, 340, 500, 600)
JAPANESE_OPENING = "\u590f\u306e\u671d\u3001\u8466\u306e\u9593\u3092\u98a8\u304c\u6e21\u308b\u3002\r\n" \
    "\u6c34\u306e\u4e0a\u306b\u5149\u304c\u3086\u308c\u3066\u3044\u308b\u3002\r\n" \
    "\u30df\u30aa\u304c\u5e97\u306e\u6238\u3092\u3042\u3051\u305f\u3002"


def story_ink(display, window):
    """The pixels of the story field that its black text darkens, once the typing has stopped.
    The white squares that drift over it only lighten, so the ink of many screenshots is joined,
    until some seconds bring no new pixel."""
    left, top, right, bottom = STORY_BOX
    back_blue = content_pack.PICTURES["back"][2]
    ink, quiet_since, deadline = set(), time.monotonic(), time.monotonic() + TIMEOUT
    while time.monotonic() - quiet_since < 2.0:
        check(time.monotonic() < deadline, "the story text did not settle")
        data = window_rgb(display, window)
        shot = {(x, y) for y in range(top, bottom) for x in range(left, right)
                if data[(y * 800 + x) * 3 + 2] < back_blue * 3 // 4}
        if not shot <= ink:
            ink |= shot
            quiet_since = time.monotonic()
        time.sleep(0.1)
    return ink


def opening_ink(start, display, game, cwd):
    """The story field's ink after one click into the Japanese opening, the game started in cwd."""
    proc = start(game, cwd=cwd, extra_env={"SDL_AUDIODRIVER": "dummy"})
    try:
        out = Output(proc)
        window = wait_for_window(display, proc, GAME_TITLE)
        wait_picture(display, window, "back")
        click_at(display, window, 600, 100)
        out.wait_main(2, "the opening")
        return story_ink(display, window)
    finally:
        stop(proc)


def story_text_from_another_working_folder(args, tmp):
    """Started from another working folder, the game still types its story in its own font: the
    story field shows the same text, pixel for pixel, as when it is started from its folder. Under
    Wine no font of the machine is visible (a new prefix, made with fontconfig given an empty font
    folder: a used prefix keeps the fonts it has seen in its registry), so there the game's own font
    is the only one that can draw the Japanese."""
    game = content_pack.pack_game(args.game, tmp, args.manifest_tool, opening=JAPANESE_OPENING)
    elsewhere = os.path.join(tmp, "elsewhere")
    os.makedirs(os.path.join(tmp, "no-fonts"))
    os.mkdir(elsewhere)
    no_fonts = os.path.join(tmp, "fonts.conf")
    with open(no_fonts, "w") as conf:
        conf.write("<?xml version=\"1.0\"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n"
                   % (os.path.join(tmp, "no-fonts"), os.path.join(tmp, "font-cache")))
    with Xvfb() as x, game_starter(args, tmp, x.display, wine_env={"FONTCONFIG_FILE": no_fonts},
                                         own_prefix=True) as start:
        at_home = opening_ink(start, x.display, game, game)
        away = opening_ink(start, x.display, game, elsewhere)
    check(len(at_home) > 2000, "the story field shows %d inked pixels started from the game's folder" % len(at_home))
    differ = len(at_home ^ away)
    check(differ <= len(at_home) // 50, "started elsewhere, %d of the story field's pixels differ (%d inked at home, "
          "%d elsewhere)" % (differ, len(at_home), len(away)))


def title_squares_leave_no_trails(args, tmp):
    """The title screen over a one-colour picture, drawn only where it changes: after seconds of
    drift, everything but the ten squares where they are now and the two text fields shows the
    picture, on the OpenGL and on the software path."""
    game = content_pack.pack_game(args.game, tmp, args.manifest_tool)
    back = content_pack.PICTURES["back"]
    text_boxes = [(0, 0, 120, 30), (0, 330, 520, 600)]  # the affection display, the story field
    squares_at_most = 10 * 16 * 16  # a turned 10 x 10 square spans up to 15 x 15 pixels
    for path in ([], ["--window-hardware=false"]):
        with Xvfb() as x:
            proc = start_game(game, x.display, extra_env={"SDL_AUDIODRIVER": "dummy"}, arguments=path)
            try:
                window = wait_for_window(x.display, proc, "...quillfen...")
                wait_picture(x.display, window, "back")
                for _ in range(3):
                    time.sleep(1.0)
                    data = window_rgb(x.display, window)
                    stray = sum(1 for y in range(600) for x_ in range(800)
                                if not any(l <= x_ < r and t <= y < b for l, t, r, b in text_boxes)
                                and not content_pack.colour_near(data[(y * 800 + x_) * 3:(y * 800 + x_) * 3 + 3], back))
                    check(stray <= squares_at_most, "%s: %d pixels off the title picture, at most %d expected"
                          % (path or "OpenGL", stray, squares_at_most))
            finally:
                stop(proc)


def picture_colours(path):
    """The picture's colours at the sample points, decoded by ImageMagick."""
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    return [tuple(data[(y * 800 + x) * 3:(y * 800 + x) * 3 + 3]) for x, y in SAMPLE_POINTS]


def shown_picture(colours, pictures):
    """The name of the picture that most sample points show, or None."""
    for name, want in pictures.items():
        if sum(content_pack.colour_near(c, w, tolerance=16) for c, w in zip(colours, want)) >= 3:
            return name
    return None


def shipped_game_is_played_through(args, tmp):
    """The shipped story, clicked through at one place over a choice button: a click there reads on
    while the panel is hidden and chooses once it shows. The run ends at the title once the
    opening starts again."""
    pictures = {name: picture_colours(os.path.join(args.game, "assets", "img", name + ".jpg"))
                for name in ("back", "01", "end1", "end2")}
    with Xvfb() as x:
        proc = start_game(args.game, x.display, extra_env={"SDL_AUDIODRIVER": "dummy"})
        try:
            out = Output(proc)
            window = wait_for_window(x.display, proc, "...quillfen...")
            deadline = time.monotonic() + TIMEOUT
            while shown_picture(screen_colours(x.display, window), pictures) != "back":
                check(time.monotonic() < deadline, "the title picture did not show")
                time.sleep(0.05)
            ending_pictures, title = [], None
            for _ in range(600):
                lines = out.main_lines()
                if lines.count("Main:280: event open") == 2:
                    break
                chosen = lines.count("Main:207: onclick:Button")
                before = screen_colours(x.display, window) if chosen == 6 else None
                click_at(x.display, window, 630, 460)
                out.wait_main_for(len(lines) + 1, 1.0)  # a click during a fade writes nothing
                after = out.main_lines()
                if before and after[len(lines):] == ["Main:196: onclick:Stage"]:
                    ending_pictures.append(shown_picture(before, pictures))
                if "Main:280: event open" in after[len(lines):] and before:
                    title = shown_picture(before, pictures), before
            lines = out.main_lines()
            check(lines.count("Main:280: event open") == 2, "the run did not reach the title again: %r" % lines)
            check(lines.count("Main:207: onclick:Button") == 6, "six choices expected: %r" % lines)
            check(len([l for l in lines if l.startswith("Main:290: Event:")]) == 6, "six events expected: %r" % lines)
            check(ending_pictures and ending_pictures[0] in ("end1", "end2", "01", "back"),
                  "the ending showed %r" % ending_pictures)
            check(title and title[0] == "back", "the title showed %r; the title picture is %r" % (title, pictures["back"]))
            close_window(args, x.display, window)
            code, err = out.wait_exit()
            check(code == 0 and err == "", "exit code %s, stderr %r" % (code, err))
        finally:
            stop(proc)


def check_run_lines(lines):
    """Main's trace lines of one whole run: title to opening, six events, the ending, the title."""
    expected = ["Main:196: onclick:Stage", "Main:280: event open", "Main:196: onclick:Stage", None]
    fades = 0
    for event in range(6):
        expected += ["Main:196: onclick:Stage", "Main:207: onclick:Button"]
        index = len(expected)
        if index < len(lines) and lines[index] == "Main:224: ImageTimer Start":
            expected.append("Main:224: ImageTimer Start")
            fades += 1
        if event < 5:
            expected.append(None)
    expected.append("Main:196: onclick:Stage")
    check(len(lines) == len(expected), "Main wrote %r" % lines)
    draws = []
    for got, want in zip(lines, expected):
        if want is None:
            check(got.startswith("Main:290: Event:"), "expected an event line, got %r in %r" % (got, lines))
            drawn, left = got[len("Main:290: Event:"):].split("(")
            draws.append((int(drawn), int(left)))
        else:
            check(got == want, "expected %r, got %r in %r" % (want, got, lines))
    check([left for _, left in draws] == [6, 5, 4, 3, 2, 1], "pool sizes %r" % draws)
    check(all(0 <= drawn < left for drawn, left in draws), "draws %r" % draws)
    check(fades == 1, "%d smile fades in %r" % (fades, lines))


def alt_enter(display, window):
    """Alt+Enter to the window; with no window manager the focus is set by hand."""
    x_tool(display, "xdotool", "windowfocus", "--sync", window)
    rc, _ = x_tool(display, "xdotool", "key", "--clearmodifiers", "alt+Return")
    check(rc == 0, "xdotool failed")


def check_running(proc):
    if proc.poll() is not None:
        raise Failure("the program ended with %s: %r" % (proc.returncode, proc.stderr.read()[-400:]))


def keeps_playing(display, proc, window, seconds):
    """The program runs on for `seconds` while the pointer moves over the title (its frames
    change: the squares drift, the buttons light up). With no window manager the X window keeps
    its size in full screen, while SDL reports the screen's: the case that drew outside it."""
    end = time.monotonic() + seconds
    step = 0
    while time.monotonic() < end:
        check_running(proc)
        step += 1
        x_tool(display, "xdotool", "mousemove", "--window", window, str(100 + step * 37 % 600), str(100 + step * 23 % 400))
        time.sleep(0.05)


# Points near the play area's four corners, clear of the affection display (top left).
PLAY_AREA_CORNERS = [(3, 30), (796, 3), (3, 596), (796, 596)]


def expect_play_area_whole(display, proc, window, what):
    """Waits until the 800 x 600 window shows the one-colour title picture at its four corners:
    the play area, unscaled and unshifted (a drifting square may lie over a corner for a moment)."""
    want = content_pack.PICTURES["back"]
    deadline = time.monotonic() + TIMEOUT
    while True:
        check_running(proc)
        size = window_geometry(display, window)
        data = window_rgb(display, window) if size == (800, 600) else b""
        found = [tuple(data[(y * 800 + x) * 3:(y * 800 + x) * 3 + 3]) for x, y in PLAY_AREA_CORNERS] if data else []
        if found and all(content_pack.colour_near(c, want) for c in found):
            return
        check(time.monotonic() < deadline, "%s: the window is %s and shows %r at the corners %r of the play area"
              % (what, size, found, PLAY_AREA_CORNERS))
        time.sleep(0.1)


def full_screen_without_a_window_manager(args, tmp, path):
    """On a 1280 x 1024 X server with no window manager the X window keeps its 800 x 600 in full
    screen, while SDL reports the screen's size: started full screen, resizable or not, the window
    shows the whole play area, also after Alt+Enter out of full screen and in again; the program
    keeps running and exits 0 on the close request."""
    game = content_pack.pack_game(args.game, tmp, args.manifest_tool)
    for fixed in ([], ["--window-resizable=false"]):
        arguments = ["--window-fullscreen=true", "--window-background=0xFFFF00"] + fixed + path
        what = " ".join(path + fixed) or "OpenGL"
        with Xvfb(screen="1280x1024x24") as x:
            proc = start_game(game, x.display, extra_env={"SDL_AUDIODRIVER": "dummy"}, arguments=arguments)
            try:
                out = Output(proc)
                window = wait_for_window(x.display, proc, "...quillfen...")
                for state in ("full screen", "windowed", "full screen again"):
                    if state != "full screen":
                        alt_enter(x.display, window)
                    keeps_playing(x.display, proc, window, 0.5)
                    expect_play_area_whole(x.display, proc, window, "%s, %s" % (what, state))
                close_window(args, x.display, window)
                code, err = out.wait_exit()
                check(code == 0, "%s: exit code %s, stderr %r" % (what, code, err[-400:]))
            finally:
                stop(proc)


def full_screen_without_a_window_manager_opengl(args, tmp):
    full_screen_without_a_window_manager(args, tmp, [])


def full_screen_without_a_window_manager_software(args, tmp):
    full_screen_without_a_window_manager(args, tmp, ["--window-hardware=false"])


CASES = {f.__name__: f for f in [
    window_is_800_by_600_titled_quillfen, window_manager_close_exits_zero, starts_from_another_working_folder,
    missing_module_reports_on_stderr, missing_module_shows_error_box,
    module_of_another_build_is_refused_as_a_missing_one, module_without_entry_points_names_the_missing_one, planted_module_in_working_folder_is_not_loaded,
    planted_module_is_ignored_beside_the_real_one, game_is_played_through, shipped_game_is_played_through,
    starts_from_a_folder_named_in_japanese, story_text_from_another_working_folder,
    title_squares_leave_no_trails, full_screen_without_a_window_manager_opengl,
    full_screen_without_a_window_manager_software]}


def run_case(cases, parser, prefix):
    """Runs the case named on the command line in a temporary folder; the process's exit code."""
    parser.add_argument("case", choices=sorted(cases))
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix=prefix) as tmp:
        try:
            cases[args.case](args, tmp)
        except Failure as failure:
            print("FAILED: %s: %s" % (args.case, failure))
            return 1
    print("passed: %s" % args.case)
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--xclose", required=True)
    parser.add_argument("--stub", help="the stand-in module of the cases that plant one")
    parser.add_argument("--foreign", help="a module of another build, without an interface version")
    parser.add_argument("--foreign-version", help="a module of another build, with another version")
    parser.add_argument("--manifest-tool", required=True)
    parser.add_argument("--wine", help="wine64, to run the Windows game folder's quillfen.exe")
    parser.add_argument("--wine-prefix", help="the Wine prefix, used by one case at a time")
    return run_case(CASES, parser, "quillfen-e2e-")


if __name__ == "__main__":
    sys.exit(main())
