#!/usr/bin/env python3
"""End-to-end cases of hostile game folders: the real executable and native module on a copy of
the game folder with one file put out of reach of a whole read, or a script line far longer than
a page. A file that cannot be loaded ends the game with exit code 255 and its load error text on
standard error; a long line plays on. Never a signal, and never a wait without end.

    hostile_folder_cases.py CASE --game GAME_DIR [--manifest-tool EXE --xclose EXE]

The file cases run headless (SDL's offscreen video, dummy audio); the long line is played on an
X server of its own and read from the window. The case of a file too large for memory limits the
game's address space, which AddressSanitizer's shadow memory cannot run in: the sanitizer build
leaves it out.
"""
import argparse
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

import asset_manifest_cases as manifests
import content_pack
import run_e2e

LOAD_FAILED = '[lime.utils.Preloader] ERROR: Error loading asset "%s": Cannot load file: {root}%s'
# The largest file that is read at all (the decoders take 32-bit sizes).
LARGEST_READ = 2**31 - 1
# No room for a file of LARGEST_READ bytes, whatever else the game holds; room enough for the
# game itself (some 500 MB) with Mesa's threads and glibc's arenas held to two each.
ADDRESS_SPACE = 2**31
SMALL_PROCESS = {"LP_NUM_THREADS": "2", "MALLOC_ARENA_MAX": "2"}
# A manifest path out of the game folder to a device that never ends.
ENDLESS_DEVICE = "../" * 8 + "dev/zero"


def sparse(size):
    def make(folder, rel):
        os.truncate(os.path.join(folder, rel), size)
    return make


def fifo(folder, rel):
    os.remove(os.path.join(folder, rel))
    os.mkfifo(os.path.join(folder, rel))


def endless_device_manifest(folder, rel):
    with open(os.path.join(folder, "manifest", "default.json"), "w") as f:
        f.write(manifests.manifest([(rel, ENDLESS_DEVICE, "TEXT", 100, True)]))


def limit_address_space():
    resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_SPACE, ADDRESS_SPACE))


# case: (asset id, how its file is spoilt, the path the error names, limit the child's memory)
BROKEN = {
    "asset_larger_than_any_read": ("assets/end.dat", sparse(8 * 2**30), "assets/end.dat", False),
    "asset_too_large_for_memory": ("assets/end.dat", sparse(LARGEST_READ), "assets/end.dat", True),
    "asset_is_a_named_pipe": ("assets/opn.dat", fifo, "assets/opn.dat", False),
    "asset_path_to_an_endless_device": ("assets/zero.dat", endless_device_manifest, ENDLESS_DEVICE, False),
}


def copy_shipped_game(game, into):
    """The executable, module, content and manifest: the game as it ships."""
    manifests.copy_game(game, into)
    shutil.copy2(os.path.join(game, "manifest", "default.json"), os.path.join(into, "manifest", "default.json"))


def run_broken(case, game):
    asset, spoil, named, limited = BROKEN[case]
    with tempfile.TemporaryDirectory() as folder:
        copy_shipped_game(game, folder)
        spoil(folder, asset)
        env = manifests.environment()
        env.update(SMALL_PROCESS if limited else {})
        try:
            proc = subprocess.run([os.path.join(folder, "quillfen")], cwd=folder, env=env, capture_output=True,
                                  text=True, timeout=30, preexec_fn=limit_address_space if limited else None)
        except subprocess.TimeoutExpired:
            return manifests.fail("the game did not end in 30 seconds")
        expected = (LOAD_FAILED % (asset, named)).replace("{root}", folder + "//")
        if proc.returncode != 255:
            return manifests.fail("exit code %d, expected 255; stderr: %r" % (proc.returncode, proc.stderr[-2000:]))
        if expected not in proc.stderr:
            return manifests.fail("stderr %r lacks %r" % (proc.stderr[-2000:], expected))
    return 0


# The story field's first screen line beyond where the title's "quillfen" ends.
TEXT_BAND = (250, 342, 490, 368)


def dark_pixels(display, window, box):
    data = run_e2e.window_rgb(display, window)
    left, top, right, bottom = box
    return sum(1 for y in range(top, bottom) for x in range(left, right)
               if max(data[(y * 800 + x) * 3:(y * 800 + x) * 3 + 3]) < 64)


def run_long_line(args, pages=20):
    """An opening of 10 MiB on one line: the clicks turn its pages of ten 20-character pieces,
    the story field shows them, and the game answers every click and the close request."""
    with tempfile.TemporaryDirectory() as tmp:
        game = content_pack.pack_game(args.game, tmp, args.manifest_tool, opening="a" * (10 * 2**20))
        with run_e2e.Xvfb() as x:
            proc = run_e2e.start_game(game, x.display, extra_env={"SDL_AUDIODRIVER": "dummy"})
            try:
                out = run_e2e.Output(proc)
                window = run_e2e.wait_for_window(x.display, proc, run_e2e.GAME_TITLE)
                run_e2e.wait_picture(x.display, window, "back")
                run_e2e.check(dark_pixels(x.display, window, TEXT_BAND) < 100, "text where the title has none")
                run_e2e.click_at(x.display, window, 200, 200)
                out.wait_count("Main:280: event open", 1, "the opening")
                for click in range(2, pages + 2):
                    run_e2e.click_at(x.display, window, 200, 200)
                    out.wait_count("Main:196: onclick:Stage", click, "click %d" % click)
                deadline = time.monotonic() + run_e2e.TIMEOUT
                while dark_pixels(x.display, window, TEXT_BAND) < 100:
                    run_e2e.check(time.monotonic() < deadline, "the long line's page did not show")
                    time.sleep(0.1)
                run_e2e.close_window(args, x.display, window)
                code, err = out.wait_exit()
                run_e2e.check(code == 0 and err == "", "exit code %s, stderr %r" % (code, err[-2000:]))
            except run_e2e.Failure as failure:
                return manifests.fail(str(failure))
            finally:
                run_e2e.stop(proc)
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(BROKEN) + ["script_line_of_ten_mebibytes_plays"])
    parser.add_argument("--game", required=True)
    parser.add_argument("--manifest-tool")
    parser.add_argument("--xclose")
    args = parser.parse_args()
    if args.case in BROKEN:
        return run_broken(args.case, args.game)
    return run_long_line(args)


if __name__ == "__main__":
    sys.exit(main())
