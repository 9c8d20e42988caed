#!/usr/bin/env python3
"""End-to-end cases of the quillfen executable with its real native module, each under an X
server of its own (Xvfb picks a free display). Usage: run_e2e.py CASE --game DIR --xclose EXE
--stub MODULE. Exit 0 when the case passes; the reason otherwise."""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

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
            raise Failure("the program ended early with %s on %s: %r" % (proc.returncode, display, err))
        window = top_level_window(display, name)
        if window:
            return window
        time.sleep(0.05)
    _, tree = x_tool(display, "xwininfo", "-root", "-children")
    raise Failure("no window titled %r appeared on %s; windows: %s" % (name, display, tree.strip()))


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


def start_game(game_dir, display, cwd=None, extra_env=None, arguments=()):
    env = game_env(display)
    env.update(extra_env or {})
    # A session of its own, so that stop() also ends a message box's child process.
    return subprocess.Popen([os.path.join(game_dir, "quillfen")] + list(arguments), cwd=cwd or game_dir, env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, start_new_session=True)


def stop(proc):
    try:
        os.killpg(proc.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    proc.communicate()


def copy_game(game_dir, into, module=None):
    """A copy of the game folder without its native module, or with `module` in its place."""
    target = os.path.join(into, "game")
    shutil.copytree(game_dir, target, ignore=shutil.ignore_patterns("lime.so", "test_*", "*.log"))
    if module:
        shutil.copy(module, os.path.join(target, "lime.so"))
    return target


# --- cases ---

def window_is_800_by_600_titled_quillfen(args, tmp):
    with Xvfb() as x:
        proc = start_game(args.game, x.display)
        try:
            window = wait_for_window(x.display, proc, "quillfen")
            check(window_geometry(x.display, window) == (800, 600), "size %s" % (window_geometry(x.display, window),))
            check(window_title(x.display, window) == "quillfen", "title %r" % window_title(x.display, window))
        finally:
            stop(proc)


def window_manager_close_exits_zero(args, tmp):
    with Xvfb() as x:
        proc = start_game(args.game, x.display)
        try:
            close_window(args, x.display, wait_for_window(x.display, proc, "quillfen"))
            code, _, err = wait_exit(proc)
            check(code == 0, "exit code %s, stderr %r" % (code, err))
        finally:
            stop(proc)


def starts_from_another_working_folder(args, tmp):
    elsewhere = os.path.join(tmp, "elsewhere")
    os.mkdir(elsewhere)
    with Xvfb() as x:
        proc = start_game(args.game, x.display, cwd=elsewhere)
        try:
            window = wait_for_window(x.display, proc, "quillfen")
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
    check(err.splitlines() == ["Error: Could not load module lime@lime_app_exec"], "stderr %r" % err)


def missing_module_shows_error_box(args, tmp):
    game = copy_game(args.game, tmp)
    with Xvfb() as x:
        proc = start_game(game, x.display)
        try:
            close_window(args, x.display, wait_for_window(x.display, proc, "Error"))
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
    check(err.splitlines() == ["Error: Could not load module lime@lime_app_quit"], "stderr %r" % err)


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
    check(err.splitlines() == ["Error: Could not load module lime@lime_app_exec"], "stderr %r" % err)


def planted_module_is_ignored_beside_the_real_one(args, tmp):
    work = os.path.join(tmp, "work")
    os.mkdir(work)
    shutil.copy(args.stub, os.path.join(work, "lime.so"))
    marker = os.path.join(tmp, "marker")
    with Xvfb() as x:
        proc = start_game(args.game, x.display, cwd=work, extra_env={"QUILLFEN_STUB_MARKER": marker})
        try:
            close_window(args, x.display, wait_for_window(x.display, proc, "quillfen"))
            code, _, err = wait_exit(proc)
            check(code == 0, "exit code %s, stderr %r" % (code, err))
            check(not os.path.exists(marker), "the planted module was loaded")
        finally:
            stop(proc)


CASES = {f.__name__: f for f in [
    window_is_800_by_600_titled_quillfen, window_manager_close_exits_zero, starts_from_another_working_folder,
    missing_module_reports_on_stderr, missing_module_shows_error_box,
    module_without_entry_points_names_the_missing_one, planted_module_in_working_folder_is_not_loaded,
    planted_module_is_ignored_beside_the_real_one]}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--game", required=True)
    parser.add_argument("--xclose", required=True)
    parser.add_argument("--stub", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="quillfen-e2e-") as tmp:
        try:
            CASES[args.case](args, tmp)
        except Failure as failure:
            print("FAILED: %s: %s" % (args.case, failure))
            return 1
    print("passed: %s" % args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
