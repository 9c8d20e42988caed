#!/usr/bin/env bash
# The native module's libraries for 64-bit Windows, cross-built with mingw-w64 from Debian's own
# source packages of the versions the Linux build uses, as static libraries in one prefix:
#   windows-deps.sh TOOLCHAIN_FILE     prints the prefix's path as its last line
# The prefix is cached outside the clone ($QUILLFEN_WINDOWS_DEPS_CACHE, else ~/.cache/quillfen-windows),
# keyed by the Linux packages' versions, the cross compiler and this script, so a second clone on the
# same machine reuses it. Progress goes to standard error.
set -euo pipefail
toolchain=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
cache=${QUILLFEN_WINDOWS_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillfen-windows}
jobs=$(nproc)
say() { echo "windows-deps: $*" >&2; }
die() { say "$*"; exit 1; }

# Source package, and the Linux -dev package whose version it must match.
libraries=(
  "libsdl2 libsdl2-dev"
  "libjpeg-turbo libjpeg62-turbo-dev"
  "libpng1.6 libpng-dev"
  "libogg libogg-dev"
  "libvorbis libvorbis-dev"
  "freetype libfreetype-dev"
)

installed_source_version() {
  dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || die "$1 is not installed (scripts/setup.sh)"
}

# --- the cache key ------------------------------------------------------------------------------
key_text=$(
  for entry in "${libraries[@]}"; do
    read -r source dev <<<"$entry"
    echo "$source $(installed_source_version "$dev")"
  done
  echo "zlib $(dpkg-query -W -f='${Version}' libz-mingw-w64-dev 2>/dev/null || die "libz-mingw-w64-dev is missing")"
  x86_64-w64-mingw32-gcc-posix --version | head -1
  # What the toolchain file and this script do, not their comments.
  sed -e 's/^[[:space:]]*#.*//' -e '/^[[:space:]]*$/d' "$toolchain" "$0" | sha256sum | cut -d' ' -f1
)
key=$(sha256sum <<<"$key_text" | cut -c1-16)
prefix=$cache/$key
if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9 # another build on this machine may be making the same prefix
if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi
say "building the Windows libraries into $prefix (once per machine)"
# Installed in place (the libraries' CMake files name their prefix); only .complete makes it used.
rm -rf "$prefix"
mkdir -p "$prefix"
work=$(mktemp -d "$cache/build.XXXXXX")
trap 'rm -rf "$work"' EXIT

# --- sources, through a private apt configuration -----------------------------------------------
# The machine's own Debian sources, as deb-src, in an apt state of our own: the system's lists
# are neither changed nor read.
apt_dir=$cache/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
python3 "$here/deb_src_entries.py" "$codename" >"$apt_dir/sources.list.d/quillfen-src.sources"
[[ -s $apt_dir/sources.list.d/quillfen-src.sources ]] || die "no Debian source for $codename in the apt sources"
apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
  -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" -o Debug::NoDropPrivs=true
  -o APT::Sandbox::User=root)
apt-get "${apt_options[@]}" -qq update >&2 || die "apt-get update of the source lists failed"

upstream() { local v=${1#*:}; echo "${v%-*}"; }

# The Linux package's own source version when the archive still has it; otherwise the newest
# Debian revision of the same upstream release (they differ only by Debian's fixes).
fetch_source() {
  local source=$1 wanted=$2 version candidates
  candidates=$( (
    echo "$wanted"
    apt-cache "${apt_options[@]}" showsrc "$source" 2>/dev/null | sed -n 's/^Version: //p' |
      while read -r version; do
        [[ $(upstream "$version") == $(upstream "$wanted") ]] && echo "$version"
      done | sort -u | sort -r -V
  ) | awk '!seen[$0]++')
  for version in $candidates; do
    if (cd "$work/src" && apt-get "${apt_options[@]}" -qq source --download-only "$source=$version" >/dev/null 2>&1); then
      local dsc
      dsc=$(ls "$work/src/${source}_${version#*:}.dsc")
      # apt has checked the files against the signed index; dpkg-source has no keyring for the
      # uploaders' own signatures and says so, which is noise here.
      (cd "$work/src" && dpkg-source -q -x "$dsc" "$source" >"$work/$source.unpack.log" 2>&1) ||
        { cat "$work/$source.unpack.log" >&2; die "could not unpack $dsc"; }
      [[ $version == "$wanted" ]] || say "$source $wanted is no longer in the archive: built $version"
      echo "$source $version" >>"$prefix/versions.txt"
      return 0
    fi
  done
  die "no source package of $source $(upstream "$wanted") could be fetched"
}

mkdir -p "$work/src"
for entry in "${libraries[@]}"; do
  read -r source dev <<<"$entry"
  fetch_source "$source" "$(installed_source_version "$dev")"
done

# --- builds -------------------------------------------------------------------------------------
build() {
  local name=$1 folder=$2
  shift 2
  say "building $name"
  cmake -S "$work/src/$folder" -B "$work/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix;/usr/x86_64-w64-mingw32" -DBUILD_SHARED_LIBS=OFF "$@" \
    >"$work/$name.log" 2>&1 &&
    cmake --build "$work/build/$name" --parallel "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build/$name" >>"$work/$name.log" 2>&1 ||
    { tail -40 "$work/$name.log" >&2; die "$name did not build"; }
}

# SDL as the module uses it: video with the OpenGL and software renderers, audio, events and
# timers; no input devices beyond mouse and keyboard, and no Direct3D, GLES or Vulkan paths.
build SDL2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DSDL2_DISABLE_UNINSTALL=ON -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
  -DSDL_RENDER_D3D=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF
# zlib from Debian's mingw-w64 package, its static archive named: CMake would prefer the DLL's.
zlib=(-DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include)
build libjpeg-turbo libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF
build libpng libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF "${zlib[@]}"
build libogg libogg -DINSTALL_DOCS=OFF
build libvorbis libvorbis -DOGG_INCLUDE_DIR="$prefix/include" -DOGG_LIBRARY="$prefix/lib/libogg.a"
build freetype freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON "${zlib[@]}"

# --- licences -----------------------------------------------------------------------------------
# Debian's copyright file of each source, which holds every licence text the library is under.
mkdir -p "$prefix/licenses"
for entry in "${libraries[@]}"; do
  read -r source _ <<<"$entry"
  cp "$work/src/$source/debian/copyright" "$prefix/licenses/$source.txt"
done
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$prefix/licenses/zlib.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$prefix/licenses/mingw-w64.txt"

echo "$key_text" >"$prefix/key.txt"
touch "$prefix/.complete"
say "done"
echo "$prefix"
