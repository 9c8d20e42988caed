#!/usr/bin/env python3
"""Draws the game's five pictures into assets/img/ with ImageMagick's convert (800x600 JPEG).

    python3 tools/make_pictures.py [output folder]

back.jpg  the title: a twilight fen, a quill feather and the name "quillfen"
01.jpg    the event picture: a map of the village on the shop's desk (fits every event's
          hour and weather)
02.jpg    the smile overlay: Mio smiling
end1.jpg  the middle ending: sunset over the water, a boat leaving
end2.jpg  the high ending: a bright morning with a rainbow over the shop

Every picture keeps a pale, translucent card under the story text field (x 20, y 340, 480x300)
and under the choice panel (x 430, y 450 to 530), so black text stays readable, and a darker sky
at the top left, where the orange affection display sits. The smile overlay needs no card: it
covers the scene only while the story field is empty and the panel hidden. Placement of stars, reeds and petals
comes from fixed seeds, so every run draws the same pictures. Needs ImageMagick, IPA Mincho
(fonts-ipafont-mincho) and DejaVu Serif Italic for the title (fonts-dejavu-extra). Run by hand
when a picture changes and commit the files.
"""
import math
import os
import random
import subprocess
import sys

W, H = 800, 600
FONT = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"
TITLE_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf"


def layer(*draw, blur=None, opacity=None):
    """A transparent 800x600 layer with the given drawing arguments, composited over the picture."""
    args = ["(", "-size", f"{W}x{H}", "xc:none", *draw]
    if blur:
        args += ["-blur", f"0x{blur}"]
    if opacity is not None:
        args += ["-channel", "A", "-evaluate", "multiply", str(opacity), "+channel"]
    return args + [")", "-composite"]


def shapes(fill, mvg, stroke="none", width=1):
    return ["-fill", fill, "-stroke", stroke, "-strokewidth", str(width), "-draw", mvg]


def sky(stops, height=H):
    """A vertical gradient through (y, colour) stops, as a base image of the whole picture."""
    args = []
    for (y0, c0), (y1, c1) in zip(stops, stops[1:]):
        args += ["(", "-size", f"{W}x{y1 - y0}", f"gradient:{c0}-{c1}", ")"]
    return args + ["-append", "-crop", f"{W}x{height}+0+0", "+repage"]


def text_cards():
    """The pale card under the story text and the choice panel, drawn as one shape."""
    mask = "roundrectangle 8,330 514,596 16,16 roundrectangle 420,436 792,544 14,14"
    return layer(*shapes("#fffdf6", mask), blur=1.5, opacity=0.8)


def reeds(rng, x0, x1, base, top, colour, count, width=3):
    mvg = []
    for _ in range(count):
        x = rng.uniform(x0, x1)
        h = rng.uniform(top, base - 40)
        bend = rng.uniform(-30, 30)
        mvg.append(f"path 'M {x:.1f},{base} Q {x + bend * 0.3:.1f},{(base + h) / 2:.1f} {x + bend:.1f},{h:.1f}'")
    return layer(*shapes("none", " ".join(mvg), colour, width), "-stroke", "none")


def reed_heads(rng, x0, x1, y0, y1, colour, count):
    mvg = []
    for _ in range(count):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        mvg.append(f"ellipse {x:.1f},{y:.1f} 4,14 0,360")
    return layer(*shapes(colour, " ".join(mvg)))


def stars(rng, count, y_max, colour="white"):
    mvg = []
    for _ in range(count):
        x, y, r = rng.uniform(0, W), rng.uniform(0, y_max), rng.choice([1.0, 1.2, 1.6, 2.2])
        mvg.append(f"circle {x:.1f},{y:.1f} {x + r:.1f},{y:.1f}")
    return layer(*shapes(colour, " ".join(mvg)), blur=0.6)


def clouds(spec, colour="white", blur=6, opacity=0.85):
    mvg = " ".join(f"ellipse {x},{y} {rx},{ry} 0,360" for x, y, rx, ry in spec)
    return layer(*shapes(colour, mvg), blur=blur, opacity=opacity)


def water_streaks(rng, y0, y1, colour, count, opacity=0.5):
    mvg = []
    for _ in range(count):
        x, y = rng.uniform(-40, W), rng.uniform(y0, y1)
        length = rng.uniform(30, 140) * (0.5 + (y - y0) / (y1 - y0))
        mvg.append(f"line {x:.1f},{y:.1f} {x + length:.1f},{y:.1f}")
    return layer(*shapes("none", " ".join(mvg), colour, 2), blur=0.8, opacity=opacity)


def shop(x, y, wall="#f4e6cc", roof="#b4553e", window="#ffd27a"):
    """Mio's letter shop: a small house on stilts with a pier, its floor at (x, y)."""
    mvg = [
        f"fill #6b4a36 rectangle {x - 60},{y} {x + 150},{y + 8}",  # pier planks
        *(f"fill #5a3d2c rectangle {px},{y + 8} {px + 5},{y + 34}" for px in range(x - 55, x + 150, 40)),
        f"fill {wall} rectangle {x},{y - 70} {x + 110},{y}",
        f"fill {roof} polygon {x - 14},{y - 68} {x + 55},{y - 118} {x + 124},{y - 68}",
        f"fill #8a5a44 rectangle {x + 80},{y - 118} {x + 92},{y - 92}",  # chimney
        f"fill #7a4e38 rectangle {x + 18},{y - 44} {x + 42},{y}",  # door
        f"fill {window} rectangle {x + 60},{y - 50} {x + 92},{y - 24}",
        f"fill none stroke #7a4e38 stroke-width 3 line {x + 76},{y - 50} {x + 76},{y - 24}",
        f"fill #c84b3c stroke none rectangle {x - 34},{y - 30} {x - 22},{y - 4}",  # the red post box
        f"fill #c84b3c rectangle {x - 30},{y - 4} {x - 26},{y}",
    ]
    return layer("-draw", " ".join(mvg))


def boat(x, y, colour="#6b4a36"):
    return layer("-draw", f"fill {colour} path 'M {x - 40},{y} L {x + 40},{y} Q {x + 30},{y + 14} {x},{y + 14} "
                 f"Q {x - 30},{y + 14} {x - 40},{y} Z'")


def heron(x, y, scale=1.0, colour="white"):
    s = scale
    wings = (f"path 'M {x - 40 * s},{y - 8 * s} Q {x - 18 * s},{y - 26 * s} {x},{y} "
             f"Q {x + 18 * s},{y - 26 * s} {x + 44 * s},{y - 12 * s} Q {x + 20 * s},{y - 10 * s} {x},{y + 6 * s} "
             f"Q {x - 18 * s},{y - 4 * s} {x - 40 * s},{y - 8 * s} Z'")
    neck = f"path 'M {x},{y + 2 * s} Q {x - 10 * s},{y + 10 * s} {x - 22 * s},{y + 6 * s}'"
    return layer("-draw", f"fill {colour} stroke none {wings} fill none stroke {colour} stroke-width {2 * s} {neck}")


def feather(cx, cy, length, angle, colour="#fffaf0", barbs="#d9cbb8"):
    """A quill feather along a gently curved shaft, tip up, turned by angle degrees."""
    mvg = []
    half = length / 2
    vane = (f"path 'M 0,{half} C -34,{half * 0.3} -40,{-half * 0.5} 0,{-half} "
            f"C 26,{-half * 0.55} 30,{half * 0.2} 0,{half * 0.78} Z'")
    mvg.append(f"fill {colour} stroke none {vane}")
    for k in range(1, 14):
        t = -half + k * length / 15
        mvg.append(f"fill none stroke {barbs} stroke-width 1.2 line 0,{t:.1f} {-26 * math.cos(t / length * 2.2):.1f},{t + 16:.1f}")
        mvg.append(f"line 0,{t:.1f} {20 * math.cos(t / length * 2.2):.1f},{t + 14:.1f}")
    mvg.append(f"stroke #b59f86 stroke-width 3 line 0,{half * 1.18:.1f} 0,{-half:.1f}")
    body = " ".join(mvg)
    return layer("-draw", f"translate {cx},{cy} rotate {angle} {body}")


def title_text(text, size, x, y, colour, glow, font=FONT):
    common = ["-font", font, "-pointsize", str(size), "-gravity", "north", "-annotate", f"+{x}+{y}", text]
    return (layer("-fill", glow, *common, blur=8, opacity=0.9) + layer("-fill", colour, *common))


def draw_back(rng):
    args = sky([(0, "#1f2452"), (170, "#5d4b86"), (300, "#d98f86"), (360, "#f6c48e"), (600, "#f6c48e")])
    args += stars(rng, 70, 200)
    args += ["(", "-size", f"{W}x{H}", "xc:none", "-fill", "#fff6d8", "-draw", "circle 660,86 660,58",
             "(", "-size", f"{W}x{H}", "xc:none", "-fill", "black", "-draw", "circle 674,76 674,52", ")",
             "-compose", "DstOut", "-composite", "-blur", "0x0.8", ")", "-compose", "Over", "-composite"]
    # water below the horizon: the sky's glow, darker, with light streaks
    args += ["(", "-size", f"{W}x270", "gradient:#e9a486-#4d3f6e", ")", "-geometry", "+0+330", "-composite"]
    args += water_streaks(rng, 336, 600, "#ffd9b0", 60, 0.45)
    args += layer(*shapes("#3a2f52", "path 'M 0,332 Q 120,318 260,330 T 520,328 T 800,330 L 800,338 L 0,338 Z'"))
    args += reeds(rng, 540, 800, 600, 300, "#2c2440", 70, 3)
    args += reed_heads(rng, 560, 790, 300, 420, "#2c2440", 16)
    args += reeds(rng, 0, 40, 600, 380, "#2c2440", 14, 3)
    args += feather(640, 190, 240, 30)
    args += title_text("quillfen", 110, -70, 96, "#fffaf0", "#f7b27a", TITLE_FONT)
    args += title_text("湿原の村の、ひと夏のおはなし", 26, -70, 250, "#fff3e2", "#5d4b86")
    return args + text_cards()


INK = "#5a3d2c"
WATER, SHORE = "#b9d3d8", "#6d8f9a"


def map_label(text, size, x, y, colour=INK):
    """A name written on the map, centred on (x, y)."""
    return layer("-font", FONT, "-pointsize", str(size), "-fill", colour, "-gravity", "center",
                 "-annotate", f"+{x - W // 2}+{y - H // 2}", text)


def reed_tufts(rng, spots):
    """The map's sign for reeds: little fans of ink strokes."""
    mvg = []
    for x, y in spots:
        for k in range(5):
            a = math.radians(-60 + 30 * k + rng.uniform(-8, 8))
            h = rng.uniform(9, 14)
            mvg.append(f"line {x:.1f},{y:.1f} {x + h * math.sin(a):.1f},{y - h * math.cos(a):.1f}")
    return layer(*shapes("none", " ".join(mvg), "#6f7f48", 1.4))


def compass(x, y, r):
    points = []
    for k in range(8):
        a = math.radians(45 * k)
        reach = r if k % 2 == 0 else r * 0.45
        points.append((x + reach * math.sin(a), y - reach * math.cos(a)))
    star = []
    for k in range(8):
        (x0, y0), (x1, y1) = points[k], points[(k + 1) % 8]
        fill = INK if k % 2 == 0 else "#efe0bd"
        star.append(f"fill {fill} polygon {x:.1f},{y:.1f} {x0:.1f},{y0:.1f} {x1:.1f},{y1:.1f}")
    ring = f"fill none stroke {INK} stroke-width 1.5 circle {x},{y} {x + r * 0.7:.1f},{y}"
    return layer("-stroke", INK, "-strokewidth", "1", "-draw", " ".join(star) + " " + ring) + \
        map_label("北", 16, x, y - r - 12)


def draw_event(rng):
    """A map of Quillfen on the shop's desk: the one place every event shares, at no hour and in no weather."""
    args = ["-size", f"{W}x{H}", "xc:#4a3426"]
    grain = " ".join(f"line 0,{y:.1f} {W},{y + rng.uniform(-3, 3):.1f}" for y in (rng.uniform(0, H) for _ in range(40)))
    args += layer(*shapes("none", grain, "#3a281d", 2), blur=1.2, opacity=0.7)
    args += layer(*shapes("#00000088", "rectangle 16,30 798,610"), blur=6)  # the sheet's shadow
    args += layer(*shapes("#efe0bd", "rectangle 10,24 790,620"))
    blotches = " ".join(f"ellipse {rng.uniform(10, 790):.0f},{rng.uniform(24, 600):.0f} {rng.uniform(30, 90):.0f},"
                        f"{rng.uniform(20, 60):.0f} 0,360" for _ in range(18))
    args += layer(*shapes("#e2cc9c", blotches), blur=18, opacity=0.45)
    args += layer(*shapes("none", "rectangle 10,24 790,620", "#c9ab78", 14), blur=8, opacity=0.8)  # aged edges
    # the fen's water: the lake, the waterway west to the old man's house, the channel south-east
    lake = "path 'M 330,170 Q 340,100 440,96 Q 560,92 580,160 Q 596,226 500,240 Q 380,250 330,170 Z'"
    west = "path 'M 340,190 Q 260,220 210,190 Q 160,166 110,176 Q 70,186 40,172'"
    south = "path 'M 560,210 Q 640,250 640,330 Q 636,400 700,470 Q 740,520 730,620'"
    # Open paths take "fill none" inside the drawing: given as an option, convert closes them.
    channel = "fill none stroke-linecap round stroke-linejoin round"
    args += layer("-draw", f"{channel} stroke {SHORE} stroke-width 26 {west} {south} "
                  f"stroke {WATER} stroke-width 20 {west} {south}")
    args += layer(*shapes(WATER, lake, SHORE, 3))
    ripples = " ".join(f"path 'M {x},{y} q 8,-5 16,0 q 8,5 16,0'" for x, y in ((400, 140), (470, 190), (500, 128)))
    args += layer("-draw", f"fill none stroke {SHORE} stroke-width 1.2 {ripples}")
    # the boat's round: from the shop's pier over the lake and up the waterway, dashed
    route = "path 'M 560,214 Q 470,210 400,186 Q 330,170 280,196 Q 220,214 180,182 Q 150,168 122,172'"
    args += layer("-draw", f"fill none stroke #8a3b2c stroke-width 2 stroke-dasharray 7 6 {route}")
    spots = ([(rng.uniform(40, 300), rng.uniform(220, 320)) for _ in range(26)] +
             [(rng.uniform(600, 770), rng.uniform(140, 300)) for _ in range(12)] +
             [(rng.uniform(540, 620), rng.uniform(340, 430)) for _ in range(6)])
    names = [(140, 270, 240, 306), (610, 190, 712, 230), (590, 150, 630, 214)]  # keep the names clear
    args += reed_tufts(rng, [(x, y) for x, y in spots
                             if not any(x0 <= x <= x1 and y0 <= y <= y1 + 14 for x0, y0, x1, y1 in names)])
    # Mio's shop on its pier by the lake, and the old man's house at the waterway's end
    args += layer("-draw", f"fill #6b4a36 rectangle 548,206 600,212 "
                  f"fill #f4e6cc stroke {INK} stroke-width 1.5 rectangle 580,182 616,210 "
                  f"fill #b4553e polygon 574,184 598,164 622,184 fill #7a4e38 stroke none rectangle 586,196 594,210")
    args += layer("-draw", f"fill #f4e6cc stroke {INK} stroke-width 1.5 rectangle 92,146 118,168 "
                  f"fill #8a7a5a polygon 86,148 105,132 124,148")
    args += heron(460, 300, 0.45, INK)
    args += compass(716, 100, 34)
    args += map_label("クィルフェン", 34, 200, 62) + map_label("湿原の村", 18, 200, 96)
    args += map_label("お手紙屋", 18, 660, 214) + map_label("桟橋", 16, 520, 226)
    args += map_label("葦の原", 20, 190, 290) + map_label("水路", 16, 250, 172) + map_label("湖", 22, 460, 160)
    return args + text_cards()


def draw_smile(rng):
    args = ["-size", f"{W}x{H}", "radial-gradient:#fff7ea-#f1b7b3"]
    circles = []
    for _ in range(26):
        x, y, r = rng.uniform(0, W), rng.uniform(0, H), rng.uniform(10, 46)
        circles.append(f"fill {rng.choice(['#ffffff', '#ffe3a8', '#ffd0dc'])} circle {x:.0f},{y:.0f} {x + r:.0f},{y:.0f}")
    args += layer("-draw", " ".join(circles), blur=5, opacity=0.55)
    cx, cy = 630, 250
    hair = "#3f2b27"
    figure = [
        f"fill {hair} ellipse {cx},{cy - 6} 150,158 0,360",
        f"fill {hair} roundrectangle {cx - 150},{cy} {cx - 70},{cy + 230} 30,30",
        f"fill {hair} roundrectangle {cx + 70},{cy} {cx + 150},{cy + 230} 30,30",
        f"fill #f6d5c0 rectangle {cx - 30},{cy + 110} {cx + 30},{cy + 190}",  # neck
        f"fill #5f7fb0 ellipse {cx},{cy + 360} 150,170 0,360",  # dress
        f"fill #fffaf0 path 'M {cx - 60},{cy + 188} L {cx},{cy + 240} L {cx + 60},{cy + 188} L {cx + 30},{cy + 180} "
        f"L {cx},{cy + 205} L {cx - 30},{cy + 180} Z'",  # collar
        f"fill #fde4d2 ellipse {cx},{cy + 10} 118,130 0,360",  # face
        f"fill {hair} path 'M {cx - 128},{cy - 6} Q {cx - 120},{cy - 150} {cx},{cy - 150} Q {cx + 120},{cy - 150} "
        f"{cx + 128},{cy - 6} Q {cx + 96},{cy - 60} {cx + 60},{cy - 56} Q {cx + 30},{cy - 90} {cx},{cy - 50} "
        f"Q {cx - 30},{cy - 92} {cx - 62},{cy - 52} Q {cx - 100},{cy - 64} {cx - 128},{cy - 6} Z'",  # bangs
    ]
    args += layer("-draw", " ".join(figure))
    args += layer(*shapes("#f59b9b", f"ellipse {cx - 68},{cy + 52} 26,15 0,360 ellipse {cx + 68},{cy + 52} 26,15 0,360"),
                  blur=7, opacity=0.8)
    # closed, smiling eyes: crescents that taper to points
    eyes = " ".join(f"path 'M {x - 26},{cy + 22} Q {x},{cy - 10} {x + 26},{cy + 22} Q {x},{cy + 6} {x - 26},{cy + 22} Z'"
                    for x in (cx - 54, cx + 54))
    mouth = f"path 'M {cx - 26},{cy + 70} Q {cx},{cy + 104} {cx + 26},{cy + 70} Q {cx},{cy + 80} {cx - 26},{cy + 70} Z'"
    args += layer(*shapes("#4a302b", eyes, "#4a302b", 1.5)) + layer(*shapes("#d9665f", mouth))
    # No cards here: the overlay lies over everything only while the story field is empty and the
    # choice panel hidden; the figure keeps to the right, off the story field.
    args += feather(cx + 112, cy - 100, 90, 38)
    return args


def draw_end1(rng):
    args = sky([(0, "#2f3270"), (140, "#8a5a8c"), (250, "#e47e6c"), (320, "#f9c77c"), (600, "#f9c77c")])
    args += stars(rng, 25, 90, "#fff0dc")
    args += layer(*shapes("#ffe2a0", "circle 560,318 560,248"), blur=30, opacity=0.9)
    args += layer(*shapes("#fff1c8", "circle 560,318 560,268"))
    args += ["(", "-size", f"{W}x{H - 320}", "gradient:#f0a070-#5a3f6e", ")", "-geometry", "+0+320", "-composite"]
    glitter = " ".join(f"line {560 - w:.0f},{y} {560 + w:.0f},{y}" for y, w in
                       ((y, 80 - (y - 326) * 0.12 + rng.uniform(-20, 20)) for y in range(326, 600, 9)))
    args += layer(*shapes("none", glitter, "#fff0c0", 3), blur=1, opacity=0.7)
    args += water_streaks(rng, 330, 600, "#ffd2a8", 40, 0.35)
    args += layer(*shapes("#3a2740", "path 'M 0,322 Q 200,312 400,320 T 800,318 L 800,326 L 0,326 Z'"))
    args += boat(360, 312, "#3a2740") + layer("-draw", "fill #3a2740 rectangle 362,280 366,312 "
                                          "fill #ffd27a circle 364,278 364,272", blur=0.5)
    pier = " ".join([f"rectangle 600,330 800,340"] + [f"rectangle {x},340 {x + 7},380" for x in range(610, 800, 44)])
    args += layer(*shapes("#3a2740", pier))
    args += reeds(rng, 0, 50, 600, 280, "#3a2740", 18, 3)
    return args + text_cards()


def draw_end2(rng):
    args = sky([(0, "#2c5aa8"), (170, "#9fcdf0"), (300, "#fff1d2"), (600, "#fff1d2")])
    args += layer(*shapes("#fff2b0", "circle 120,300 120,170"), blur=40, opacity=0.9)
    bands = ["#ff6b6b", "#ffa94d", "#ffe066", "#8ce99a", "#74c0fc", "#b197fc"]
    rainbow = " ".join(f"stroke {c} ellipse 470,330 {330 - 10 * k},{250 - 10 * k} 180,360" for k, c in enumerate(bands))
    args += layer("-fill", "none", "-strokewidth", "10", "-draw", rainbow, blur=3, opacity=0.45)
    args += clouds([(160, 120, 80, 22), (230, 104, 50, 24), (620, 90, 90, 20)], blur=6, opacity=0.8)
    args += heron(250, 170, 0.9) + heron(300, 150, 0.9)
    args += layer(*shapes("#7fa98a", " ".join(f"circle {x},{302 + rng.uniform(-4, 6):.0f} {x + rng.uniform(14, 26):.0f},302"
                                                  for x in range(-10, 820, 22))), blur=2)
    args += ["(", "-size", f"{W}x{H - 302}", "gradient:#e2f0f2-#9fc6d6", ")", "-geometry", "+0+302", "-composite"]
    args += layer(*shapes("#93b86e", "path 'M 430,312 Q 560,296 800,300 L 800,332 Q 620,326 430,312 Z'"))
    args += water_streaks(rng, 312, 600, "#ffffff", 60, 0.6)
    args += shop(580, 302)
    flowers = " ".join(f"fill {rng.choice(['#ff8fab', '#ffd43b', '#ffffff'])} circle {x:.0f},{y:.0f} {x + 4:.0f},{y:.0f}"
                       for x, y in ((rng.uniform(440, 800), rng.uniform(304, 326)) for _ in range(40)))
    args += layer("-draw", flowers)
    petals = " ".join(f"push graphic-context translate {rng.uniform(0, W):.0f},{rng.uniform(0, 300):.0f} "
                      f"rotate {rng.uniform(0, 180):.0f} fill {rng.choice(['#ffb3c6', '#ffc9d9', '#ffe0e9'])} "
                      f"ellipse 0,0 {rng.uniform(4, 8):.1f},{rng.uniform(2.5, 4):.1f} 0,360 pop graphic-context"
                      for _ in range(36))
    args += layer("-draw", petals, opacity=0.9)
    args += reeds(rng, 700, 800, 600, 260, "#6f8a48", 40, 3) + reed_heads(rng, 705, 795, 260, 380, "#8a6a3a", 10)
    return args + text_cards()


PICTURES = [("back.jpg", draw_back, 1), ("01.jpg", draw_event, 2), ("02.jpg", draw_smile, 3),
            ("end1.jpg", draw_end1, 4), ("end2.jpg", draw_end2, 5)]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "img")
    os.makedirs(out, exist_ok=True)
    for name, draw, seed in PICTURES:
        args = draw(random.Random(seed))
        path = os.path.join(out, name)
        subprocess.run(["convert", "-respect-parentheses", *args, "-background", "white", "-flatten", "-strip", "-interlace", "none",
                        "-sampling-factor", "2x2", "-quality", "88", path], check=True)
        print(name, os.path.getsize(path), "bytes")


if __name__ == "__main__":
    main()
