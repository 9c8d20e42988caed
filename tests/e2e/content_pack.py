"""A small content pack of the game for end-to-end runs: one-colour pictures under the game's picture
names (ImageMagick's convert), short silent sounds, and the three event files a case gives, written
into a copy of the game folder beside its font."""
import os
import shutil
import subprocess
import wave

# The pictures and their colours; the event pictures fill the play area.
PICTURES = {"back": (0x20, 0x40, 0xC0), "01": (0x20, 0xA0, 0x40), "02": (0xE0, 0xC0, 0x20),
            "end1": (0xC0, 0x20, 0x60), "end2": (0x80, 0x20, 0xC0)}
SOUNDS = ("bgm", "news", "love")

DEFAULT_POOL = ":".join("story %d\nyes/10\nmaybe/10\nno/10" % k for k in range(6))


def write_pack(folder, opening="Once", pool=DEFAULT_POOL, endings="low:middle:high"):
    """Writes the pack below folder; returns its files as (id, type) pairs."""
    files = []
    os.makedirs(os.path.join(folder, "assets", "img"), exist_ok=True)
    os.makedirs(os.path.join(folder, "assets", "bgm"), exist_ok=True)
    for name, (r, g, b) in PICTURES.items():
        rel = "assets/img/%s.jpg" % name
        size = "200x150" if name == "02" else "800x600"
        subprocess.run(["convert", "-size", size, "xc:#%02x%02x%02x" % (r, g, b), "-strip", "-quality", "95",
                        os.path.join(folder, rel)], check=True)
        files.append((rel, "IMAGE"))
    for name in SOUNDS:
        rel = "assets/bgm/%s.wav" % name
        with wave.open(os.path.join(folder, rel), "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(22050)
            out.writeframes(b"\0\0" * 2205)
        files.append((rel, "SOUND"))
    for name, text in (("opn", opening), ("news", pool), ("end", endings)):
        rel = "assets/%s.dat" % name
        with open(os.path.join(folder, rel), "wb") as out:
            out.write(text.encode())
        files.append((rel, "TEXT"))
    return files


def pack_game(game_dir, into, manifest_tool, **texts):
    """A copy of the game folder with the pack and a manifest of it; returns the copy's path."""
    target = os.path.join(into, "game")
    shutil.copytree(game_dir, target, ignore=shutil.ignore_patterns("test_*", "*.log", "*.dat", "img", "bgm"))
    write_pack(target, **texts)
    subprocess.run([manifest_tool, target, os.path.join(target, "manifest", "default.json")], check=True)
    return target


def colour_near(pixel, rgb, tolerance=12):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, rgb))
