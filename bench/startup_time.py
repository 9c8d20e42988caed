#!/usr/bin/env python3
"""Start-up time of the real game: from starting the process to its first frame on screen,
measured from outside. Each run gets a fresh X server with a white root window; the game's
window is centred and its stage is black, so the first frame has been drawn when the pixel at
the screen's centre turns black. Usage: startup_time.py [GAME_DIR] [RUNS]"""
import ctypes
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import run_e2e  # noqa: E402  (the e2e tests' X server helper)

SCREEN_W, SCREEN_H = 1024, 768


class Screen:
    """Reads single pixels of the root window through Xlib."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.c_void_p
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XGetPixel.restype = ctypes.c_ulong
        self.x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x11.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError("cannot open display " + display)
        self.root = self.x11.XDefaultRootWindow(self.display)

    def pixel(self, x, y):
        image = self.x11.XGetImage(self.display, self.root, x, y, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        value = self.x11.XGetPixel(image, 0, 0) & 0xFFFFFF
        self.x11.XDestroyImage(image)
        return value

    def close(self):
        self.x11.XCloseDisplay(self.display)


def one_run(game_dir):
    with run_e2e.Xvfb("-wr") as x:
        screen = Screen(x.display)
        try:
            start = time.perf_counter()
            proc = run_e2e.start_game(game_dir, x.display)
            try:
                while time.perf_counter() - start < run_e2e.TIMEOUT:
                    if screen.pixel(SCREEN_W // 2, SCREEN_H // 2) == 0:
                        return (time.perf_counter() - start) * 1000
                    time.sleep(0.0005)
                raise RuntimeError("no frame appeared")
            finally:
                run_e2e.stop(proc)
        finally:
            screen.close()


def main():
    game_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build", "game")
    game_dir = os.path.abspath(game_dir)
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    times = [one_run(game_dir) for _ in range(runs)]
    print("start to first frame: median %.1f ms, min %.1f ms, max %.1f ms over %d runs"
          % (statistics.median(times), min(times), max(times), runs))


if __name__ == "__main__":
    main()
