#!/usr/bin/env bash
# Makes the small pictures and sounds under tests/fixtures/ that the native module's tests decode.
# The output is committed; run again only to change a fixture. Needs ImageMagick and python3.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/tests/fixtures"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# 4x3 RGBA, rows top to bottom:
#   red, green, blue, white at alpha 128
#   transparent, black, grey 0x80, yellow at alpha 64
#   cyan, magenta, 0x123456, 0xFEDCBA at alpha 200
printf '\xff\x00\x00\xff\x00\xff\x00\xff\x00\x00\xff\xff\xff\xff\xff\x80' >"$tmp/rgba.raw"
printf '\x00\x00\x00\x00\x00\x00\x00\xff\x80\x80\x80\xff\xff\xff\x00\x40' >>"$tmp/rgba.raw"
printf '\x00\xff\xff\xff\xff\x00\xff\xff\x12\x34\x56\xff\xfe\xdc\xba\xc8' >>"$tmp/rgba.raw"
convert -size 4x3 -depth 8 "rgba:$tmp/rgba.raw" -strip -define png:color-type=6 "$out/rgba_4x3.png"

# 2x2 greyscale without alpha: black, white / 0x40, 0xC0.
printf '\x00\xff\x40\xc0' >"$tmp/grey.raw"
convert -size 2x2 -depth 8 "gray:$tmp/grey.raw" -strip -define png:color-type=0 "$out/grey_2x2.png"

# 16x8 JPEG, left half red, right half blue, baseline and progressive.
convert -size 8x8 xc:'#ff0000' -size 8x8 xc:'#0000ff' +append -strip -quality 95 -sampling-factor 1x1 \
  "$out/red_blue_16x8.jpg"
convert "$out/red_blue_16x8.jpg" -strip -interlace Plane -quality 95 -sampling-factor 1x1 \
  "$out/red_blue_16x8_progressive.jpg"

# 100 ms of a 441 Hz square wave, 16-bit mono at 22050 Hz.
python3 - "$out/square_100ms.wav" <<'PY'
import struct, sys, wave
rate, frames = 22050, 2205
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(rate)
    w.writeframes(b"".join(struct.pack("<h", 8000 if (i // 25) % 2 else -8000) for i in range(frames)))
PY
ls -l "$out"
