"""The 25 car levels, side view (board) and top view (track), in five bands of growing grandeur:
hatchbacks, saloons, coupes, supercars and hypercars. Within a band each level adds a detail
(lights, a stripe, a spoiler, rims) and has its own paint; the band changes the silhouette."""

from svg import Svg, shade

# Paint of each level: body colour and accent colour.
PAINT = [
    ("#F2554A", "#FFFFFF"), ("#3DA5F2", "#FFFFFF"), ("#5CC85A", "#FFFFFF"), ("#FFC935", "#2F3545"), ("#FF8A3D", "#FFFFFF"),
    ("#E8EDF5", "#3DA5F2"), ("#3C4A63", "#FFD45A"), ("#9B5CE0", "#FFFFFF"), ("#1FA38E", "#FFE27A"), ("#C9302C", "#FFFFFF"),
    ("#FF6F3C", "#2F3545"), ("#2F6FE0", "#FFFFFF"), ("#F7D23E", "#1E1E24"), ("#23C4D9", "#FFFFFF"), ("#E0E4EA", "#F0392F"),
    ("#E8242B", "#FFD45A"), ("#FFB21E", "#1E1E24"), ("#2ED16E", "#1E1E24"), ("#4B3BD6", "#5EC8FF"), ("#111827", "#FF8A3D"),
    ("#FF3DA8", "#FFE27A"), ("#00C2FF", "#FFFFFF"), ("#7CFF6B", "#1E1E24"), ("#B94CFF", "#5EF0FF"), ("#FFD700", "#FF3DA8"),
]

# Side silhouettes, facing right on a 240 x 150 canvas, ground at y = 132.
SIDE = {
    0: dict(body="M24 118 Q20 98 34 92 L66 86 Q84 54 104 50 L168 50 Q184 52 196 82 L212 88 Q224 94 222 112 Q222 122 210 122 L34 122 Q24 122 24 118 Z",
            window="M74 86 Q88 60 104 58 L130 58 L130 86 Z M138 58 L164 58 Q176 60 186 84 L138 86 Z",
            wheels=(66, 182), r=19, light=(212, 96), tail=(28, 100)),
    1: dict(body="M16 116 Q14 100 28 96 L60 92 Q82 60 106 56 L160 56 Q180 58 198 88 L220 94 Q230 100 228 114 Q228 122 216 122 L26 122 Q16 122 16 116 Z",
            window="M68 92 Q88 66 108 63 L132 63 L132 92 Z M140 63 L160 63 Q176 66 190 90 L140 92 Z",
            wheels=(60, 186), r=19, light=(218, 101), tail=(20, 103)),
    2: dict(body="M14 114 Q12 102 26 100 L70 94 Q100 64 132 60 L160 62 Q186 70 206 92 L224 98 Q232 104 230 114 Q230 122 218 122 L24 122 Q14 122 14 114 Z",
            window="M84 93 Q106 70 132 67 L156 68 Q176 74 192 92 Z",
            wheels=(58, 188), r=20, light=(222, 104), tail=(18, 106)),
    3: dict(body="M12 112 Q10 104 22 102 L76 98 Q110 70 140 68 L166 70 Q196 82 214 98 L230 104 Q236 110 232 116 Q230 122 220 122 L22 122 Q12 122 12 112 Z",
            window="M92 97 Q116 76 142 74 L162 76 Q186 86 198 98 Z",
            wheels=(56, 190), r=21, light=(224, 108), tail=(16, 108)),
    4: dict(body="M10 112 Q8 106 18 104 L70 102 Q104 78 138 76 L170 78 Q204 88 222 102 L234 106 Q238 112 234 118 Q232 122 222 122 L20 122 Q10 122 10 112 Z",
            window="M96 101 Q120 83 142 82 L170 84 Q192 92 204 102 Z",
            wheels=(54, 192), r=21, light=(228, 110), tail=(14, 110)),
}

# Top views, facing right on a 150 x 80 canvas: half-widths and nose/tail lengths per band.
TOP = {0: (28, 14, 10), 1: (26, 16, 10), 2: (25, 20, 8), 3: (26, 24, 8), 4: (27, 26, 6)}


def side(level):
    band, step = divmod(level - 1, 5)
    colour, accent = PAINT[level - 1]
    shape = SIDE[band]
    s = Svg(240, 150)
    s.linear("paint", [(0, shade(colour, 0.35)), (0.55, colour), (1, shade(colour, -0.35))], vertical=True)
    s.linear("glass", [(0, "#CFEFFF"), (1, "#4A6C8C")], vertical=True)
    s.radial("glow", [(0, accent, 0.85), (1, accent, 0)])
    if band == 4:
        s.ellipse(120, 130, 112, 14, "url(#glow)")
    s.ellipse(122, 132, 104, 7, "#1B2433", 0.22)
    # Spoilers: a lip from level 4 of each band on, a wing for the supercars and hypercars.
    if band >= 3:
        s.path(f"M{shape['tail'][0] + 4} {shape['tail'][1] - 10} L{shape['tail'][0] + 2} {shape['tail'][1] - 22} "
               f"L{shape['tail'][0] + 30} {shape['tail'][1] - 24} L{shape['tail'][0] + 26} {shape['tail'][1] - 10} Z",
               shade(colour, -0.45))
    s.path(shape["body"], "url(#paint)", stroke=shade(colour, -0.55), width=2.5)
    s.path(shape["window"], "url(#glass)", stroke=shade(colour, -0.55), width=2)
    # A sheen along the shoulder.
    s.path(f"M40 {shape['light'][1] - 8} L200 {shape['light'][1] - 12}", "none", stroke="#FFFFFF", width=3, opacity=0.45)
    if step >= 2 or band >= 2:
        y = shape["light"][1] + 6
        s.rect(30, y, 180, 5 if band < 3 else 7, accent, rx=2)
    if band >= 1 and step >= 1:
        s.rect(40, 112, 160, 3, shade(colour, -0.5))
    if band >= 3:
        # Side intakes.
        s.path(f"M{shape['wheels'][1] - 52} 104 L{shape['wheels'][1] - 30} 100 L{shape['wheels'][1] - 30} 112 Z", "#1E1E24")
    if step >= 3 and band < 3:
        tail = shape["tail"]
        s.path(f"M{tail[0] + 8} {tail[1] - 14} L{tail[0] + 6} {tail[1] - 22} L{tail[0] + 28} {tail[1] - 22} L{tail[0] + 26} {tail[1] - 14} Z",
               shade(colour, -0.5))
    lx, ly = shape["light"]
    s.ellipse(lx, ly, 8, 4, "#FFF6C2", stroke="#E3A81C", width=1.5)
    if step >= 1 or band >= 2:
        s.ellipse(lx + 6, ly, 14, 6, "#FFF6C2", 0.45)
    tx, ty = shape["tail"]
    s.rect(tx - 2, ty - 4, 10, 8, "#F0392F", rx=3)
    for x in shape["wheels"]:
        r = shape["r"]
        s.circle(x, 122, r + 3, shade(colour, -0.6))
        s.circle(x, 122, r, "#23262E")
        rim = "#FFD45A" if step >= 4 or band >= 4 else "#D7DCE4"
        s.circle(x, 122, r * 0.58, rim, stroke="#8A93A6", width=1.5)
        for k in range(5 if band < 3 else 6):
            import math
            a = 2 * math.pi * k / (5 if band < 3 else 6)
            s.line(x, 122, x + r * 0.5 * math.cos(a), 122 + r * 0.5 * math.sin(a), "#8A93A6", 2)
        s.circle(x, 122, r * 0.18, "#5A6272")
    if band == 4:
        # Neon underglow line and a canopy fin.
        s.line(40, 124, 200, 124, accent, 3, 0.9)
        s.path("M90 84 L70 70 L84 72 L104 84 Z", accent, 0.85)
    return s.text()


def top(level):
    band, step = divmod(level - 1, 5)
    colour, accent = PAINT[level - 1]
    hw, nose, tail = TOP[band]
    s = Svg(150, 80)
    s.linear("paint", [(0, shade(colour, 0.3)), (0.5, colour), (1, shade(colour, -0.3))], vertical=True)
    s.radial("glow", [(0, accent, 0.8), (1, accent, 0)])
    cx, cy = 75, 40
    left, right = 12, 138
    if band == 4:
        s.ellipse(cx, cy, 72, hw + 10, "url(#glow)")
    s.rect(left + 2, cy - hw + 3, right - left, 2 * hw, "#1B2433", rx=12, opacity=0.25)
    # Wheels peek out at the sides.
    for x in (left + 22, right - 26):
        s.rect(x - 10, cy - hw - 4, 20, 8, "#23262E", rx=3)
        s.rect(x - 10, cy + hw - 4, 20, 8, "#23262E", rx=3)
    body = (f"M{left + tail} {cy - hw} L{right - nose} {cy - hw} Q{right} {cy - hw + 4} {right} {cy} "
            f"Q{right} {cy + hw - 4} {right - nose} {cy + hw} L{left + tail} {cy + hw} "
            f"Q{left} {cy + hw} {left} {cy} Q{left} {cy - hw} {left + tail} {cy - hw} Z")
    s.path(body, "url(#paint)", stroke=shade(colour, -0.55), width=2)
    # Windscreen, roof and rear window; the roof shrinks and moves back as the cars get lower.
    roof_front = right - nose - 14 - band * 2
    roof_back = left + tail + 16 + band * 6
    s.path(f"M{roof_front} {cy - hw + 6} L{roof_front + 14} {cy - hw + 10} L{roof_front + 14} {cy + hw - 10} L{roof_front} {cy + hw - 6} Z", "#3E5A78")
    s.rect(roof_back, cy - hw + 7, roof_front - roof_back, 2 * hw - 14, shade(colour, -0.15), rx=6)
    s.path(f"M{roof_back} {cy - hw + 7} L{roof_back - 8} {cy - hw + 10} L{roof_back - 8} {cy + hw - 10} L{roof_back} {cy + hw - 7} Z", "#3E5A78")
    if step >= 2 or band >= 2:
        s.rect(left + 6, cy - 4, right - left - 12, 3, accent)
        s.rect(left + 6, cy + 1, right - left - 12, 3, accent)
    s.rect(right - 6, cy - hw + 4, 5, 9, "#FFF6C2", rx=2)
    s.rect(right - 6, cy + hw - 13, 5, 9, "#FFF6C2", rx=2)
    s.rect(left + 1, cy - hw + 4, 4, 9, "#F0392F", rx=2)
    s.rect(left + 1, cy + hw - 13, 4, 9, "#F0392F", rx=2)
    if step >= 3 or band >= 3:
        s.rect(left - 2, cy - hw - 2, 10, 2 * hw + 4, shade(colour, -0.45), rx=3)
    if band == 4:
        s.path(body, "none", stroke=accent, width=2, opacity=0.9)
    return s.text()
