#!/usr/bin/env python3
"""Takes the README's two screenshots from the real game under Xvfb: the title screen, and an
event with its choice panel open.

    python3 tools/take_screenshots.py [game folder] [output folder]

Defaults: build/game and docs/. Needs the game built (bash scripts/build.sh build), Xvfb,
xdotool and ImageMagick's import (scripts/setup.sh test installs them). Run by hand when the look of
the game changes and commit the two pictures. The X server helpers are the end-to-end tests'.
"""
import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from run_e2e import Output, Xvfb, start_game, stop, wait_for_window, x_tool  # noqa: E402

TITLE = "...quillfen..."
# A point on the play area away from the choice buttons (x 430 on, y 450 to 530): clicks there
# move the game on until the panel opens, and change nothing once it is open.
CLICK_AT = (200, 150)


def shoot(display, window, path):
    rc, _ = x_tool(display, "import", "-window", window, path)
    if rc != 0:
        raise SystemExit("import failed for " + path)
    print("wrote", path)


def click(display, window):
    x_tool(display, "xdotool", "mousemove", "--window", window, str(CLICK_AT[0]), str(CLICK_AT[1]),
           "click", "1")


def main():
    game = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "game"))
    out = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs"))
    os.makedirs(out, exist_ok=True)
    with Xvfb() as server:
        proc = start_game(game, server.display, extra_env={"SDL_AUDIODRIVER": "dummy"})
        try:
            lines = Output(proc)
            window = wait_for_window(server.display, proc, TITLE)
            time.sleep(2.0)  # loading display gone, title drawn
            shoot(server.display, window, os.path.join(out, "screenshot-title.png"))
            # Through the opening into the first event; once a click there writes no trace line,
            # the play area has stopped listening: the choice panel is open.
            for _ in range(100):
                count = len(lines.main_lines())
                click(server.display, window)
                if not lines.wait_main_for(count + 1, 0.5) and any(
                        line.startswith("Main:290: Event:") for line in lines.main_lines()):
                    break
            else:
                raise SystemExit("the choice panel did not open")
            time.sleep(2.0)  # the event's last line typed out
            shoot(server.display, window, os.path.join(out, "screenshot-event.png"))
        finally:
            stop(proc)
    subprocess.run(["identify", os.path.join(out, "screenshot-title.png"), os.path.join(out, "screenshot-event.png")])


if __name__ == "__main__":
    main()
