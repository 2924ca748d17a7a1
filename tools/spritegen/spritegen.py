#!/usr/bin/env python3
"""Writes the board's sprites as SVG into assets/Sprites/Board and its view templates into
assets/Prefabs/Board (or only the sprites, into the folder given); --way-points prints the
track's way points as template JSON."""

import json
import pathlib
import sys

import board
import cars
import templates

LEVELS = 25


def main(argv):
    if "--way-points" in argv:
        points = [{"name": f"w{i}", "rect": {"anchors": [0.5, 0.5, 0.5, 0.5], "pos": [x, y], "rotation": a}}
                  for i, (x, y, a) in enumerate(board.way_points())]
        print(json.dumps(points))
        return 0
    args = [a for a in argv if not a.startswith("--")]
    out = pathlib.Path(args[0]) if args else pathlib.Path(__file__).resolve().parents[2] / "assets/Sprites/Board"
    out.mkdir(parents=True, exist_ok=True)
    for level in range(1, LEVELS + 1):
        (out / f"car_{level:02d}.svg").write_text(cars.side(level))
        (out / f"car_top_{level:02d}.svg").write_text(cars.top(level))
    for name, make in board.SPRITES.items():
        (out / f"{name}.svg").write_text(make())
    prefabs = pathlib.Path(__file__).resolve().parents[2] / "assets/Prefabs/Board"
    if not args:
        templates.write(prefabs)
    print(f"wrote {2 * LEVELS + len(board.SPRITES)} sprites to {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
