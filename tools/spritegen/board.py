"""The board's pieces: the closed road, the parking lot and its bays, the gift box, the recycle
area, the quick-buy button, the speed-up badge, the effect particles and the tutorial's finger."""

import math

from svg import Svg, shade

# The road's centre line: straights of half-length HALF, bends of radius R (Track's own units).
TRACK_W, TRACK_H = 690, 180
HALF, R, ROAD = 255, 62, 46


def stadium(s, cx, cy, half, r, stroke, width, opacity=None, extra=""):
    d = (f"M{cx - half} {cy - r} L{cx + half} {cy - r} A{r} {r} 0 0 1 {cx + half} {cy + r} "
         f"L{cx - half} {cy + r} A{r} {r} 0 0 1 {cx - half} {cy - r} Z")
    s.path(d, "none", opacity, stroke, width, extra)


def track():
    s = Svg(TRACK_W, TRACK_H)
    cx, cy = TRACK_W / 2, TRACK_H / 2
    s.linear("grass", [(0, "#8EDB7A"), (1, "#5DBB57")])
    # Outer verge and its shadow, then the road, the kerbs and the infield.
    s.rect(4, 8, TRACK_W - 8, TRACK_H - 8, "#1B2433", rx=(TRACK_H - 8) / 2, opacity=0.16)
    s.rect(2, 2, TRACK_W - 4, TRACK_H - 6, "url(#grass)", rx=(TRACK_H - 6) / 2)
    stadium(s, cx, cy, HALF, R, "#4A5062", ROAD + 10)
    stadium(s, cx, cy, HALF, R, "#5F6577", ROAD)
    stadium(s, cx, cy, HALF, R + ROAD / 2, "#F0392F", 5)
    stadium(s, cx, cy, HALF, R + ROAD / 2, "#FFFFFF", 5, extra=' stroke-dasharray="14 14"')
    stadium(s, cx, cy, HALF, R - ROAD / 2, "#FFFFFF", 4)
    stadium(s, cx, cy, HALF, R, "#FFE27A", 3, extra=' stroke-dasharray="18 16"')
    s.rect(cx - HALF, cy - R + ROAD / 2 + 2, 2 * HALF, 2 * (R - ROAD / 2) - 4, "url(#grass)", rx=R - ROAD / 2 - 2)
    # Flower beds in the infield.
    for x in (cx - HALF + 20, cx + HALF - 20):
        for k in range(3):
            s.circle(x + (k - 1) * 12, cy + (k % 2) * 8 - 4, 5, ["#FF8FB1", "#FFD45A", "#FFFFFF"][k])
    # The checkered start line across the top straight.
    y0 = cy - R - ROAD / 2
    for row in range(4):
        for col in range(2):
            fill = "#FFFFFF" if (row + col) % 2 == 0 else "#2F3545"
            s.rect(cx - 6 + col * 6, y0 + row * ROAD / 4, 6, ROAD / 4, fill)
    return s.text()


def way_points(segments=6):
    """The road's way points counter-clockwise on screen from the start line, each with the heading
    of the car arriving there (degrees counter-clockwise, 0 pointing right)."""
    points = [(0.0, -R, 180.0), (-HALF, -R, 180.0)]
    for k in range(1, segments + 1):
        phi = math.radians(-90 - 180 * k / segments)
        h = (math.sin(phi), -math.cos(phi))
        points.append((-HALF + R * math.cos(phi), R * math.sin(phi), math.degrees(math.atan2(-h[1], h[0])) % 360))
    points.append((HALF, R, 0.0))
    for k in range(1, segments + 1):
        phi = math.radians(90 - 180 * k / segments)
        h = (math.sin(phi), -math.cos(phi))
        points.append((HALF + R * math.cos(phi), R * math.sin(phi), math.degrees(math.atan2(-h[1], h[0])) % 360))
    return [(round(x, 2), round(y, 2), round(a, 2)) for x, y, a in points]


def lot():
    s = Svg(700, 630)
    s.rect(6, 14, 688, 612, "#1B2433", rx=44, opacity=0.14)
    s.rect(0, 0, 700, 620, "#FFFFFF", rx=44, opacity=0.85)
    s.linear("asphalt", [(0, "#6A7184"), (1, "#575E70")])
    s.rect(14, 14, 672, 592, "url(#asphalt)", rx=34)
    # Lane markings between the columns.
    for x in (238, 462):
        s.line(x, 40, x, 580, "#FFFFFF", 3, 0.25, ' stroke-dasharray="20 18"')
    return s.text()


def bay():
    s = Svg(200, 140)
    s.rect(4, 4, 192, 132, "#FFFFFF", rx=18, opacity=0.08)
    s.path("M14 14 L14 126 L186 126 L186 14", "none", 0.9, "#FFFFFF", 5)
    s.rect(86, 104, 28, 10, "#FFE27A", rx=3, opacity=0.8)
    return s.text()


def gift_box():
    s = Svg(160, 150)
    s.ellipse(80, 140, 58, 8, "#1B2433", 0.2)
    s.linear("box", [(0, "#FF7AA8"), (1, "#E4407A")])
    s.linear("lid", [(0, "#FF9CC0"), (1, "#F25A8E")])
    s.rect(24, 60, 112, 76, "url(#box)", rx=10, stroke="#B82E62", width=3)
    s.rect(16, 44, 128, 26, "url(#lid)", rx=8, stroke="#B82E62", width=3)
    s.rect(70, 44, 20, 92, "#FFD45A", stroke="#E0A21C", width=2)
    s.path("M80 44 Q52 10 40 28 Q34 42 80 44 Z", "#FFD45A", stroke="#E0A21C", width=3)
    s.path("M80 44 Q108 10 120 28 Q126 42 80 44 Z", "#FFD45A", stroke="#E0A21C", width=3)
    s.circle(80, 44, 8, "#FFE88F", stroke="#E0A21C", width=2)
    s.path("M32 72 L32 124", "none", 0.5, "#FFFFFF", 5)
    return s.text()


def recycle():
    s = Svg(400, 120)
    s.rect(0, 10, 400, 110, "#8E2A22", rx=34)
    s.linear("face", [(0, "#FF7A6E"), (1, "#E0453A")])
    s.rect(0, 0, 400, 110, "url(#face)", rx=34)
    s.rect(18, 8, 364, 40, "#FFFFFF", rx=20, opacity=0.18)
    # A bin on the left.
    s.rect(40, 28, 52, 66, "#FFFFFF", rx=8)
    s.rect(32, 20, 68, 12, "#FFFFFF", rx=5)
    s.rect(56, 12, 20, 10, "#FFFFFF", rx=4)
    for x in (54, 66, 78):
        s.line(x, 40, x, 84, "#E0453A", 4)
    return s.text()


def buy_button():
    s = Svg(400, 120)
    s.rect(2, 14, 396, 106, "#1B2433", rx=36, opacity=0.15)
    s.rect(0, 10, 400, 104, "#D9692A", rx=36)
    s.linear("face", [(0, "#FFA55E"), (1, "#FF8A3D")])
    s.rect(0, 0, 400, 104, "url(#face)", rx=36)
    s.rect(20, 6, 360, 44, "#FFFFFF", rx=22, opacity=0.22)
    s.rect(14, 12, 120, 80, "#FFFFFF", rx=26, opacity=0.9)
    return s.text()


def pill():
    # White, so that each use tints it.
    s = Svg(240, 80)
    s.rect(0, 0, 240, 80, "#FFFFFF", rx=40)
    return s.text()


def level_badge():
    s = Svg(64, 64)
    s.circle(32, 34, 28, "#1B2433", 0.25)
    s.circle(32, 31, 28, "#FFFFFF")
    s.linear("ring", [(0, "#FFD45A"), (1, "#F0A81C")])
    s.circle(32, 31, 23, "url(#ring)")
    s.path("M16 24 Q22 12 36 10", "none", 0.8, "#FFFFFF", 4)
    return s.text()


def speedup_badge():
    s = Svg(120, 120)
    s.linear("bg", [(0, "#5EC8FF"), (1, "#2389C7")])
    s.circle(60, 64, 52, "#1B2433", 0.22)
    s.circle(60, 60, 52, "#FFFFFF")
    s.circle(60, 60, 45, "url(#bg)")
    s.path("M66 16 L36 66 L56 66 L50 104 L84 50 L64 50 Z", "#FFD45A", stroke="#F0A81C", width=3)
    s.path("M26 40 Q36 20 58 14", "none", 0.7, "#FFFFFF", 5)
    return s.text()


def speed_line():
    s = Svg(96, 16)
    s.linear("line", [(0, "#FFFFFF", 0), (1, "#FFFFFF", 1)], vertical=False)
    s.rect(0, 4, 96, 8, "url(#line)", rx=4)
    return s.text()


def spark():
    s = Svg(64, 64)
    s.radial("glow", [(0, "#FFF6C2", 1), (0.4, "#FFD45A", 0.8), (1, "#FFD45A", 0)])
    s.circle(32, 32, 32, "url(#glow)")
    s.path("M32 4 L37 27 L60 32 L37 37 L32 60 L27 37 L4 32 L27 27 Z", "#FFFFFF")
    return s.text()


def ring():
    s = Svg(128, 128)
    s.circle(64, 64, 56, "none", 0.9, "#FFE27A", 8)
    s.circle(64, 64, 46, "none", 0.5, "#FFFFFF", 4)
    return s.text()


def star():
    s = Svg(64, 64)
    pts = []
    for k in range(10):
        a = math.radians(-90 + 36 * k)
        r = 30 if k % 2 == 0 else 13
        pts.append(f"{32 + r * math.cos(a):.1f} {33 + r * math.sin(a):.1f}")
    s.path("M" + " L".join(pts) + " Z", "#FFD45A", stroke="#FFFFFF", width=3)
    return s.text()


def finger():
    # A hand pointing up and to the left; its fingertip is at (22, 10).
    s = Svg(110, 130)
    s.path("M30 20 Q22 6 34 4 Q44 4 46 18 L52 52 Q54 44 64 44 Q74 46 74 56 Q78 50 86 52 Q94 56 92 66 "
           "Q98 62 104 68 Q108 76 104 96 Q98 120 74 126 L52 126 Q36 122 30 104 L16 72 Q12 60 22 58 Q30 58 36 70 Z",
           "#1B2433", 0.25)
    s.path("M26 16 Q18 2 30 0 Q40 0 42 14 L48 48 Q50 40 60 40 Q70 42 70 52 Q74 46 82 48 Q90 52 88 62 "
           "Q94 58 100 64 Q104 72 100 92 Q94 116 70 122 L48 122 Q32 118 26 100 L12 68 Q8 56 18 54 Q26 54 32 66 Z",
           "#FFFFFF", stroke="#2F3545", width=4)
    s.path("M48 48 L52 70 M70 52 L70 72 M88 62 L86 78", "none", 0.6, "#2F3545", 3)
    return s.text()


def cancel():
    s = Svg(64, 64)
    s.circle(32, 34, 28, "#1B2433", 0.25)
    s.circle(32, 32, 28, "#FFFFFF")
    s.circle(32, 32, 23, "#FF5E52")
    s.path("M22 22 L42 42 M42 22 L22 42", "none", None, "#FFFFFF", 6)
    return s.text()


def flag():
    s = Svg(64, 64)
    s.line(16, 8, 16, 58, "#FFFFFF", 5)
    for row in range(3):
        for col in range(4):
            fill = "#FFFFFF" if (row + col) % 2 == 0 else "#2F3545"
            s.rect(18 + col * 10, 8 + row * 9, 10, 9, fill)
    return s.text()


def lips():
    s = Svg(96, 64)
    s.path("M6 30 Q24 6 40 16 Q48 10 56 16 Q72 6 90 30 Q70 58 48 58 Q26 58 6 30 Z", "#F0392F", stroke="#B81F18", width=3)
    s.path("M10 30 Q48 40 86 30", "none", None, "#B81F18", 3)
    s.path("M26 20 Q34 14 40 20", "none", 0.7, "#FFFFFF", 4)
    return s.text()


def hole():
    # The glowing rim of the tutorial's hole, drawn nine-sliced round any rectangle.
    s = Svg(96, 96)
    s.rect(4, 4, 88, 88, "none", rx=26, opacity=0.45, stroke="#FFE27A", width=8)
    s.rect(8, 8, 80, 80, "none", rx=22, stroke="#FFFFFF", width=4)
    return s.text()


SPRITES = {
    "track": track, "lot": lot, "bay": bay, "gift_box": gift_box, "recycle": recycle,
    "buy_button": buy_button, "pill": pill, "level_badge": level_badge, "speedup_badge": speedup_badge,
    "speed_line": speed_line, "spark": spark, "ring": ring, "star": star, "finger": finger,
    "cancel": cancel, "flag": flag, "lips": lips, "hole": hole,
}
