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

# 21x13 JPEG in 4:2:0, a size that fills no whole block, baseline and progressive.
convert -size 11x13 xc:'#ff0000' -size 10x13 xc:'#0000ff' +append -strip -quality 90 -sampling-factor 2x2 \
  "$out/red_blue_21x13_420.jpg"
convert "$out/red_blue_21x13_420.jpg" -strip -interlace Plane -quality 90 -sampling-factor 2x2 \
  "$out/red_blue_21x13_420_progressive.jpg"

# 16x8 JPEG, left half grey 0x40, right half 0xC0, one grey component.
convert -size 8x8 xc:'#404040' -size 8x8 xc:'#c0c0c0' +append -strip -colorspace Gray -quality 95 "$out/grey_16x8.jpg"
# 16x8 JPEG in CMYK (Adobe's inverted inks), left half red, right half blue.
convert -size 8x8 xc:'#ff0000' -size 8x8 xc:'#0000ff' +append -strip -colorspace CMYK -quality 95 \
  -sampling-factor 1x1 "$out/cmyk_16x8.jpg"

# PNG of every other kind, written sample by sample so that each is exactly what its name says.
python3 - "$out" <<'PY'
import os, struct, sys, zlib
out = sys.argv[1]

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]

def pack(samples, depth):
    if depth >= 8:
        return b"".join(s.to_bytes(depth // 8, "big") for s in samples)
    bits, used, packed = 0, 0, bytearray()
    for s in samples:
        bits, used = bits << depth | s, used + depth
        if used == 8:
            packed.append(bits)
            bits, used = 0, 0
    if used:
        packed.append(bits << (8 - used))
    return bytes(packed)

def write(name, width, height, depth, colour, rows, extra=b"", interlace=False):
    """rows: lists of pixels, each a tuple of samples."""
    raw = b""
    for x0, y0, dx, dy in ADAM7 if interlace else [(0, 0, 1, 1)]:
        if x0 >= width:
            continue
        for y in range(y0, height, dy):
            raw += b"\0" + pack([s for x in range(x0, width, dx) for s in rows[y][x]], depth)
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, int(interlace))
    with open(os.path.join(out, name), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))

# the picture of rgba_4x3.png
rgba = [[(0xff, 0, 0, 0xff), (0, 0xff, 0, 0xff), (0, 0, 0xff, 0xff), (0xff, 0xff, 0xff, 0x80)],
        [(0, 0, 0, 0), (0, 0, 0, 0xff), (0x80, 0x80, 0x80, 0xff), (0xff, 0xff, 0, 0x40)],
        [(0, 0xff, 0xff, 0xff), (0xff, 0, 0xff, 0xff), (0x12, 0x34, 0x56, 0xff), (0xfe, 0xdc, 0xba, 0xc8)]]
palette = [p for row in rgba for p in row]
write("rgba_4x3_palette.png", 4, 3, 4, 3, [[(palette.index(p),) for p in row] for row in rgba],
      chunk(b"PLTE", b"".join(bytes(p[:3]) for p in palette)) + chunk(b"tRNS", bytes(p[3] for p in palette)))
write("rgba_4x3_16bit.png", 4, 3, 16, 6, [[tuple(s * 257 for s in p) for p in row] for row in rgba])
write("rgba_4x3_interlaced.png", 4, 3, 8, 6, rgba, interlace=True)
# the picture of grey_2x2.png
write("grey_2x2_16bit.png", 2, 2, 16, 0, [[(0,), (0xffff,)], [(0x4040,), (0xc0c0,)]])
# black opaque, white transparent / 0x40 at alpha 0x80, 0xC0 at alpha 0x20
write("grey_alpha_2x2.png", 2, 2, 8, 4, [[(0, 0xff), (0xff, 0)], [(0x40, 0x80), (0xc0, 0x20)]])
# a colour key: 0x102030 is transparent, its neighbour 0x102031 is not
write("rgb_key_2x2.png", 2, 2, 8, 2, [[(0x10, 0x20, 0x30), (0x10, 0x20, 0x31)], [(0xff, 0, 0), (0x10, 0x20, 0x30)]],
      chunk(b"tRNS", struct.pack(">HHH", 0x10, 0x20, 0x30)))
PY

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
