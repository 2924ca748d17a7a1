"""Small SVG line charts, written by hand so that the tool needs nothing beyond Python."""

import math
from html import escape

COLOURS = ["#2389C7", "#E4572E", "#29A36A", "#8E5EC9", "#E0A100", "#555B6E"]
W, H = 760, 420
LEFT, RIGHT, TOP, BOTTOM = 70, 170, 40, 50


class Axis:
    def __init__(self, lo, hi, log=False, pixels=(0, 1)):
        self.lo, self.hi, self.log = lo, hi, log
        self.p0, self.p1 = pixels

    def __call__(self, v):
        if self.log:
            v, lo, hi = math.log10(max(v, self.lo)), math.log10(self.lo), math.log10(self.hi)
        else:
            lo, hi = self.lo, self.hi
        f = (v - lo) / (hi - lo) if hi > lo else 0
        return self.p0 + (self.p1 - self.p0) * min(max(f, 0), 1)

    def ticks(self):
        if self.log:
            out, e = [], math.floor(math.log10(self.lo))
            while 10 ** e <= self.hi * 1.0001:
                for m in (1, 2, 5):
                    v = m * 10 ** e
                    if self.lo <= v <= self.hi:
                        out.append(v)
                e += 1
            return out
        span = self.hi - self.lo
        step = 10 ** math.floor(math.log10(span / 5)) if span > 0 else 1
        for m in (1, 2, 5, 10):
            if span / (step * m) <= 8:
                step *= m
                break
        v = math.ceil(self.lo / step) * step
        out = []
        while v <= self.hi + 1e-9:
            out.append(v)
            v += step
        return out


def number(v):
    for unit, size in (("T", 1e12), ("B", 1e9), ("M", 1e6), ("K", 1e3)):
        if abs(v) >= size:
            return f"{v / size:g}{unit}"
    return f"{v:g}"


def line_chart(title, x_label, y_label, series, x_range, y_range, x_log=False, y_log=False, band=None,
               x_format=number, y_format=number, bands=None, band_label=None):
    """series: [(name, [(x, y), ...])]; band: [(x, y), ...] polygon drawn behind; bands: {series
    index: polygon}, each drawn in its series' colour."""
    x = Axis(*x_range, log=x_log, pixels=(LEFT, W - RIGHT))
    y = Axis(*y_range, log=y_log, pixels=(H - BOTTOM, TOP))
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}" '
           f'font-family="DejaVu Sans, sans-serif" font-size="12">',
           f'<rect width="{W}" height="{H}" fill="#FFFFFF"/>',
           f'<text x="{W / 2}" y="22" text-anchor="middle" font-size="15" font-weight="bold">{escape(title)}</text>']
    if band:
        pts = " ".join(f"{x(a):.1f},{y(b):.1f}" for a, b in band)
        out.append(f'<polygon points="{pts}" fill="#29A36A" fill-opacity="0.15" stroke="#29A36A" '
                   f'stroke-opacity="0.5" stroke-dasharray="4 3"/>')
    for i, polygon in (bands or {}).items():
        colour = COLOURS[i % len(COLOURS)]
        pts = " ".join(f"{x(a):.1f},{y(b):.1f}" for a, b in polygon)
        out.append(f'<polygon points="{pts}" fill="{colour}" fill-opacity="0.12" stroke="{colour}" '
                   f'stroke-opacity="0.6" stroke-dasharray="4 3"/>')
    for v in x.ticks():
        px = x(v)
        out.append(f'<line x1="{px:.1f}" y1="{TOP}" x2="{px:.1f}" y2="{H - BOTTOM}" stroke="#E3E6EC"/>')
        out.append(f'<text x="{px:.1f}" y="{H - BOTTOM + 16}" text-anchor="middle">{escape(x_format(v))}</text>')
    for v in y.ticks():
        py = y(v)
        out.append(f'<line x1="{LEFT}" y1="{py:.1f}" x2="{W - RIGHT}" y2="{py:.1f}" stroke="#E3E6EC"/>')
        out.append(f'<text x="{LEFT - 6}" y="{py + 4:.1f}" text-anchor="end">{escape(y_format(v))}</text>')
    out.append(f'<rect x="{LEFT}" y="{TOP}" width="{W - LEFT - RIGHT}" height="{H - TOP - BOTTOM}" '
               f'fill="none" stroke="#2F3545"/>')
    out.append(f'<text x="{(LEFT + W - RIGHT) / 2}" y="{H - 12}" text-anchor="middle">{escape(x_label)}</text>')
    out.append(f'<text x="16" y="{(TOP + H - BOTTOM) / 2}" text-anchor="middle" '
               f'transform="rotate(-90 16 {(TOP + H - BOTTOM) / 2})">{escape(y_label)}</text>')
    for i, (name, points) in enumerate(series):
        colour = COLOURS[i % len(COLOURS)]
        pts = [(a, b) for a, b in points if (not x_log or a > 0) and (not y_log or b > 0)]
        if pts:
            path = " ".join(f"{x(a):.1f},{y(b):.1f}" for a, b in pts)
            out.append(f'<polyline points="{path}" fill="none" stroke="{colour}" stroke-width="2"/>')
        ly = TOP + 10 + i * 20
        out.append(f'<line x1="{W - RIGHT + 12}" y1="{ly}" x2="{W - RIGHT + 36}" y2="{ly}" stroke="{colour}" '
                   f'stroke-width="3"/>')
        out.append(f'<text x="{W - RIGHT + 42}" y="{ly + 4}">{escape(name)}</text>')
    if band or bands:
        ly = TOP + 10 + len(series) * 20
        out.append(f'<rect x="{W - RIGHT + 12}" y="{ly - 6}" width="24" height="12" fill="#29A36A" '
                   f'fill-opacity="0.25"/>')
        out.append(f'<text x="{W - RIGHT + 42}" y="{ly + 4}">{band_label or ("intended bands" if bands else "intended band")}</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def band_polygon(bands, scale=1.0):
    """The area between the earliest and the latest time each level may come, as a polygon in
    (time, level) space. `bands`: {level: (earliest, latest)}."""
    levels = sorted(bands)
    lower = [(bands[lv][0] * scale, lv) for lv in levels]
    upper = [(bands[lv][1] * scale, lv) for lv in reversed(levels)]
    return lower + upper
