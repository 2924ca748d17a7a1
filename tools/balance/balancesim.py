#!/usr/bin/env python3
"""Balance simulator: plays the real game headless through its automation driver with named player
strategies and writes what happened, minute by minute, as CSV, SVG charts and a report page.

    tools/balance/balancesim.py --game build/play/bin/parkfuse --out build/balance
    tools/balance/balancesim.py --game ... --run model:online:24h --run full:sessions:14d

A run is STRATEGY:online:HOURSh (one sitting) or STRATEGY:sessions:DAYSd (three 15-minute
sessions a day, at 8:00, 13:00 and 20:00; the idler visits twice a day for 3 minutes).
"""

import argparse
import csv
import json
import os
import shutil
import sys
import tempfile
import time
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from game import Game, start_of  # noqa: E402
from players import STRATEGIES, Ledger  # noqa: E402
from tables import Tables  # noqa: E402
import report  # noqa: E402

REPO = Path(__file__).resolve().parents[2]
DEFAULT_RUNS = ["model:online:24h", "full:online:12h", "full:sessions:14d", "model:sessions:14d",
                "idler:sessions:14d"]
SESSIONS = {"idler": [((8, 0), 3), ((20, 0), 3)]}
DEFAULT_SESSIONS = [((8, 0), 15), ((13, 0), 15), ((20, 0), 15)]
TRACE = bool(os.environ.get("BALANCE_TRACE"))  # keep each run's commands in its data folder
LOADING = 600  # game seconds the loading scene may take (it moves on by frames)
FIELDS = ["minute", "day", "clock", "level", "coins", "diamonds", "earned", "spent", "earnSpeed", "videos"]


class Recorder:
    def __init__(self, name, played_before=0.0):
        self.name = name
        self.rows = []
        self.played_before = played_before
        self.next_minute = 0

    def sample(self, game, st, ledger, played, day):
        if played + 1e-6 < self.next_minute * 60:
            return
        self.next_minute = int(played // 60) + 1
        self.rows.append({
            "minute": round(played / 60, 2), "day": day, "clock": game.now().strftime("%Y-%m-%d %H:%M"),
            "level": st.get("level", 1), "coins": round(st.get("coins", 0)), "diamonds": round(st.get("diamonds", 0)),
            "earned": round(ledger.earned), "spent": round(ledger.spent), "earnSpeed": round(st.get("earnSpeed", 0), 1),
            "videos": ledger.videos})


def parse_run(text):
    strategy, mode, length = text.split(":")
    if strategy not in STRATEGIES or mode not in ("online", "sessions"):
        raise ValueError(f"bad run {text!r}")
    amount = float(length.rstrip("hdm"))
    unit = length[-1]
    seconds = amount * {"h": 3600, "m": 60, "d": 86400}[unit]
    return strategy, mode, seconds


def asset_roots(binary, data):
    """The game's asset folders with another `Data` folder of tables in front, or None for the
    tables the game ships."""
    data = Path(data).resolve()
    if data == (REPO / "assets" / "Data").resolve():
        return None
    if data.name != "Data":
        raise ValueError(f"{data}: a folder of tables is named Data")
    build = Path(binary).resolve().parent.parent
    return ":".join(str(p) for p in (data.parent, REPO / "assets", build / "assets"))


def run_one(args):
    binary, data_assets, text, work_dir, seed, dt, video = args
    assets = asset_roots(binary, data_assets)
    strategy, mode, seconds = parse_run(text)
    tables = Tables(data_assets)
    ledger = Ledger()
    rec = Recorder(text)
    data = Path(work_dir) / text.replace(":", "_")
    shutil.rmtree(data, ignore_errors=True)
    data.mkdir(parents=True)
    log = data / "game.log"
    started = time.time()
    if mode == "online":
        game = Game(binary, data, start_of(1, 8), seed=seed, dt=dt, video_length=video, log=log, trace=data / "trace.log" if TRACE else None,
                    assets=assets)
        player = STRATEGIES[strategy](game, tables, ledger)
        t0 = game.do("until", node="**/buttonBuy", visible=True, timeout=LOADING)["time"]
        player.play_tutorial()
        player.play(seconds, lambda st: rec.sample(game, st, ledger, game.time - t0, 1))
        final = game.state()
        game.quit()
    else:
        days = int(seconds // 86400)
        played = 0.0
        follows = None
        for day in range(1, days + 1):
            plan = SESSIONS.get(strategy, DEFAULT_SESSIONS)
            for n, ((hour, minute), length) in enumerate(plan):
                game = Game(binary, data, start_of(day, hour, minute), seed=seed + day * 10 + n, dt=dt,
                            video_length=video, log=log, clock_follows=follows,
                            trace=data / "trace.log" if TRACE else None, assets=assets)
                follows = game.clock_follows
                player = STRATEGIES[strategy](game, tables, ledger)
                player.long_shift = True
                t0 = game.do("until", node="**/buttonBuy", visible=True, timeout=LOADING)["time"]
                player.play_tutorial()
                base = played - t0
                player.play(length * 60, lambda st, d=day: rec.sample(game, st, ledger, base + game.time, d))
                played = base + game.time
                final = game.state()
                game.quit()
    if TRACE:
        (data / "final.json").write_text(json.dumps(final, indent=1))
    return text, rec.rows, time.time() - started


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", required=True, help="the parkfuse program")
    parser.add_argument("--out", default=str(REPO / "build" / "balance"), help="folder of the report")
    parser.add_argument("--data", default=str(REPO / "assets" / "Data"),
                        help="a Data folder of designer tables to play instead of the shipped ones")
    parser.add_argument("--run", action="append", help="STRATEGY:online:Nh or STRATEGY:sessions:Nd (repeatable)")
    parser.add_argument("--jobs", type=int, default=3, help="runs played at once")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--dt", type=float, default=0.25,
                        help="game seconds a frame (a tap takes two frames; payouts come once a second)")
    parser.add_argument("--video", type=float, default=30, help="seconds a rewarded video plays")
    parser.add_argument("--bands", default=str(Path(__file__).resolve().parent / "bands.json"))
    parser.add_argument("--docs", help="also copy the charts into this folder (docs/balance)")
    parser.add_argument("--no-check", action="store_true", help="exit 0 even when a run leaves its band")
    parser.add_argument("--report-only", action="store_true", help="plays nothing: the report from the CSV in --out")
    args = parser.parse_args(argv)

    runs = args.run or DEFAULT_RUNS
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    work = Path(tempfile.mkdtemp(prefix="balance-", dir=out))
    results = {}
    if args.report_only:
        for text in runs:
            with open(out / f"{text.replace(':', '_')}.csv", newline="") as f:
                results[text] = [{k: (v if k == "clock" else float(v) if "." in v else int(v)) for k, v in row.items()}
                                 for row in csv.DictReader(f)]
        runs = []
    jobs = [(args.game, args.data, text, work, args.seed, args.dt, args.video) for text in runs]
    with ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for text, rows, took in pool.map(run_one, jobs):
            results[text] = rows
            print(f"{text}: {len(rows)} minutes recorded in {took:.0f} s, level {rows[-1]['level'] if rows else '?'}",
                  flush=True)
            with open(out / f"{text.replace(':', '_')}.csv", "w", newline="") as f:
                writer = csv.DictWriter(f, fieldnames=FIELDS)
                writer.writeheader()
                writer.writerows(rows)
    if not TRACE:
        shutil.rmtree(work, ignore_errors=True)
    bands = json.loads(Path(args.bands).read_text())
    ok = report.write(out, results, Tables(args.data), bands, docs=args.docs)
    print(f"report: {out / 'report.md'}")
    if not ok:
        print("some run left its band or paid more cash than the operator affords (see the report)")
    return 0 if ok or args.no_check else 1


if __name__ == "__main__":
    sys.exit(main())
