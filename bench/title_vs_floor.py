#!/usr/bin/env python3
"""The game's title screen against a bare SDL2 program (bench/floor/SdlFloor.cpp), measured from
outside: start to the first frame of the title screen, peak RSS at the title (VmHWM) and CPU
over 2 s on the title screen, on the OpenGL path and on the software path. The floor and the
game are started alternately, each under an X server of its own with a white root window.

Without a window manager SDL centres the window on the X screen (1024 x 768). The title screen
is recognised by the colours of assets/img/back.jpg at a few points (read with ImageMagick from
the game's own copy); a game without that picture is recognised by any frame of its stage (the
black stage at PROBES). The floor by its clear colour.

--floor-texture makes the floor also blend one small texture every frame (sdl_floor --texture).

Usage: title_vs_floor.py [--build DIR] [--game DIR] [--runs N] [--paths gl,software] [--title auto|stage]
                         [--floor-texture]"""
import argparse
import ctypes
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import run_e2e  # noqa: E402  (the e2e tests' X server and start helpers)

HERE = os.path.dirname(os.path.abspath(__file__))
# Window pixels away from the loading bar, the title text and the drifting squares' usual paths;
# a frame counts when most of them match.
PROBES = [(100, 100), (700, 80), (400, 300)]
SCREEN_W, SCREEN_H = 1024, 768  # run_e2e.Xvfb's screen
WINDOW_X, WINDOW_Y = (SCREEN_W - 800) // 2, (SCREEN_H - 600) // 2
FLOOR_CLEAR = (0x20, 0x40, 0x60)  # kClear in SdlFloor.cpp
STAGE_BLACK = (0, 0, 0)
TOLERANCE = 12  # per channel: JPEG decoders differ a little
CPU_SECONDS = 2.0
PATHS = {"gl": {"floor": [], "game": []},
         "software": {"floor": ["--software"], "game": ["--window-hardware=false"]}}
TARGETS = {"first": 1.3, "rss_mib": 20.0, "cpu": 1.5}


class Screen:
    """Reads pixels of the root window through Xlib."""

    def __init__(self, display):
        x11 = self.x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.c_void_p
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XGetPixel.restype = ctypes.c_ulong
        x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = x11.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError("cannot open display " + display)
        self.root = x11.XDefaultRootWindow(self.display)

    def pixel(self, x, y):
        image = self.x11.XGetImage(self.display, self.root, x, y, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        value = self.x11.XGetPixel(image, 0, 0)
        self.x11.XDestroyImage(image)
        return (value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF)

    def close(self):
        self.x11.XCloseDisplay(self.display)


def near(a, b):
    return all(abs(p - q) <= TOLERANCE for p, q in zip(a, b))


def shows(screen, expected):
    """Whether most probes show their expected colour."""
    hits = sum(near(screen.pixel(WINDOW_X + x, WINDOW_Y + y), colour) for (x, y), colour in zip(PROBES, expected))
    return hits * 2 > len(PROBES)


def title_colours(game_dir):
    """The colours of the title picture at the probes, or None when the game has no such picture."""
    picture = os.path.join(game_dir, "assets", "img", "back.jpg")
    if not os.path.exists(picture):
        return None
    spec = "".join("%%[fx:int(255*p{%d,%d}.r)],%%[fx:int(255*p{%d,%d}.g)],%%[fx:int(255*p{%d,%d}.b)] "
                   % (x, y, x, y, x, y) for x, y in PROBES)
    out = subprocess.run(["convert", picture, "-format", spec, "info:"], capture_output=True, text=True,
                         check=True).stdout
    return [tuple(int(v) for v in triple.split(",")) for triple in out.split()]


def status_kib(pid, field):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError("no %s for %d" % (field, pid))


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")  # utime, stime


def uses_opengl(pid):
    """Whether the process has an OpenGL driver mapped: the check that a path is the one asked for."""
    with open("/proc/%d/maps" % pid) as maps:
        return any("_dri.so" in line or "libGLX_mesa" in line for line in maps)


def one_run(command, cwd, expected, want_gl):
    """(ms to the first frame showing `expected`, peak RSS MiB then, CPU share over CPU_SECONDS)."""
    with run_e2e.Xvfb("-wr") as x:
        screen = Screen(x.display)
        try:
            start = time.perf_counter()
            proc = subprocess.Popen(command, cwd=cwd, env=run_e2e.game_env(x.display), stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL, start_new_session=True)
            try:
                while not shows(screen, expected):
                    if proc.poll() is not None or time.perf_counter() - start > run_e2e.TIMEOUT:
                        raise RuntimeError("%s: no frame (exit %s)" % (command[0], proc.poll()))
                    time.sleep(0.0005)
                first_ms = (time.perf_counter() - start) * 1000
                peak_mib = status_kib(proc.pid, "VmHWM") / 1024
                cpu0, wall0 = cpu_seconds(proc.pid), time.perf_counter()
                time.sleep(CPU_SECONDS)
                cpu = (cpu_seconds(proc.pid) - cpu0) / (time.perf_counter() - wall0)
                if uses_opengl(proc.pid) != want_gl:
                    raise RuntimeError("%s did not take the %s path" % (command[0], "OpenGL" if want_gl else "software"))
                return first_ms, peak_mib, cpu
            finally:
                run_e2e.stop(proc)
        finally:
            screen.close()


def row(label, runs):
    first, peak, cpu = (statistics.median(r[i] for r in runs) for i in range(3))
    return label, first, peak, cpu


def report(path, floor, game):
    _, f_first, f_peak, f_cpu = floor
    _, g_first, g_peak, g_cpu = game
    print("\n%s path, medians of %d runs" % ("OpenGL" if path == "gl" else "software", ARGS.runs))
    print("| program | first title frame | peak RSS at the title | CPU on the title screen |")
    print("|---|---|---|---|")
    print("| %s | %.0f ms | %.1f MiB | %.1f %% |" % ("floor, one texture" if ARGS.floor_texture else "floor", f_first, f_peak,
                                                   f_cpu * 100))
    print("| game | %.0f ms | %.1f MiB | %.1f %% |" % (g_first, g_peak, g_cpu * 100))
    first_ratio, extra, cpu_ratio = g_first / f_first, g_peak - f_peak, g_cpu / f_cpu if f_cpu else float("inf")
    print("| game / floor | %.2f x (target <= %.1f) %s | +%.1f MiB (target <= +%.0f) %s | %.2f x (target <= %.1f) %s |"
          % (first_ratio, TARGETS["first"], mark(first_ratio <= TARGETS["first"]), extra, TARGETS["rss_mib"],
             mark(extra <= TARGETS["rss_mib"]), cpu_ratio, TARGETS["cpu"], mark(cpu_ratio <= TARGETS["cpu"])))


def mark(met):
    return "met" if met else "MISSED"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build-bench"),
                        help="a Release build folder (holds game/ and bench/sdl_floor)")
    parser.add_argument("--game", help="the game folder (default: BUILD/game)")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--paths", default="gl,software")
    parser.add_argument("--title", choices=["auto", "stage"], default="auto",
                        help="stage: count any frame of the stage, not only the title picture")
    parser.add_argument("--floor-texture", action="store_true", help="the floor also draws one texture")
    global ARGS
    ARGS = parser.parse_args()
    game_dir = os.path.abspath(ARGS.game or os.path.join(ARGS.build, "game"))
    floor_exe = os.path.abspath(os.path.join(ARGS.build, "bench", "sdl_floor"))
    title = title_colours(game_dir) if ARGS.title == "auto" else None
    print("game: %s, recognised by %s" % (game_dir, "its title picture" if title else "its black stage"))
    floor_command = [floor_exe] + (["--texture"] if ARGS.floor_texture else [])
    programs = {"floor": (floor_command, None, [FLOOR_CLEAR] * len(PROBES)),
                "game": ([os.path.join(game_dir, "quillfen")], game_dir, title or [STAGE_BLACK] * len(PROBES))}
    for path in ARGS.paths.split(","):
        runs = {"floor": [], "game": []}
        for _ in range(ARGS.runs):
            for name, (command, cwd, expected) in programs.items():
                runs[name].append(one_run(command + PATHS[path][name], cwd, expected, path == "gl"))
        report(path, row("floor", runs["floor"]), row("game", runs["game"]))


if __name__ == "__main__":
    main()
