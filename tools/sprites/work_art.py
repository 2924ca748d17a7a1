#!/usr/bin/env python3
"""Writes the work shifts' icons (128 square) and banners (620 x 290) under assets/Sprites/Work.

Run from the repository root: python3 tools/sprites/work_art.py
SDL2_image draws shapes, paths and gradients only, so every picture is plain shapes.
"""
import os

OUT = os.path.join(os.path.dirname(__file__), '..', '..', 'assets', 'Sprites', 'Work')


def car(body, x=0, y=0, s=1.0, roof=None, extra=''):
    """A chubby side-view car in a 128 box, moved to (x, y) and scaled by s."""
    roof = roof or body
    return f'''<g transform="translate({x} {y}) scale({s})">
  <ellipse cx="64" cy="108" rx="52" ry="6" fill="#1B2433" fill-opacity="0.18"/>
  <path d="M14 86 Q12 66 30 62 L40 60 Q48 40 66 38 L86 38 Q100 40 106 60 L112 62 Q122 66 120 86 Z" fill="{body}"/>
  <path d="M46 60 Q52 46 66 45 L84 45 Q94 46 98 60 Z" fill="#CFF0FF" stroke="{roof}" stroke-width="3"/>
  <rect x="70" y="45" width="4" height="15" fill="{roof}"/>
  <path d="M20 70 Q40 66 62 68" stroke="#FFFFFF" stroke-opacity="0.45" stroke-width="5" fill="none" stroke-linecap="round"/>
  <circle cx="40" cy="88" r="14" fill="#2F3545"/><circle cx="40" cy="88" r="6" fill="#D9D9E3"/>
  <circle cx="96" cy="88" r="14" fill="#2F3545"/><circle cx="96" cy="88" r="6" fill="#D9D9E3"/>
  <circle cx="116" cy="72" r="4" fill="#FFE27A"/>
  {extra}
</g>'''


def wash():
    bubbles = ''.join(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#FFFFFF" fill-opacity="0.85" stroke="#7FD3FF" stroke-width="2"/>'
                      for cx, cy, r in [(30, 30, 10), (52, 18, 7), (96, 22, 12), (112, 44, 7), (74, 12, 6)])
    drops = ''.join(f'<path d="M{x} {y} q5 8 0 12 q-5 -4 0 -12 Z" fill="#3DB4F2"/>' for x, y in [(20, 50), (60, 26), (108, 30)])
    return car('#3DB4F2', roof='#2389C7') + bubbles + drops


def pizza():
    return '''<ellipse cx="64" cy="112" rx="44" ry="6" fill="#1B2433" fill-opacity="0.18"/>
<path d="M64 104 L18 30 Q64 4 110 30 Z" fill="#F0A81C"/>
<path d="M64 96 L26 34 Q64 14 102 34 Z" fill="#FFD45A"/>
<path d="M18 30 Q64 4 110 30 L104 40 Q64 16 24 40 Z" fill="#C9772A"/>
<circle cx="58" cy="42" r="9" fill="#F0392F"/><circle cx="80" cy="50" r="8" fill="#F0392F"/>
<circle cx="64" cy="70" r="8" fill="#F0392F"/><circle cx="46" cy="56" r="4" fill="#4CC46A"/>
<circle cx="74" cy="34" r="4" fill="#4CC46A"/><circle cx="70" cy="86" r="3" fill="#4CC46A"/>'''


def taxi():
    sign = '<rect x="54" y="26" width="30" height="14" rx="4" fill="#2F3545"/><rect x="58" y="29" width="22" height="8" rx="2" fill="#FFE27A"/>'
    checks = ''.join(f'<rect x="{16 + i * 12}" y="74" width="6" height="6" fill="#2F3545"/>' for i in range(9))
    return car('#FFC93C', roof='#F0A81C', extra=sign + checks)


def tow():
    return '''<ellipse cx="64" cy="108" rx="54" ry="6" fill="#1B2433" fill-opacity="0.18"/>
<rect x="10" y="58" width="70" height="30" rx="8" fill="#FF8A3D"/>
<path d="M80 88 L80 44 Q80 36 88 36 L104 36 Q114 38 118 56 L120 88 Z" fill="#FF8A3D"/>
<path d="M88 44 L104 44 Q110 46 112 58 L88 58 Z" fill="#CFF0FF"/>
<rect x="92" y="26" width="10" height="10" rx="3" fill="#F0392F"/>
<path d="M24 58 L50 24" stroke="#8A93A6" stroke-width="8" stroke-linecap="round"/>
<path d="M50 24 L50 44 q0 8 -8 8" stroke="#2F3545" stroke-width="5" fill="none" stroke-linecap="round"/>
<circle cx="32" cy="90" r="13" fill="#2F3545"/><circle cx="32" cy="90" r="5" fill="#D9D9E3"/>
<circle cx="98" cy="90" r="13" fill="#2F3545"/><circle cx="98" cy="90" r="5" fill="#D9D9E3"/>
<rect x="14" y="64" width="60" height="6" rx="3" fill="#FFFFFF" fill-opacity="0.4"/>'''


def mechanic():
    teeth = ''.join(f'<rect x="60" y="14" width="16" height="18" rx="3" fill="#8A93A6" transform="rotate({a} 68 58)"/>'
                    for a in range(0, 360, 45))
    return f'''<ellipse cx="64" cy="114" rx="44" ry="6" fill="#1B2433" fill-opacity="0.18"/>
{teeth}<circle cx="68" cy="58" r="34" fill="#A7AFC0"/><circle cx="68" cy="58" r="14" fill="#E8F6FF"/>
<g transform="rotate(-40 52 80)">
  <rect x="44" y="54" width="16" height="62" rx="7" fill="#FF8A3D"/>
  <path d="M34 60 Q34 40 52 36 L52 50 L60 50 L60 36 Q78 40 78 60 Q70 70 52 68 Q38 68 34 60 Z" fill="#D9D9E3" stroke="#8A93A6" stroke-width="3"/>
</g>'''


def team():
    squares = ''.join(f'<rect x="{36 + (i % 4) * 14}" y="{18 + (i // 4) * 12}" width="14" height="12" fill="{"#2F3545" if (i + i // 4) % 2 == 0 else "#FFFFFF"}"/>'
                      for i in range(16))
    return f'''<ellipse cx="64" cy="114" rx="44" ry="6" fill="#1B2433" fill-opacity="0.18"/>
<rect x="30" y="12" width="6" height="100" rx="3" fill="#8A93A6"/>
<path d="M36 18 L92 18 L92 66 L36 66 Z" fill="#FFFFFF" stroke="#2F3545" stroke-width="2"/>
{squares}
<path d="M72 70 L112 70 L108 90 Q104 100 92 100 Q80 100 76 90 Z" fill="#FFD45A" stroke="#F0A81C" stroke-width="3"/>
<rect x="86" y="100" width="12" height="8" fill="#F0A81C"/><rect x="78" y="106" width="28" height="7" rx="3" fill="#D9692A"/>
<path d="M82 76 Q84 88 92 92" stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="4" fill="none" stroke-linecap="round"/>'''


SHIFTS = [  # drawing, banner sky top, sky bottom, ground
    (wash, '#7FD3FF', '#D8F4FF', '#9BE08A'),
    (pizza, '#FFB07A', '#FFE8C9', '#C9A27A'),
    (taxi, '#3A4A7A', '#8FA3D9', '#5A6478'),
    (tow, '#8FD6FF', '#E6F7FF', '#A9B3C2'),
    (mechanic, '#5EC8FF', '#C4EEFF', '#7D8799'),
    (team, '#FF8A3D', '#FFE27A', '#4A5368'),
]


def icon_svg(draw):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">\n{draw()}\n</svg>\n'


def banner_svg(index, draw, top, bottom, ground):
    stars = ''
    if index == 2:  # the taxi works at night
        stars = ''.join(f'<circle cx="{x}" cy="{y}" r="2.5" fill="#FFF6C2"/>' for x, y in [(40, 40), (120, 70), (210, 30), (300, 60), (90, 110), (250, 100)])
        stars += '<circle cx="170" cy="56" r="22" fill="#FFF6C2"/><circle cx="180" cy="50" r="20" fill="#3A4A7A"/>'
    clouds = '' if index == 2 else ''.join(
        f'<g fill="#FFFFFF" fill-opacity="0.85"><ellipse cx="{x}" cy="{y}" rx="46" ry="18"/><ellipse cx="{x + 26}" cy="{y - 12}" rx="28" ry="20"/></g>'
        for x, y in [(70, 60), (250, 90)])
    lamps = ''.join(f'<rect x="{x}" y="120" width="6" height="90" fill="#2F3545" fill-opacity="0.35"/><circle cx="{x + 3}" cy="118" r="9" fill="#FFE27A" fill-opacity="0.8"/>'
                    for x in (30, 200))
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="620" height="290" viewBox="0 0 620 290">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>
    </linearGradient>
  </defs>
  <rect x="0" y="0" width="620" height="290" rx="30" fill="url(#sky)"/>
  {stars}{clouds}
  <path d="M0 210 Q160 190 320 204 T620 200 L620 260 Q620 290 590 290 L30 290 Q0 290 0 260 Z" fill="{ground}"/>
  <rect x="0" y="232" width="620" height="10" fill="#FFFFFF" fill-opacity="0.35"/>
  {lamps}
  <circle cx="450" cy="150" r="120" fill="#FFFFFF" fill-opacity="0.22"/>
  <g transform="translate(346 34) scale(1.75)">{draw()}</g>
</svg>
'''


def main():
    os.makedirs(OUT, exist_ok=True)
    for i, (draw, top, bottom, ground) in enumerate(SHIFTS, start=1):
        with open(os.path.join(OUT, f'icon_{i}.svg'), 'w') as f:
            f.write(icon_svg(draw))
        with open(os.path.join(OUT, f'banner_{i}.svg'), 'w') as f:
            f.write(banner_svg(i - 1, draw, top, bottom, ground))
    with open(os.path.join(OUT, 'clock.svg'), 'w') as f:
        f.write('''<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">
  <circle cx="48" cy="50" r="40" fill="#2389C7"/><circle cx="48" cy="46" r="40" fill="#3DB4F2"/>
  <circle cx="48" cy="46" r="30" fill="#FFFFFF"/>
  <path d="M48 26 L48 46 L62 54" stroke="#2F3545" stroke-width="7" fill="none" stroke-linecap="round" stroke-linejoin="round"/>
</svg>
''')


if __name__ == '__main__':
    main()
