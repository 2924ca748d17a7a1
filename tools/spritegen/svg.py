"""A tiny SVG writer for the shapes SDL2_image draws: paths, rects, circles, ellipses, lines and
linear or radial gradients (no text, <use> or filters)."""


def _rgb(colour):
    colour = colour.lstrip("#")
    return [int(colour[i:i + 2], 16) for i in (0, 2, 4)]


def shade(colour, amount):
    """Lighter towards white for amount > 0, darker towards black for amount < 0."""
    r, g, b = _rgb(colour)
    if amount >= 0:
        r, g, b = (round(c + (255 - c) * amount) for c in (r, g, b))
    else:
        r, g, b = (round(c * (1 + amount)) for c in (r, g, b))
    return f"#{r:02X}{g:02X}{b:02X}"


def _paint(fill, opacity=None, stroke=None, width=None, extra=""):
    out = f' fill="{fill}"'
    if opacity is not None:
        out += f' fill-opacity="{opacity}"' if stroke is None or fill != "none" else ""
    if stroke is not None:
        out += f' stroke="{stroke}" stroke-width="{width or 1}" stroke-linejoin="round" stroke-linecap="round"'
        if opacity is not None:
            out += f' stroke-opacity="{opacity}"'
    return out + extra


class Svg:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.defs, self.body = [], []

    def linear(self, name, stops, vertical=True):
        x2, y2 = (0, 1) if vertical else (1, 0)
        rows = "".join(f'<stop offset="{s[0]}" stop-color="{s[1]}"' +
                       (f' stop-opacity="{s[2]}"' if len(s) > 2 else "") + "/>" for s in stops)
        self.defs.append(f'<linearGradient id="{name}" x1="0" y1="0" x2="{x2}" y2="{y2}">{rows}</linearGradient>')

    def radial(self, name, stops):
        rows = "".join(f'<stop offset="{s[0]}" stop-color="{s[1]}"' +
                       (f' stop-opacity="{s[2]}"' if len(s) > 2 else "") + "/>" for s in stops)
        self.defs.append(f'<radialGradient id="{name}" cx="0.5" cy="0.5" r="0.5">{rows}</radialGradient>')

    def path(self, d, fill, opacity=None, stroke=None, width=None, extra=""):
        self.body.append(f'<path d="{d}"{_paint(fill, opacity, stroke, width, extra)}/>')

    def rect(self, x, y, w, h, fill, rx=0, opacity=None, stroke=None, width=None, extra=""):
        self.body.append(f'<rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" rx="{rx:g}"'
                         f'{_paint(fill, opacity, stroke, width, extra)}/>')

    def circle(self, cx, cy, r, fill, opacity=None, stroke=None, width=None):
        self.body.append(f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}"{_paint(fill, opacity, stroke, width)}/>')

    def ellipse(self, cx, cy, rx, ry, fill, opacity=None, stroke=None, width=None):
        self.body.append(f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}"{_paint(fill, opacity, stroke, width)}/>')

    def line(self, x1, y1, x2, y2, stroke, width, opacity=None, extra=""):
        op = f' stroke-opacity="{opacity}"' if opacity is not None else ""
        self.body.append(f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{stroke}" '
                         f'stroke-width="{width}" stroke-linecap="round"{op}{extra}/>')

    def text(self):
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        inner = "\n  ".join(self.body)
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
                f'viewBox="0 0 {self.width} {self.height}">\n  {defs}\n  {inner}\n</svg>\n')
