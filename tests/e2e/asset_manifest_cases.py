#!/usr/bin/env python3
"""End-to-end cases of the asset manifest: the real executable and native module started on a
copy of the game folder whose manifest/default.json is replaced, headless (SDL's offscreen video
and dummy audio drivers).

    asset_manifest_cases.py CASE --game GAME_DIR

Broken manifests must end the process with exit code 255 and the error text on standard error.
A good manifest with preloaded entries must keep the game running with nothing on standard error.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

import content_pack

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")


def serialized_string(text):
    """A string of the value serialization text ("y", length, ":", URL-encoded bytes)."""
    keep = set(b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!'()*-._")
    encoded = "".join(chr(b) if b in keep else "%%%02X" % b for b in text.encode())
    return "y%d:%s" % (len(encoded), encoded)


def asset_list(entries):
    """Entries as (id, path, type, size, preload[, className]); strings written in full each time."""
    out = "a"
    for entry_id, path, kind, size, preload, *class_name in entries:
        out += "o" + serialized_string("id") + serialized_string(entry_id)
        out += serialized_string("path") + serialized_string(path)
        out += serialized_string("type") + serialized_string(kind)
        if class_name:
            out += serialized_string("className") + serialized_string(class_name[0])
        out += serialized_string("size") + ("i%d" % size if size else "z")
        out += serialized_string("preload") + ("t" if preload else "f") + "g"
    return out + "h"


def manifest(entries, extra=""):
    return '{%s"assets":"%s"}' % (extra, asset_list(entries))


MISSING_TEXT = [("assets/missing.dat", "assets/missing.dat", "TEXT", 12, True)]

# case: (manifest text or None for no file, expected text on standard error; {root} = game root)
BROKEN = {
    "manifest_missing": (None, '[lime.utils.Preloader] ERROR: There is no asset library with an ID of "default"'),
    "manifest_empty": ("", '[lime.utils.Preloader] ERROR: There is no asset library with an ID of "default"'),
    "manifest_invalid_json": ('{"assets": tru}', "Invalid char 125 at position 14"),
    "manifest_top_level_null": ("null", '[lime.utils.Preloader] ERROR: Cannot parse asset manifest for library "default"'),
    "manifest_bad_assets": ('{"assets":"?"}', "Invalid char ? at position 0"),
    "manifest_unknown_library_type": (manifest([], '"libraryType":"no.such.Library",'),
                                      '[lime.utils.Preloader] ERROR: Cannot open library "default"'),
    "manifest_preloaded_file_missing": (manifest(MISSING_TEXT),
                                        '[lime.utils.Preloader] ERROR: Error loading asset "assets/missing.dat": '
                                        "Cannot load file: {root}/assets/missing.dat"),
}


def copy_game(game, into):
    """The executable and module are copied, not linked: the asset root is the program's folder."""
    for name in ("quillfen", "lime.so"):
        shutil.copy2(os.path.join(game, name), os.path.join(into, name))
    if os.path.isdir(os.path.join(game, "assets")):
        shutil.copytree(os.path.join(game, "assets"), os.path.join(into, "assets"))
    os.makedirs(os.path.join(into, "manifest"), exist_ok=True)


def environment():
    env = dict(os.environ)
    env["SDL_VIDEODRIVER"] = "offscreen"
    env["SDL_AUDIODRIVER"] = "dummy"
    return env


def run_broken(case, game):
    text, expected = BROKEN[case]
    with tempfile.TemporaryDirectory() as folder:
        copy_game(game, folder)
        if text is not None:
            with open(os.path.join(folder, "manifest", "default.json"), "w") as f:
                f.write(text)
        proc = subprocess.run([os.path.join(folder, "quillfen")], cwd=folder, env=environment(),
                              capture_output=True, text=True, timeout=60)
        expected = expected.replace("{root}", folder + "/")
        if proc.returncode != 255:
            return fail("exit code %d, expected 255; stderr: %r" % (proc.returncode, proc.stderr))
        if expected not in proc.stderr:
            return fail("stderr %r lacks %r" % (proc.stderr, expected))
        if case == "manifest_unknown_library_type" and \
                "[lime.utils.AssetLibrary] WARNING: Could not find library type: no.such.Library" not in proc.stdout:
            return fail("stdout %r lacks the warning" % proc.stdout)
    return 0


GAME_FONT = ("assets/font/Hannari.otf", "assets/font/Hannari.otf", "FONT", 0, False, "__ASSET__assets_font_hannari_otf")


def run_good(game, seconds=3.0):
    """Preloaded text, picture, sound and font entries beside the entries the game itself needs."""
    with tempfile.TemporaryDirectory() as folder:
        copy_game(game, folder)
        game_entries = [(rel, rel, kind, os.path.getsize(os.path.join(folder, rel)), True)
                        for rel, kind in content_pack.write_pack(folder)] + [GAME_FONT]
        files = [("assets/e2e/a.dat", "text\r\n"), ("assets/e2e/p.png", "rgba_4x3.png"),
                 ("assets/e2e/s.wav", "square_100ms.wav"), ("assets/e2e/j.jpg", "red_blue_16x8.jpg")]
        entries = []
        os.makedirs(os.path.join(folder, "assets", "e2e"))
        for rel, source in files:
            target = os.path.join(folder, rel)
            if source.endswith((".png", ".wav", ".jpg")):
                shutil.copy(os.path.join(FIXTURES, source), target)
            else:
                with open(target, "w", newline="") as f:
                    f.write(source)
            kind = {"dat": "TEXT", "png": "IMAGE", "jpg": "IMAGE", "wav": "SOUND"}[rel.rsplit(".", 1)[1]]
            entries.append((rel, rel, kind, os.path.getsize(target), True))
        with open(os.path.join(folder, "manifest", "default.json"), "w") as f:
            f.write(manifest(game_entries + entries))
        proc = subprocess.Popen([os.path.join(folder, "quillfen")], cwd=folder, env=environment(),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        time.sleep(seconds)
        still_running = proc.poll() is None
        proc.kill()
        out, err = proc.communicate(timeout=30)
        if not still_running:
            return fail("the game ended with %d; stderr: %r" % (proc.returncode, err))
        if err.strip():
            return fail("stderr: %r" % err)
    return 0


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    return 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case")
    parser.add_argument("--game", required=True)
    args = parser.parse_args()
    if args.case == "manifest_good_preloads":
        return run_good(args.game)
    return run_broken(args.case, args.game)


if __name__ == "__main__":
    sys.exit(main())
