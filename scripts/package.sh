#!/usr/bin/env bash
# Packs each build's game folder into one archive for players:
#   bash scripts/package.sh [--out DIR] [--configure-only] [BUILD_DIR...]
# The Linux game folder becomes quillfen-VERSION-linux-<arch>.tar.gz, the Windows one
# quillfen-VERSION-windows-x86_64.zip, each unpacking to one folder of that name. Without
# BUILD_DIR it first builds the release folders build-release/ and build-windows-release/
# (scripts/build-release.sh; an up-to-date folder builds nothing) and packs those; with
# --configure-only it only configures them and prints their paths. Archives go to DIR (default
# dist/), each printed with its size. VERSION is the CMake project's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

fail() {
  echo "package.sh: $*" >&2
  exit 1
}

out=$root/dist
dirs=()
configure_only=0
while (($#)); do
  case "$1" in
  --out) (($# >= 2)) || fail "--out needs a folder"; out=$2; shift 2 ;;
  --configure-only) configure_only=1; shift ;;
  -h | --help) sed -n '2,9s/^# \{0,1\}//p' "$0"; exit 0 ;;
  -*) fail "unknown option $1" ;;
  *) dirs+=("$1"); shift ;;
  esac
done

version=$(sed -n 's/^project(quillfen VERSION \([0-9][0-9.]*\)[ )].*/\1/p' "$root/CMakeLists.txt")
[[ -n $version ]] || fail "no VERSION in the project() line of $root/CMakeLists.txt"

# The players' builds, never the test command's folders (build/ at -O1 with the assertions on).
if ((${#dirs[@]} == 0)); then
  ((configure_only)) && export QUILLFEN_CONFIGURE_ONLY=1
  # Their build's progress goes to stderr: standard output is the paths.
  bash "$root/scripts/build-release.sh" linux >&2
  bash "$root/scripts/build-release.sh" windows >&2
  dirs=("$root/build-release" "$root/build-windows-release")
  if ((configure_only)); then
    printf '%s\n' "${dirs[@]}"
    exit 0
  fi
elif ((configure_only)); then
  fail "--configure-only configures the release folders: no BUILD_DIR"
fi

# The platform follows the executable in the folder; the archive must hold a game that starts.
platform_of() {
  local game=$1
  if [[ -f $game/quillfen.exe ]]; then
    [[ -f $game/lime.dll || -f $game/lime.ndll ]] || fail "$game has no native module lime.dll: the game would not start"
    echo windows-x86_64
  elif [[ -f $game/quillfen ]]; then
    [[ -f $game/lime.so || -f $game/lime.ndll ]] || fail "$game has no native module lime.so: the game would not start"
    echo "linux-$(uname -m)"
  else
    fail "$game holds neither quillfen nor quillfen.exe"
  fi
}

# Every folder is checked before anything is written: no half set of archives.
names=()
for dir in "${dirs[@]}"; do
  game=$dir/game
  [[ -d $game ]] || fail "$game does not exist"
  platform=$(platform_of "$game")
  [[ -f $game/manifest/default.json ]] || fail "$game has no manifest/default.json"
  names+=("quillfen-$version-$platform")
done

mkdir -p "$out"
out=$(cd "$out" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
for i in "${!dirs[@]}"; do
  name=${names[$i]}
  # The game folder holds only what ships; logs and test programs are kept out all the same.
  cp -a "${dirs[$i]}/game/." "$stage/$name/"
  find "$stage/$name" \( -name '*.log' -o -name 'test_*' \) -prune -exec rm -rf {} +
  case $name in
  *-windows-*) archive=$out/$name.zip; options=(cf "$archive" --format=zip) ;;
  *) archive=$out/$name.tar.gz; options=(cfz "$archive") ;;
  esac
  rm -f "$archive"
  (cd "$stage" && cmake -E tar "${options[@]}" -- "$name")
  rm -rf "${stage:?}/$name"
  echo "$archive $(stat -c %s "$archive" | awk '{ printf "%.1f MiB", $1 / 1048576 }')"
done
