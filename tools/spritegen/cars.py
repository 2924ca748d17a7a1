"""The 25 car levels, side view (board) and top view (track), in five bands of growing grandeur:
hatchbacks, saloons, coupes, supercars and hypercars. Within a band each level adds a detail
(lights, a stripe, a spoiler, rims) and has its own paint; the band changes the silhouette."""

import math

from svg import Svg, shade

# Paint of each level: body colour and accent colour.
PAINT = [
    ("#F2554A", "#FFFFFF"), ("#3DA5F2", "#FFFFFF"), ("#5CC85A", "#FFFFFF"), ("#FFC935", "#2F3545"), ("#FF8A3D", "#FFFFFF"),
    ("#E8EDF5", "#3DA5F2"), ("#3C4A63", "#FFD45A"), ("#9B5CE0", "#FFFFFF"), ("#1FA38E", "#FFE27A"), ("#C9302C", "#FFFFFF"),
    ("#FF6F3C", "#2F3545"), ("#2F6FE0", "#FFFFFF"), ("#F7D23E", "#1E1E24"), ("#23C4D9", "#FFFFFF"), ("#E0E4EA", "#F0392F"),
    ("#E8242B", "#FFD45A"), ("#FFB21E", "#1E1E24"), ("#2ED16E", "#1E1E24"), ("#4B3BD6", "#5EC8FF"), ("#111827", "#FF8A3D"),
    ("#FF3DA8", "#FFE27A"), ("#00C2FF", "#FFFFFF"), ("#7CFF6B", "#1E1E24"), ("#B94CFF", "#5EF0FF"), ("#FFD700", "#FF3DA8"),
]

# Side silhouettes, facing right on a 240 x 150 canvas, wheels standing on y = 122 + r.
SIDE = {
    # Hatchbacks: short and tall, a near-upright tail, small wheels.
    0: dict(body="M40 122 L36 70 Q36 52 56 50 L130 48 Q146 48 156 62 L172 86 L198 92 Q208 96 206 114 Q206 122 196 122 Z",
            window="M48 86 L46 64 Q48 58 58 58 L100 57 L100 86 Z M108 57 L128 56 Q140 57 148 68 L160 86 L108 86 Z",
            wheels=(74, 174), r=17, light=(200, 100), tail=(40, 92)),
    # Saloons: three boxes, a boot behind the cabin.
    1: dict(body="M18 118 Q16 96 28 94 L62 92 L82 62 Q90 54 104 54 L150 54 Q162 54 172 64 L192 88 L216 94 Q228 98 226 114 Q226 122 214 122 L26 122 Q18 122 18 118 Z",
            window="M86 90 L96 64 Q100 60 108 60 L126 60 L126 90 Z M134 60 L150 60 Q158 60 164 68 L180 90 L134 90 Z",
            wheels=(62, 184), r=19, light=(218, 102), tail=(20, 100)),
    # Coupes: a long fastback.
    2: dict(body="M14 114 Q12 102 26 100 L70 94 Q100 64 132 60 L160 62 Q186 70 206 92 L224 98 Q232 104 230 114 Q230 122 218 122 L24 122 Q14 122 14 114 Z",
            window="M84 93 Q106 70 132 67 L156 68 Q176 74 192 92 Z",
            wheels=(58, 188), r=20, light=(222, 104), tail=(18, 106)),
    # Supercars: a low wedge with a wing.
    3: dict(body="M10 114 Q8 104 20 102 L64 100 Q100 74 134 72 L158 72 Q186 78 210 96 L232 104 Q238 110 234 117 Q232 122 222 122 L20 122 Q10 122 10 114 Z",
            window="M88 99 Q110 80 134 78 L154 78 Q176 84 192 98 Z",
            wheels=(56, 190), r=21, light=(226, 108), tail=(14, 108)),
    # Hypercars: flat as a blade, a bubble canopy, fins and light.
    4: dict(body="M8 114 Q6 108 16 106 L60 104 Q96 82 128 80 L150 80 Q184 84 214 100 L236 108 Q240 114 236 118 Q234 122 224 122 L18 122 Q8 122 8 114 Z",
            window="M90 103 Q112 86 132 85 L150 85 Q172 88 190 101 Z",
            wheels=(54, 192), r=22, light=(228, 112), tail=(12, 110)),
}

# Top views, facing right on a 150 x 80 canvas: half-widths and nose/tail lengths per band.
TOP = {0: (27, 12, 12), 1: (26, 16, 10), 2: (25, 20, 8), 3: (26, 24, 8), 4: (27, 28, 6)}


def side(level):
    band, step = divmod(level - 1, 5)
    colour, accent = PAINT[level - 1]
    shape = SIDE[band]
    dark = shade(colour, -0.5)
    s = Svg(240, 150)
    s.linear("paint", [(0, shade(colour, 0.45)), (0.5, colour), (1, shade(colour, -0.22))], vertical=True)
    s.linear("glass", [(0, "#DDF4FF"), (1, "#5B7FA3")] if band < 4 else [(0, shade(accent, 0.6)), (1, shade(accent, -0.55))])
    s.radial("glow", [(0, accent, 0.75), (0.6, accent, 0.3), (1, accent, 0)])
    r = shape["r"]
    ground = 122 + r
    if band == 4:
        s.ellipse(120, 108, 122, 40, "url(#glow)")
    s.ellipse(122, ground, 104, 7, "#1B2433", 0.22)
    tx, ty = shape["tail"]
    if band == 3:
        # The wing on two struts.
        s.rect(tx + 14, ty - 30, 5, 28, dark)
        s.rect(tx + 30, ty - 30, 5, 28, dark)
        s.path(f"M{tx - 6} {ty - 30} L{tx + 46} {ty - 34} L{tx + 48} {ty - 26} L{tx - 4} {ty - 22} Z", dark,
               stroke=accent if step >= 2 else dark, width=2)
    if band == 4:
        s.path(f"M{tx + 4} {ty - 4} L{tx - 4} {ty - 28} L{tx + 18} {ty - 24} L{tx + 28} {ty - 4} Z", accent, 0.9)
    if band == 0 and step >= 3:
        # A roof box on the hatchback.
        s.rect(64, 40, 70, 10, dark, rx=4)
    s.path(shape["body"], "url(#paint)", stroke=dark, width=2.5)
    s.path(shape["window"], "url(#glass)", stroke=dark, width=2)
    lx, ly = shape["light"]
    # A sheen along the shoulder.
    s.path(f"M{tx + 20} {ly - 8} L{lx - 20} {ly - 11}", "none", 0.5, "#FFFFFF", 3)
    if step >= 2 or band >= 2:
        s.rect(tx + 14, ly + 5, lx - tx - 30, 5 if band < 3 else 7, accent, rx=2)
    if band >= 1 and step >= 1:
        s.rect(tx + 24, 113, lx - tx - 50, 3, dark)
    if band >= 3:
        wx = shape["wheels"][1]
        s.path(f"M{wx - 54} 106 L{wx - 30} 100 L{wx - 30} 114 Z", "#1E1E24")
    if band in (1, 2) and step >= 3:
        s.path(f"M{tx + 2} {ty - 6} L{tx} {ty - 16} L{tx + 26} {ty - 16} L{tx + 24} {ty - 6} Z", dark)
    s.ellipse(lx, ly, 8 if band < 3 else 11, 4, "#FFF6C2", stroke="#E3A81C", width=1.5)
    if step >= 1 or band >= 2:
        s.ellipse(lx + 8, ly, 16, 6, "#FFF6C2", 0.45)
    s.rect(tx - 2, ty - 4, 10 if band < 3 else 14, 7, "#F0392F", rx=3)
    for x in shape["wheels"]:
        s.circle(x, 122, r + 3, dark)
        s.circle(x, 122, r, "#23262E")
        rim = accent if band == 4 else ("#FFD45A" if step >= 4 or band == 3 else "#D7DCE4")
        s.circle(x, 122, r * 0.6, rim, stroke="#8A93A6", width=1.5)
        spokes = 5 if band < 3 else 6
        for k in range(spokes):
            a = 2 * math.pi * k / spokes
            s.line(x, 122, x + r * 0.52 * math.cos(a), 122 + r * 0.52 * math.sin(a), "#5A6272", 2)
        s.circle(x, 122, r * 0.18, "#5A6272")
    if band == 4:
        s.line(40, 121, 200, 121, accent, 3, 0.95)
        s.line(150, 96, 206, 104, "#FFFFFF", 2, 0.8)
        for k in range(step + 1):
            s.rect(60 + k * 8, 109, 5, 3, accent)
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
