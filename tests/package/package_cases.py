#!/usr/bin/env python3
"""Cases of the players' archives that scripts/package.sh writes: what each holds, and the game
started from the unpacked folder in another working folder, under Xvfb (the Windows game under
Wine, in a prefix of its own).

    package_cases.py CASE --build BUILD_DIR --version VERSION [--xclose EXE]
"""
import argparse
import json
import os
import platform
import shutil
import subprocess
import sys
import tarfile
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import run_e2e as e2e  # noqa: E402
from run_e2e import Failure, check  # noqa: E402

PACKAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "package.sh")


def package(tmp, *build_dirs):
    """Runs the packing command into tmp/out; (exit code, stderr, archive names written)."""
    out = os.path.join(tmp, "out")
    result = subprocess.run(["bash", PACKAGE, "--out", out] + list(build_dirs), capture_output=True, text=True)
    return result.returncode, result.stderr, sorted(os.listdir(out)) if os.path.isdir(out) else []


def archive_name(args, system):
    arch = "x86_64" if system == "windows" else platform.machine()
    return "quillfen-%s-%s-%s" % (args.version, system, arch)


def pack_one(args, tmp, system, build_dir):
    """The build's game folder packed; the archive's path and the folder it must unpack to."""
    code, err, written = package(tmp, build_dir)
    top = archive_name(args, system)
    archive = top + (".zip" if system == "windows" else ".tar.gz")
    check(code == 0, "packing failed with %s: %s" % (code, err.strip()))
    check(written == [archive], "wrote %r, expected only %r" % (written, archive))
    return os.path.join(tmp, "out", archive), top


def folder_files(root):
    """Relative path -> (bytes, executable) of every file below root."""
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, root)] = (f.read(), os.access(path, os.X_OK))
    return files


def unpack(archive, into):
    """Unpacks as a player does: tar for the Linux archive, a zip reader for the Windows one."""
    os.makedirs(into)
    if archive.endswith(".zip"):
        with zipfile.ZipFile(archive) as z:
            z.extractall(into)
    else:
        subprocess.run(["tar", "-xzf", archive, "-C", into], check=True)


def archive_members(archive):
    try:
        if archive.endswith(".zip"):
            with zipfile.ZipFile(archive) as z:
                return [info.filename.rstrip("/") for info in z.infolist()]
        with tarfile.open(archive, "r:gz") as t:
            return [member.name.rstrip("/") for member in t.getmembers()]
    except (zipfile.BadZipFile, tarfile.TarError) as error:
        raise Failure("%s is not a readable %s: %s" % (
            os.path.basename(archive), "zip" if archive.endswith(".zip") else "gzip-compressed tar", error))


def archive_holds_the_game_folder(args, tmp, system, module):
    """A copy of the build's game folder with a log and a test program planted in it: the archive
    holds one folder with exactly the rest, byte for byte, executables still executable."""
    build = os.path.join(tmp, "build")
    game = os.path.join(build, "game")
    shutil.copytree(os.path.join(args.build, "game"), game)
    check(os.path.exists(os.path.join(game, module)), "the build's game folder has no %s" % module)
    shipped = folder_files(game)
    for planted in ("run.log", "assets/img/make.log", "test_runtime", "test_app.exe"):
        with open(os.path.join(game, planted), "w") as f:
            f.write("not shipped\n")
    archive, top = pack_one(args, tmp, system, build)
    check(all(m == top or m.startswith(top + "/") for m in archive_members(archive)),
          "entries outside %s/: %r" % (top, archive_members(archive)))
    unpacked = os.path.join(tmp, "unpacked")
    unpack(archive, unpacked)
    check(os.listdir(unpacked) == [top], "unpacked to %r" % os.listdir(unpacked))
    got = folder_files(os.path.join(unpacked, top))
    check(sorted(got) == sorted(shipped), "files %r, expected %r" % (sorted(got), sorted(shipped)))
    for path, (data, executable) in shipped.items():
        check(got[path][0] == data, "%s differs from the game folder's" % path)
        if system == "linux":
            check(got[path][1] == executable, "%s: executable %s, in the game folder %s" % (path, got[path][1], executable))
    if system == "linux":
        check(got["quillfen"][1], "quillfen is not executable")


def linux_archive_holds_the_game_folder(args, tmp):
    archive_holds_the_game_folder(args, tmp, "linux", "lime.so")


def windows_archive_holds_the_game_folder(args, tmp):
    archive_holds_the_game_folder(args, tmp, "windows", "lime.dll")


def incomplete_game_folders_are_refused(args, tmp):
    """Folders that would not make a game that starts: the command names what is missing and
    writes no archive, for any of the folders it was given."""
    cases = [  # (what the folder is made of, what stderr must name)
        (None, "does not exist"),
        (["quillfen", "manifest/default.json"], "no native module lime.so"),
        (["quillfen.exe", "manifest/default.json"], "no native module lime.dll"),
        (["quillfen", "lime.so"], "no manifest/default.json"),
        (["lime.so", "manifest/default.json"], "neither quillfen nor quillfen.exe"),
    ]
    for number, (files, reason) in enumerate(cases):
        case_tmp = os.path.join(tmp, str(number))
        build = os.path.join(case_tmp, "build")
        os.makedirs(build)
        for name in files or []:
            path = os.path.join(build, "game", name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            open(path, "w").close()
        # A complete folder beside it: still nothing is written.
        code, err, written = package(case_tmp, args.build, build)
        check(code != 0, "%r: exit code 0" % files)
        check(reason in err, "%r: stderr %r does not say %r" % (files, err, reason))
        check(written == [], "%r: wrote %r" % (files, written))


def clean_clone(tmp):
    """The source tree without its build folders, as a fresh clone has it (entries linked, not copied)."""
    source = os.path.dirname(os.path.dirname(PACKAGE))
    tree = os.path.join(tmp, "tree")
    os.mkdir(tree)
    for name in os.listdir(source):
        if not (name.startswith("build") or name in (".git", ".cache", "dist")):
            os.symlink(os.path.join(source, name), os.path.join(tree, name))
    return tree


def release_compile_flags(build_dir):
    """The compile command of the game's main.cpp in a configured folder, as a list of arguments."""
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        commands = json.load(f)
    mains = [c for c in commands if c["file"].endswith(os.path.join("src", "app", "main.cpp"))]
    check(len(mains) == 1, "%s: main.cpp compiled %d times" % (build_dir, len(mains)))
    return mains[0]["command"].split()


def cache_value(build_dir, name):
    with open(os.path.join(build_dir, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith(name + ":"):
                return line.rstrip("\n").split("=", 1)[1]
    raise Failure("%s: no %s in CMakeCache.txt" % (build_dir, name))


def release_folders_without_arguments(args, tmp):
    """Without folders named, a clean clone's command builds release folders of its own and packs
    those: configured only (the builds themselves cost minutes), each folder compiles the game
    optimised, with debug information and without assertions, builds no tests, and splits the two
    programs' debug information off into its debug/."""
    tree = clean_clone(tmp)
    out = os.path.join(tmp, "out")
    result = subprocess.run(["bash", os.path.join(tree, "scripts", "package.sh"), "--configure-only", "--out", out],
                            capture_output=True, text=True)
    check(result.returncode == 0, "exit code %s: %s" % (result.returncode, result.stderr[-2000:]))
    folders = {"linux": os.path.join(tree, "build-release"), "windows": os.path.join(tree, "build-windows-release")}
    check(result.stdout.split() == list(folders.values()), "would pack %r" % result.stdout.split())
    check(not os.path.exists(out), "it wrote %r" % out)
    programs = {"linux": ["quillfen", "lime.so"], "windows": ["quillfen.exe", "lime.dll"]}
    for system, folder in folders.items():
        flags = release_compile_flags(folder)
        for wanted in ("-O2", "-g", "-DNDEBUG"):
            check(wanted in flags, "%s compiles main.cpp without %s: %r" % (system, wanted, flags))
        others = [f for f in flags if f.startswith("-O") and f != "-O2"]
        check(not others, "%s compiles main.cpp also with %r" % (system, others))
        check(cache_value(folder, "QUILLFEN_TESTS") == "OFF", "%s builds the tests" % system)
        with open(os.path.join(folder, "build.ninja")) as f:
            rules = f.read()
        for program in programs[system]:
            debug_file = os.path.join(folder, "debug", program + ".debug")
            check("--only-keep-debug" in rules and "--add-gnu-debuglink=" + debug_file in rules,
                  "%s: %s keeps its debug information inside" % (system, program))


def wait_title_picture(display, window, game):
    """Waits until the window shows the unpacked game's own title picture."""
    pictures = {"back": e2e.picture_colours(os.path.join(game, "assets", "img", "back.jpg"))}
    deadline = time.monotonic() + e2e.TIMEOUT
    while e2e.shown_picture(e2e.screen_colours(display, window), pictures) != "back":
        check(time.monotonic() < deadline, "the title picture did not show: %r" % e2e.screen_colours(display, window))
        time.sleep(0.05)


def play_until_closed(args, display, proc, game):
    """The started game's window shows the title; closed, the game exits 0."""
    try:
        window = e2e.wait_for_window(display, proc, e2e.GAME_TITLE)
        wait_title_picture(display, window, game)
        e2e.close_window(args, display, window)
        code, _, err = e2e.wait_exit(proc)
        check(code == 0, "exit code %s, stderr %r" % (code, err))
    finally:
        e2e.stop(proc)


def unpacked_elsewhere(args, tmp, system):
    """The real build's archive unpacked into tmp; the game's folder and another working folder."""
    archive, top = pack_one(args, tmp, system, args.build)
    unpack(archive, os.path.join(tmp, "unpacked"))
    elsewhere = os.path.join(tmp, "elsewhere")
    os.mkdir(elsewhere)
    return os.path.join(tmp, "unpacked", top), elsewhere


def linux_archive_starts_elsewhere(args, tmp):
    game, elsewhere = unpacked_elsewhere(args, tmp, "linux")
    with e2e.Xvfb() as x:
        proc = e2e.start_game(game, x.display, cwd=elsewhere, extra_env={"SDL_AUDIODRIVER": "dummy"})
        play_until_closed(args, x.display, proc, game)


def windows_archive_starts_elsewhere(args, tmp):
    game, elsewhere = unpacked_elsewhere(args, tmp, "windows")
    with e2e.Xvfb() as x, e2e.Wine(args.wine, os.path.join(tmp, "wine-prefix"), x.display) as wine:
        proc = e2e.start_game(game, x.display, cwd=elsewhere, extra_env={"SDL_AUDIODRIVER": "dummy"}, wine=wine)
        play_until_closed(args, x.display, proc, game)


CASES = {f.__name__: f for f in [
    linux_archive_holds_the_game_folder, windows_archive_holds_the_game_folder, incomplete_game_folders_are_refused,
    release_folders_without_arguments, linux_archive_starts_elsewhere, windows_archive_starts_elsewhere]}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--xclose")
    parser.add_argument("--wine", help="wine64, for the Windows archive")
    return e2e.run_case(CASES, parser, "quillfen-package-")


if __name__ == "__main__":
    sys.exit(main())
