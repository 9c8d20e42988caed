#!/usr/bin/env bash
# Packs each build's game folder into one archive for players:
#   bash scripts/package.sh [--out DIR] [BUILD_DIR...]
# The Linux game folder becomes quillfen-VERSION-linux-<arch>.tar.gz, the Windows one
# quillfen-VERSION-windows-x86_64.zip, each unpacking to one folder of that name. Without
# BUILD_DIR it packs build/ and build-windows/, whichever has a game folder. Archives go to DIR
# (default dist/). VERSION is the CMake project's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

fail() {
  echo "package.sh: $*" >&2
  exit 1
}

out=$root/dist
dirs=()
while (($#)); do
  case "$1" in
  --out) (($# >= 2)) || fail "--out needs a folder"; out=$2; shift 2 ;;
  -h | --help) sed -n '2,7s/^# \{0,1\}//p' "$0"; exit 0 ;;
  -*) fail "unknown option $1" ;;
  *) dirs+=("$1"); shift ;;
  esac
done

version=$(sed -n 's/^project(quillfen VERSION \([0-9][0-9.]*\)[ )].*/\1/p' "$root/CMakeLists.txt")
[[ -n $version ]] || fail "no VERSION in the project() line of $root/CMakeLists.txt"

if ((${#dirs[@]} == 0)); then
  for dir in "$root/build" "$root/build-windows"; do
    [[ -d $dir/game ]] && dirs+=("$dir")
  done
  ((${#dirs[@]})) || fail "no game folder to pack: neither build/game nor build-windows/game exists (build first, see README.md)"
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
  echo "$archive"
done
