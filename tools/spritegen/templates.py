"""The board's view templates: the board itself (places, track, buttons, effects, tutorial), a car,
a gift box and a running car. Written as JSON into assets/Prefabs/Board."""

import json

import board

INK, WHITE, GOLD, MASK = "#2F3545", "#FFFFFF", "#FFE27A", "#1B2433B8"
COLUMNS, ROWS = (135, 360, 585), (505, 655, 805, 955)
TRACK_POS, TRACK_SIZE = (360, 325), (board.TRACK_W, board.TRACK_H)
BUY_POS, BUY_SIZE = (458, 1140), (400, 116)


def at(x, y, w, h, pivot=(0.5, 0.5)):
    return {"anchors": [0, 0, 0, 0], "pivot": list(pivot), "pos": [x, y], "size": [w, h]}


def centre(x, y, w=0, h=0, **more):
    rect = {"anchors": [0.5, 0.5, 0.5, 0.5], "pos": [x, y], "size": [w, h]}
    rect.update(more)
    return rect


def image(sprite, raycast=False, **more):
    c = {"type": "Image", "sprite": sprite, "raycastTarget": raycast}
    c.update(more)
    return c


def label(text, size, colour=WHITE, align="center"):
    return {"type": "Label", "text": text, "fontSize": size, "color": colour, "align": align, "wrap": False}


def node(name, rect=None, components=None, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    if rect is not None:
        n["rect"] = rect
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


EARN_CLIP = {"Earn": {"duration": 0.9, "tracks": {
    "position": [{"t": 0, "v": [0, -6]}, {"t": 0.9, "v": [0, -46], "ease": "outQuad"}],
    "alpha": [{"t": 0, "v": 0}, {"t": 0.12, "v": 1}, {"t": 0.65, "v": 1}, {"t": 0.9, "v": 0}]}}}
LAP_CLIP = {"Earn": {"duration": 0.5, "tracks": {
    "position": [{"t": 0, "v": [0, 0]}, {"t": 0.5, "v": [0, -34], "ease": "outQuad"}],
    "scale": [{"t": 0, "v": [0.6, 0.6]}, {"t": 0.15, "v": [1.1, 1.1], "ease": "outQuad"}, {"t": 0.3, "v": [1, 1]}]}}}
FINGER_CLIPS = {
    "Click": {"loop": True, "duration": 0.8, "tracks": {"scale": [
        {"t": 0, "v": [1, 1]}, {"t": 0.25, "v": [0.82, 0.82], "ease": "outQuad"}, {"t": 0.5, "v": [1, 1], "ease": "outQuad"},
        {"t": 0.8, "v": [1, 1]}]}},
    "Idle": {"loop": True, "duration": 1.2, "tracks": {"scale": [
        {"t": 0, "v": [1, 1]}, {"t": 0.6, "v": [1.06, 1.06], "ease": "inOutQuad"}, {"t": 1.2, "v": [1, 1], "ease": "inOutQuad"}]}},
}
HOLE_CLIP = {"Pulse": {"loop": True, "duration": 1.0, "tracks": {"alpha": [
    {"t": 0, "v": 1}, {"t": 0.5, "v": 0.35, "ease": "inOutQuad"}, {"t": 1.0, "v": 1, "ease": "inOutQuad"}]}}}
HINT_CLIP = {"Pulse": {"loop": True, "duration": 1.4, "tracks": {"alpha": [
    {"t": 0, "v": 1}, {"t": 0.7, "v": 0.55, "ease": "inOutQuad"}, {"t": 1.4, "v": 1, "ease": "inOutQuad"}]}}}
BOX_CLIP = {"Idle": {"loop": True, "duration": 1.6, "tracks": {"scale": [
    {"t": 0, "v": [1, 1]}, {"t": 0.2, "v": [1.08, 0.94], "ease": "outQuad"}, {"t": 0.4, "v": [0.96, 1.06], "ease": "outQuad"},
    {"t": 0.6, "v": [1, 1], "ease": "outQuad"}, {"t": 1.6, "v": [1, 1]}]}}}


def track():
    points = [node(f"w{i}", centre(x, y, rotation=a)) for i, (x, y, a) in enumerate(board.way_points())]
    earn = [node(f"Earn{i}", centre(0, 0, 150, 50), [image("Board/pill", color="#2F3545D8"), {"type": "Animator", "clips": LAP_CLIP}],
                 [node("Text", None, [label("+0", 34, GOLD)])], active=False) for i in range(6)]
    return node("Track", at(*TRACK_POS, *TRACK_SIZE),
                [{"type": "PlaceCollider", "place": 999}, image("Board/track", True)],
                [node("pathRoot", None, None, points),
                 node("trackStart", centre(0, -board.R)),
                 node("TrackPill", centre(-150, 0, 150, 58), [image("Board/pill", color="#2F3545C8")],
                      [node("Flag", {"anchors": [0, 0.5, 0, 0.5], "pos": [30, 0], "size": [40, 40]}, [image("Board/flag")]),
                       node("effectiveValue", {"pivot": [0, 0.5], "pos": [54, 0], "size": [-62, 0]}, [label("0/6", 32, WHITE, "left")])]),
                 node("runningRoot"),
                 node("runningEarn", centre(0, -board.R - 44, 0, 0), None, earn)])


def place(i):
    x, y = COLUMNS[i % 3], ROWS[i // 3]
    return node(f"Place{i}", at(x, y, 200, 140), [{"type": "CarPlace"}, {"type": "PlaceCollider", "place": i},
                                                 image("Board/bay", True)],
                [node("itemRoot", centre(0, -8))])


def buy_button():
    return node("buttonBuy", at(*BUY_POS, *BUY_SIZE), [image("Board/buy_button", True), {"type": "Button"}],
                [node("optimalCar", {"anchors": [0, 0.5, 0, 0.5], "pos": [74, -12], "size": [104, 65]}, [image("Board/car_01")]),
                 node("optimalLevel", {"anchors": [0, 0.5, 0, 0.5], "pos": [74, 26], "size": [110, 26]}, [label("Lv.1", 22, INK)]),
                 node("Coin", {"anchors": [0, 0.5, 0, 0.5], "pos": [176, -6], "size": [56, 56]}, [image("UI/coin")]),
                 node("optimalCost", {"anchors": [0, 0, 1, 1], "pivot": [0, 0.5], "pos": [208, -6], "size": [-220, -20]},
                      [label("100", 44, WHITE, "left")])])


def recycle_area():
    return node("recycleArea", at(*BUY_POS, *BUY_SIZE), [{"type": "PlaceCollider", "place": 9999}, image("Board/recycle", True)],
                [node("Coin", {"anchors": [0, 0.5, 0, 0.5], "pos": [150, -6], "size": [56, 56]}, [image("UI/coin")]),
                 node("recycleValue", {"anchors": [0, 0, 1, 1], "pivot": [0, 0.5], "pos": [186, -6], "size": [-200, -20]},
                      [label("0", 44, WHITE, "left")])], active=False)


def recycle_hint():
    # Over the buy button, where the recycle area opens while a car is dragged.
    return node("recycleHint", at(360, BUY_POS[1] - 82, 660, 44),
                [image("Board/pill", color=GOLD), {"type": "Animator", "state": "Pulse", "clips": HINT_CLIP}],
                [node("hintText", None, [label("No merges left: drag a car down here to recycle it", 22, INK)])],
                active=False)


def effects():
    def pieces(sprite, count):
        return [node(f"Piece{i}", centre(0, 0, 64, 64), [image(sprite)]) for i in range(count)]
    return node("Effects", None, None, [
        node("coinsRoot", centre(0, 0), None, pieces("UI/coin", 10), active=False),
        node("diamondsRoot", centre(0, 0), None, pieces("UI/diamond", 10), active=False),
        node("lipsStart", centre(0, 0)),
        node("lipsTarget", {"anchors": [1, 0, 1, 0], "pos": [-104, 164]}, None, [
            node("lipsSprite", centre(0, 0, 96, 64), [image("Board/lips")], active=False),
            node("lipsParticles", centre(0, 0), [{"type": "ParticleEmitter", "sprite": "Board/star", "playOnStart": False,
                                                  "burst": 14, "lifetime": [0.4, 0.7], "speed": [120, 260],
                                                  "startSize": 30, "endSize": 8, "endColor": "#FFFFFF00", "seed": 5}])])])


def guide():
    panels = [node(side, None, [{"type": "Image", "color": MASK, "raycastTarget": True}]) for side in ("left", "right", "top", "bottom")]
    return node("Guide", None, [{"type": "GuideController"}], [
        node("canvas", None, None, [
            node("touchMask", None, None, panels),
            node("toucher", centre(0, 0), [image("Board/hole", imageType="sliced", border=30),
                                           {"type": "Animator", "state": "Pulse", "clips": HOLE_CLIP}]),
            node("finger", {"anchors": [0, 0, 0, 0], "pivot": [0.2, 0.08], "size": [110, 130]},
                 [image("Board/finger"), {"type": "Animator", "clips": FINGER_CLIPS}])], active=False)])


def board_template():
    panel = [
        track(),
        node("Lot", at(360, 730, 700, 620), [image("Board/lot")]),
        *[place(i) for i in range(12)],
        node("carRoot"),
        node("EarnPill", at(118, 1140, 212, 84), [image("Board/pill", color="#FFFFFFEB")],
             [node("Coin", {"anchors": [0, 0.5, 0, 0.5], "pos": [38, 0], "size": [54, 54]}, [image("UI/coin")]),
              node("totalEarnSpeed", {"pivot": [0, 0.5], "pos": [70, 0], "size": [-80, 0]}, [label("0/秒", 30, INK, "left")])]),
        buy_button(),
        recycle_area(),
        recycle_hint(),
        node("inSpeedup", at(TRACK_POS[0] + 150, TRACK_POS[1], 150, 58), [image("Board/pill", color="#2389C7E6")],
             [node("Badge", {"anchors": [0, 0.5, 0, 0.5], "pos": [26, 0], "size": [70, 70]}, [image("Board/speedup_badge")]),
              node("speedupCount", {"pivot": [0, 0.5], "pos": [64, 0], "size": [-72, 0]}, [label("0", 32, WHITE, "left")])],
             active=False),
        node("speedupEffect", at(*TRACK_POS, 0, 0), [{"type": "ParticleEmitter", "sprite": "Board/speed_line", "loop": True,
                                                     "rate": 14, "lifetime": [0.5, 0.8], "speed": [420, 620], "angle": [180, 180],
                                                     "radius": 90, "startSize": 70, "endSize": 50, "startColor": "#FFFFFFCC",
                                                     "endColor": "#FFFFFF00", "seed": 7}], active=False),
        node("mergeEffect", at(0, 0, 0, 0), [{"type": "ParticleEmitter", "sprite": "Board/spark", "playOnStart": False,
                                             "burst": 1, "duration": 0.8, "lifetime": [0.45, 0.45], "speed": [0, 0],
                                             "startSize": 80, "endSize": 320, "startColor": "#FFFFFFFF",
                                             "endColor": "#FFE27A00", "seed": 4}], [
            node("Stars", None, [{"type": "ParticleEmitter", "sprite": "Board/star", "playOnStart": False,
                                  "burst": 26, "duration": 0.8, "lifetime": [0.45, 0.85], "speed": [180, 420],
                                  "startSize": 48, "endSize": 12, "spin": [-180, 180], "endColor": "#FFFFFF00",
                                  "seed": 3}])], active=False),
        node("cursor", at(0, 0, 190, 119), None, [node("Show", None, [image("Board/car_01")])], active=False),
    ]
    return node("Board", None, [
        {"type": "PlayController", "endIndex": 0, "mergeEffectTime": 0.8},
        {"type": "EffectManager", "minR": 60, "maxR": 240, "moveDuration": 2,
         "coinIcon": "Canvas/TopBar/CoinPill/Icon",
         "diamondIcons": ["Canvas/TopBar/toggleCash/On/Icon", "Canvas/TopBar/toggleCash/Off/Icon"]}],
        [node("PlayPanel", None, None, panel), effects(), guide()])


def car_item():
    return node("CarItem", at(0, 0, 190, 119), [{"type": "CarItem"}], [
        node("Show", None, [image("Board/car_01", True)]),
        node("Center", centre(0, 0)),
        node("levelBg", {"anchors": [0, 0, 0, 0], "pos": [20, 18], "size": [46, 46]}, [image("Board/level_badge")],
             [node("levelText", {"pos": [0, -2]}, [label("1", 26, INK)])]),
        node("earnValue", centre(0, -6, 120, 44), [image("Board/pill", color="#2F354500"), label("", 30, GOLD),
                                                   {"type": "Animator", "clips": EARN_CLIP}]),
        node("cancelButton", {"anchors": [1, 0, 1, 0], "pos": [-18, 16], "size": [52, 52]},
             [image("Board/cancel", True), {"type": "Button"}], active=False)])


def box_item():
    return node("BoxItem", at(0, 0, 190, 119), [{"type": "CarItem"}, {"type": "Button"}], [
        node("Gift", centre(0, -6, 124, 116), [image("Board/gift_box", True), {"type": "Animator", "clips": BOX_CLIP, "state": "Idle"}]),
        node("Center", centre(0, 0)),
        node("Tag", {"anchors": [0.5, 1, 0.5, 1], "pos": [0, -14], "size": [130, 40]}, [image("Board/pill", color="#2F3545D0")]),
        node("Show", {"anchors": [0.5, 1, 0.5, 1], "pos": [-43, -14], "size": [34, 34]}, [image("UI/coin")]),
        node("earnValue", {"anchors": [0.5, 1, 0.5, 1], "pivot": [0, 0.5], "pos": [-22, -14], "size": [84, 40]},
             [label("", 24, WHITE, "left")])])


def running_car():
    return node("RunningCar", centre(0, 0, 74, 40), [{"type": "RunningCar"}], [node("Show", None, [image("Board/car_top_01")])])


def write(folder):
    for name, make in (("Board", board_template), ("CarItem", car_item), ("BoxItem", box_item), ("RunningCar", running_car)):
        (folder / f"{name}.json").write_text(json.dumps(make(), indent=1, ensure_ascii=False) + "\n")
