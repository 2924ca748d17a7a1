#!/usr/bin/env python3
"""Writes the assistants' art under assets/Sprites/Assistant: a head (128 square) and a full
picture (300 x 440) for each assistant, a full picture for each skin, the six skill icons and
the heart of the flower particles.

Run from the repository root: python3 tools/sprites/assistant_art.py
SDL2_image draws shapes, paths and gradients only, so every picture is plain shapes.
"""
import os

OUT = os.path.join(os.path.dirname(__file__), '..', '..', 'assets', 'Sprites', 'Assistant')

# id: name, skin tone, hair colour, hair style, eye colour, default outfit
PEOPLE = {
    1: ('#FFDCC2', '#B5532A', 'long', '#5A3A22', ('overalls', '#FF8A3D', '#FFFFFF', None)),
    2: ('#E9B48F', '#2F2A33', 'bob', '#2F2A33', ('jacket', '#3DB4F2', '#FFFFFF', None)),
    3: ('#FFE3CC', '#F2C14E', 'ponytail', '#2E6FB0', ('jacket', '#F0392F', '#2F3545', None)),
    4: ('#A8704A', '#3B2416', 'curly', '#3B2416', ('dress', '#2BB5A0', '#FFFFFF', None)),
    5: ('#FFD9C4', '#E0522C', 'buns', '#3F7D3A', ('hoodie', '#FF7BAC', '#FFFFFF', None)),
    6: ('#F5D0B5', '#B9B4D9', 'short', '#4B4F8A', ('suit', '#5E6B8A', '#FFFFFF', None)),
}

SKINS = {
    '1_summer': (1, ('dress', '#FFD45A', '#FFFFFF', 'sunhat')),
    '1_party': (1, ('gown', '#9B5DE5', '#F3D2FF', 'tiara')),
    '2_sporty': (2, ('tracksuit', '#4CC46A', '#FFFFFF', 'headband')),
    '3_winter': (3, ('coat', '#F4F6FA', '#3DB4F2', 'beanie')),
    '3_racer': (3, ('racesuit', '#2F3545', '#FFD45A', 'cap')),
    '4_evening': (4, ('gown', '#B8233A', '#FFD45A', 'necklace')),
    '5_beach': (5, ('shirt', '#33C9D6', '#FFE27A', 'sunglasses')),
    '5_gala': (5, ('gown', '#F0A81C', '#FFF1B8', 'earrings')),
    '6_pilot': (6, ('bomber', '#8A5A3B', '#F1E2C6', 'aviator')),
}


def hair_back(style, color):
    return {
        'long': f'<path d="M72 96 Q70 40 150 34 Q230 40 228 96 L236 230 Q190 246 150 240 Q110 246 64 230 Z" fill="{color}"/>',
        'bob': f'<path d="M76 120 Q70 40 150 36 Q230 40 224 120 L226 176 Q150 196 74 176 Z" fill="{color}"/>',
        'ponytail': f'<path d="M206 96 Q256 110 248 196 Q244 232 222 246 Q232 190 212 150 Z" fill="{color}"/><path d="M84 110 Q80 44 150 38 Q220 44 216 110 Z" fill="{color}"/>',
        'curly': ''.join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{color}"/>' for x, y, r in
                         [(150, 60, 62), (92, 96, 40), (208, 96, 40), (84, 146, 34), (216, 146, 34), (96, 190, 28), (204, 190, 28)]),
        'buns': f'<circle cx="86" cy="54" r="30" fill="{color}"/><circle cx="214" cy="54" r="30" fill="{color}"/><path d="M82 120 Q78 44 150 38 Q222 44 218 120 Z" fill="{color}"/>',
        'short': f'<path d="M84 118 Q78 42 150 38 Q222 42 216 118 Q206 92 196 88 L104 88 Q94 92 84 118 Z" fill="{color}"/>',
    }[style]


def hair_front(style, color):
    return {
        'long': f'<path d="M84 104 Q92 52 150 50 Q206 52 216 104 Q190 72 150 84 Q118 72 84 104 Z" fill="{color}"/>',
        'bob': f'<path d="M80 124 Q84 54 150 50 Q216 54 220 124 Q208 84 170 76 Q160 92 120 90 Q96 96 80 124 Z" fill="{color}"/>',
        'ponytail': f'<path d="M86 108 Q96 50 150 48 Q204 50 214 108 Q196 78 150 80 Q104 78 86 108 Z" fill="{color}"/>',
        'curly': ''.join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{color}"/>' for x, y, r in [(112, 74, 22), (150, 66, 24), (188, 74, 22)]),
        'buns': f'<path d="M86 110 Q98 54 150 52 Q202 54 214 110 Q180 80 150 86 Q120 80 86 110 Z" fill="{color}"/>',
        'short': f'<path d="M84 112 Q90 52 150 50 Q212 52 216 112 Q200 78 150 78 Q130 98 96 96 Q88 100 84 112 Z" fill="{color}"/>',
    }[style]


def face(skin, eyes):
    return f'''<rect x="134" y="176" width="32" height="30" rx="12" fill="{skin}"/>
<ellipse cx="150" cy="124" rx="66" ry="70" fill="{skin}"/>
<ellipse cx="84" cy="130" rx="10" ry="14" fill="{skin}"/><ellipse cx="216" cy="130" rx="10" ry="14" fill="{skin}"/>
<ellipse cx="124" cy="130" rx="10" ry="13" fill="{eyes}"/><ellipse cx="176" cy="130" rx="10" ry="13" fill="{eyes}"/>
<circle cx="127" cy="125" r="4" fill="#FFFFFF"/><circle cx="179" cy="125" r="4" fill="#FFFFFF"/>
<path d="M110 110 Q124 102 136 108" stroke="#2F2A33" stroke-opacity="0.55" stroke-width="4" fill="none" stroke-linecap="round"/>
<path d="M164 108 Q176 102 190 110" stroke="#2F2A33" stroke-opacity="0.55" stroke-width="4" fill="none" stroke-linecap="round"/>
<ellipse cx="108" cy="154" rx="13" ry="8" fill="#FF7B8A" fill-opacity="0.45"/><ellipse cx="192" cy="154" rx="13" ry="8" fill="#FF7B8A" fill-opacity="0.45"/>
<path d="M132 160 Q150 178 168 160" stroke="#B23A48" stroke-width="5" fill="#FFFFFF" stroke-linecap="round" stroke-linejoin="round"/>'''


def outfit(kind, main, accent, skin):
    arms = f'<rect x="48" y="220" width="40" height="150" rx="20" fill="{main}"/><rect x="212" y="220" width="40" height="150" rx="20" fill="{main}"/>' \
           f'<circle cx="68" cy="372" r="18" fill="{skin}"/><circle cx="232" cy="372" r="18" fill="{skin}"/>'
    bare_arms = f'<rect x="52" y="222" width="34" height="146" rx="17" fill="{skin}"/><rect x="214" y="222" width="34" height="146" rx="17" fill="{skin}"/>'
    torso = f'<path d="M70 250 Q74 206 150 200 Q226 206 230 250 L238 440 L62 440 Z" fill="{main}"/>'
    shine = '<path d="M92 236 Q110 216 140 212" stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="8" fill="none" stroke-linecap="round"/>'
    if kind == 'overalls':
        return arms.replace(main, '#FFFFFF', 2) + f'<path d="M70 250 Q74 206 150 200 Q226 206 230 250 L238 440 L62 440 Z" fill="#FFFFFF"/>' \
            f'<path d="M96 270 L204 270 L214 440 L86 440 Z" fill="{main}"/><rect x="100" y="206" width="16" height="70" fill="{main}"/><rect x="184" y="206" width="16" height="70" fill="{main}"/>' \
            f'<rect x="126" y="300" width="48" height="36" rx="6" fill="#D9692A"/><circle cx="108" cy="276" r="6" fill="#FFD45A"/><circle cx="192" cy="276" r="6" fill="#FFD45A"/>'
    if kind == 'jacket':
        return arms + torso + f'<path d="M150 204 L128 440 L172 440 Z" fill="{accent}"/><path d="M118 206 L150 250 L182 206" stroke="{accent}" stroke-width="8" fill="none"/>' \
            f'<rect x="66" y="300" width="22" height="10" fill="{accent}"/><rect x="212" y="300" width="22" height="10" fill="{accent}"/>' + shine
    if kind == 'dress':
        return bare_arms + f'<circle cx="69" cy="372" r="17" fill="{skin}"/><circle cx="231" cy="372" r="17" fill="{skin}"/>' \
            f'<path d="M86 220 Q150 196 214 220 L250 440 L50 440 Z" fill="{main}"/><path d="M92 300 Q150 316 208 300" stroke="{accent}" stroke-width="10" fill="none"/>' \
            + ''.join(f'<circle cx="{x}" cy="{y}" r="7" fill="{accent}" fill-opacity="0.8"/>' for x, y in [(110, 350), (150, 380), (190, 350), (130, 420), (176, 416)]) + shine
    if kind == 'gown':
        return bare_arms + f'<circle cx="69" cy="372" r="17" fill="{skin}"/><circle cx="231" cy="372" r="17" fill="{skin}"/>' \
            f'<path d="M100 214 Q150 236 200 214 L214 300 Q262 380 270 440 L30 440 Q38 380 86 300 Z" fill="{main}"/>' \
            f'<path d="M92 296 Q150 318 208 296" stroke="{accent}" stroke-width="8" fill="none"/>' \
            f'<path d="M120 330 Q110 390 96 440 M180 330 Q190 390 204 440" stroke="#FFFFFF" stroke-opacity="0.25" stroke-width="8" fill="none"/>'
    if kind == 'hoodie':
        return arms + torso + f'<path d="M100 206 Q150 250 200 206 Q190 190 150 194 Q110 190 100 206 Z" fill="{accent}" fill-opacity="0.6"/>' \
            f'<rect x="110" y="330" width="80" height="44" rx="14" fill="{accent}" fill-opacity="0.35"/><path d="M136 222 L132 270 M164 222 L168 270" stroke="{accent}" stroke-width="5"/>' + shine
    if kind == 'suit':
        return arms + torso + f'<path d="M126 204 L150 300 L174 204 Z" fill="{accent}"/><path d="M150 214 L142 236 L150 290 L158 236 Z" fill="#F0392F"/>' \
            f'<path d="M112 204 L150 320 M188 204 L150 320" stroke="#2F3545" stroke-opacity="0.35" stroke-width="5"/>' + shine
    if kind == 'tracksuit':
        return arms + torso + f'<path d="M150 204 L150 440" stroke="{accent}" stroke-width="6"/><rect x="48" y="240" width="10" height="120" fill="{accent}"/><rect x="242" y="240" width="10" height="120" fill="{accent}"/>' \
            f'<path d="M70 300 L230 300" stroke="{accent}" stroke-width="8" stroke-opacity="0.8"/>' + shine
    if kind == 'coat':
        return arms + torso + f'<path d="M112 202 Q150 236 188 202 L196 224 Q150 258 104 224 Z" fill="{accent}"/>' \
            + ''.join(f'<circle cx="150" cy="{y}" r="7" fill="{accent}"/>' for y in (290, 336, 382)) \
            + f'<rect x="60" y="420" width="180" height="20" fill="{accent}" fill-opacity="0.4"/>'
    if kind == 'racesuit':
        return arms + torso + f'<path d="M70 300 L230 260 L230 290 L70 330 Z" fill="{accent}"/><path d="M150 204 L150 440" stroke="{accent}" stroke-width="5"/>' \
            f'<circle cx="188" cy="340" r="20" fill="#FFFFFF"/><path d="M180 330 L196 350 M196 330 L180 350" stroke="#F0392F" stroke-width="5"/>' + shine
    if kind == 'shirt':
        return bare_arms + f'<circle cx="69" cy="372" r="17" fill="{skin}"/><circle cx="231" cy="372" r="17" fill="{skin}"/>' + torso \
            + ''.join(f'<path d="M{x} {y} q10 -14 20 0 q-10 14 -20 0 Z" fill="{accent}"/>' for x, y in [(90, 260), (170, 280), (120, 340), (186, 380), (96, 410)]) \
            + f'<path d="M124 204 L150 240 L176 204" stroke="#FFFFFF" stroke-width="8" fill="none"/>'
    if kind == 'bomber':
        return arms + torso + f'<path d="M104 206 Q150 236 196 206 L200 226 Q150 262 100 226 Z" fill="{accent}"/><path d="M150 232 L150 440" stroke="#5A3A22" stroke-width="5"/>' \
            f'<rect x="62" y="420" width="176" height="20" fill="#5A3A22" fill-opacity="0.5"/><rect x="170" y="290" width="36" height="24" rx="4" fill="#5A3A22" fill-opacity="0.6"/>' + shine
    raise ValueError(kind)


def accessory(kind, accent):
    if kind is None:
        return ''
    return {
        'sunhat': f'<ellipse cx="150" cy="62" rx="112" ry="26" fill="#F3D9A4"/><path d="M96 62 Q100 6 150 4 Q200 6 204 62 Z" fill="#F3D9A4"/><rect x="98" y="44" width="104" height="14" fill="#FF7BAC"/>',
        'tiara': '<path d="M104 62 L118 30 L134 52 L150 18 L166 52 L182 30 L196 62 Z" fill="#FFD45A" stroke="#F0A81C" stroke-width="3"/><circle cx="150" cy="34" r="6" fill="#FF7BAC"/>',
        'headband': f'<path d="M84 88 Q150 54 216 88 L212 102 Q150 70 88 102 Z" fill="{accent}"/>',
        'beanie': f'<path d="M84 92 Q86 20 150 18 Q214 20 216 92 Z" fill="#3DB4F2"/><rect x="80" y="80" width="140" height="22" rx="10" fill="#F4F6FA"/><circle cx="150" cy="16" r="16" fill="#F4F6FA"/>'
                  f'<path d="M104 196 Q150 222 196 196 L200 218 Q150 246 100 218 Z" fill="#F0392F"/>',
        'cap': f'<path d="M86 90 Q88 30 150 28 Q212 30 214 90 Z" fill="{accent}"/><path d="M150 86 L232 86 Q238 98 226 100 L150 100 Z" fill="#2F3545"/>',
        'necklace': '<path d="M122 210 Q150 236 178 210" stroke="#FFD45A" stroke-width="5" fill="none"/><circle cx="150" cy="232" r="8" fill="#FFFFFF" stroke="#FFD45A" stroke-width="3"/>',
        'sunglasses': '<rect x="104" y="116" width="40" height="26" rx="10" fill="#2F3545"/><rect x="156" y="116" width="40" height="26" rx="10" fill="#2F3545"/><rect x="140" y="122" width="20" height="6" fill="#2F3545"/>'
                      '<path d="M112 122 L124 122" stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="4" stroke-linecap="round"/>',
        'earrings': '<circle cx="84" cy="150" r="8" fill="#FFD45A"/><circle cx="216" cy="150" r="8" fill="#FFD45A"/><circle cx="84" cy="166" r="6" fill="#FFF1B8"/><circle cx="216" cy="166" r="6" fill="#FFF1B8"/>',
        'aviator': '<path d="M80 112 Q82 30 150 28 Q218 30 220 112 L206 112 Q200 56 150 54 Q100 56 94 112 Z" fill="#6B4228"/>'
                   '<rect x="76" y="104" width="20" height="56" rx="8" fill="#6B4228"/><rect x="204" y="104" width="20" height="56" rx="8" fill="#6B4228"/>'
                   '<circle cx="124" cy="62" r="16" fill="#9FE3FF" stroke="#8A93A6" stroke-width="5"/><circle cx="176" cy="62" r="16" fill="#9FE3FF" stroke="#8A93A6" stroke-width="5"/><rect x="138" y="58" width="24" height="8" fill="#8A93A6"/>',
    }[kind]


def figure(pid, look):
    skin, hair, style, eyes, _ = PEOPLE[pid]
    kind, main, accent, extra = look
    return (hair_back(style, hair) + outfit(kind, main, accent, skin) + face(skin, eyes)
            + hair_front(style, hair) + accessory(extra, accent))


def show_svg(pid, look):
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="300" height="440" viewBox="0 0 300 440">
  <ellipse cx="150" cy="432" rx="110" ry="8" fill="#1B2433" fill-opacity="0.16"/>
  {figure(pid, look)}
</svg>
'''


def head_svg(pid):
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">
  <g transform="translate(4 6) scale(0.4)">{figure(pid, PEOPLE[pid][4])}</g>
</svg>
'''


def skill_svg(index):
    colours = ['#FFB43D', '#3DB4F2', '#F0392F', '#2BB5A0', '#FF7BAC', '#9B5DE5']
    c = colours[index - 1]
    coins = ''.join(f'<ellipse cx="64" cy="{96 - i * 12}" rx="30" ry="10" fill="#F0A81C"/><ellipse cx="64" cy="{92 - i * 12}" rx="30" ry="10" fill="#FFD45A"/>'
                    for i in range(min(index, 5)))
    bolts = ''.join(f'<path d="M{18 + i * 8} {30 + i * 4} l8 -12 l-2 10 l8 0 l-10 14 l2 -10 Z" fill="#FFFFFF"/>' for i in range(1 if index < 6 else 2))
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">
  <rect x="6" y="10" width="116" height="116" rx="30" fill="#1B2433" fill-opacity="0.14"/>
  <rect x="6" y="6" width="116" height="112" rx="30" fill="{c}"/>
  <rect x="14" y="12" width="100" height="40" rx="20" fill="#FFFFFF" fill-opacity="0.25"/>
  {coins}
  {bolts}
  <text/>
</svg>
'''.replace('  <text/>\n', '')


HEART = '''<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">
  <path d="M48 84 Q10 58 10 34 Q10 14 30 14 Q42 14 48 26 Q54 14 66 14 Q86 14 86 34 Q86 58 48 84 Z" fill="#FF5E7E"/>
  <path d="M24 30 Q26 22 34 22" stroke="#FFFFFF" stroke-opacity="0.7" stroke-width="6" fill="none" stroke-linecap="round"/>
</svg>
'''


def main():
    os.makedirs(OUT, exist_ok=True)
    for pid in PEOPLE:
        with open(os.path.join(OUT, f'head_{pid}.svg'), 'w') as f:
            f.write(head_svg(pid))
        with open(os.path.join(OUT, f'show_{pid}.svg'), 'w') as f:
            f.write(show_svg(pid, PEOPLE[pid][4]))
        with open(os.path.join(OUT, f'skill_{pid}.svg'), 'w') as f:
            f.write(skill_svg(pid))
    for key, (pid, look) in SKINS.items():
        with open(os.path.join(OUT, f'show_{key}.svg'), 'w') as f:
            f.write(show_svg(pid, look))
    with open(os.path.join(OUT, 'heart.svg'), 'w') as f:
        f.write(HEART)


if __name__ == '__main__':
    main()
