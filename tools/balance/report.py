"""The report page of a simulation: milestones, the band check, the cash value and the charts."""

from pathlib import Path

import charts

MILESTONES = [5, 10, 12, 15, 18, 20, 22, 25]


def first_reach(rows, key):
    """{level: the row where it was first seen}."""
    out = {}
    for row in rows:
        for level in range(1, int(row["level"]) + 1):
            out.setdefault(level, row)
    return out


def mode_of(name):
    return name.split(":")[1]


def when(row, mode):
    return row["minute"] if mode == "online" else row["day"]


def fmt_minutes(m):
    if m < 90:
        return f"{m:.0f} min"
    if m < 48 * 60:
        return f"{m / 60:.1f} h"
    return f"{m / 1440:.1f} d"


def band_of(name, bands):
    """{level: (earliest, latest)} of a run: its strategy's band, else its mode's."""
    mode = mode_of(name)
    return {int(k): v for k, v in bands.get(name.split(":")[0] + ":" + mode, bands.get(mode, {})).items()}


def band_check(name, rows, bands):
    """Levels outside the band: (level, reached-or-None, (earliest, latest))."""
    mode = mode_of(name)
    band = band_of(name, bands)
    if not rows or not band:
        return []
    reached = first_reach(rows, "level")
    end = when(rows[-1], mode)
    misses = []
    for level, (lo, hi) in sorted(band.items()):
        row = reached.get(level)
        if row is not None:
            t = when(row, mode)
            if t < lo or t > hi:
                misses.append((level, t, (lo, hi)))
        elif end > hi:
            misses.append((level, None, (lo, hi)))
    return misses


def cash_per_hour(rows, rate):
    if not rows or rows[-1]["minute"] <= 0:
        return 0.0
    return rows[-1]["earned"] / rate / (rows[-1]["minute"] / 60)


def write(out, results, tables, bands, docs=None):
    out = Path(out)
    names = list(results)
    online = [n for n in names if mode_of(n) == "online"]
    sessions = [n for n in names if mode_of(n) == "sessions"]
    files = {}

    def chart(file, svg):
        (out / file).write_text(svg)
        files[file] = svg

    if online:
        series = [(n, [(max(r["minute"], 0.5) / 60, r["level"]) for r in results[n]]) for n in online]
        top = max(max(r["minute"] for r in results[n]) for n in online) / 60
        polygons = {i: charts.band_polygon(band_of(n, bands), 1 / 60) for i, n in enumerate(online) if band_of(n, bands)}
        chart("levels_online.svg", charts.line_chart(
            "Level over hours of play (one sitting)", "hours played (log)", "player level", series,
            (1 / 60, max(top, 1)), (1, tables.max_level), x_log=True, bands=polygons))
    if sessions:
        series = [(n, [(r["day"] - 1 + int(r["clock"][11:13]) / 24, r["level"]) for r in results[n]]) for n in sessions]
        top = max(results[n][-1]["day"] for n in sessions if results[n])
        # A level reached on day d lies between d - 1 and d on the chart's axis.
        polygons = {i: [(x - 1 if j < len(band_of(n, bands)) else x, y)
                        for j, (x, y) in enumerate(charts.band_polygon(band_of(n, bands)))]
                    for i, n in enumerate(sessions) if band_of(n, bands)}
        chart("levels_sessions.svg", charts.line_chart(
            "Level over days of short sessions", "day of play", "player level", series,
            (0, max(top, 1)), (1, tables.max_level), bands=polygons, x_format=lambda v: f"{v + 1:g}"))
    series = [(n, [(max(r["minute"], 0.5) / 60, max(r["earnSpeed"], 1)) for r in results[n]]) for n in names]
    top = max((r["minute"] for n in names for r in results[n]), default=60) / 60
    chart("income.svg", charts.line_chart(
        "Income per second", "hours played (log)", "coins a second (log)", series,
        (1 / 60, max(top, 1)), (10, max([r["earnSpeed"] for n in names for r in results[n]] + [100]) * 1.5),
        x_log=True, y_log=True))
    series = [(n, [(r["minute"] / 60, r["earned"]) for r in results[n]]) for n in names]
    chart("diamonds.svg", charts.line_chart(
        "Diamonds earned", "hours played", "diamonds earned in all", series,
        (0, max(top, 1)), (0, max([r["earned"] for n in names for r in results[n]] + [1000]) * 1.1)))
    series = [(n, [(r["minute"] / 60, r["earned"] / tables.rate / (r["minute"] / 60))
                   for r in results[n] if r["minute"] >= 10]) for n in names]
    limit = bands.get("cashPerHour", 0.05)
    chart("cash.svg", charts.line_chart(
        f"Cash value of the diamonds earned, per hour of play (at {tables.rate:g} diamonds to $1)",
        "hours played", "$ an hour of play", series, (0, max(top, 1)),
        (0, max([p[1] for _, pts in series for p in pts] + [limit]) * 1.15), y_format=lambda v: f"${v:.3f}",
        band=[(0, 0), (max(top, 1), 0), (max(top, 1), limit), (0, limit)], band_label="affordable"))

    lines = ["# Balance simulation", "",
             "Played by `tools/balance/balancesim.py` on the real game through the automation driver.", ""]
    lines += ["## Milestones", "", "| run | " + " | ".join(f"level {m}" for m in MILESTONES) + " | end |",
              "|---|" + "---|" * (len(MILESTONES) + 1)]
    for n in names:
        rows = results[n]
        reached = first_reach(rows, "level")
        cells = []
        for m in MILESTONES:
            row = reached.get(m)
            if row is None:
                cells.append("-")
            elif mode_of(n) == "online":
                cells.append(fmt_minutes(row["minute"]))
            else:
                cells.append(f"day {row['day']}, {row['minute']:.0f} min played")
        end = rows[-1] if rows else {"level": 0, "minute": 0, "day": 0}
        cells.append(f"level {end['level']} after {fmt_minutes(end['minute'])} played")
        lines.append(f"| {n} | " + " | ".join(cells) + " |")
    lines += ["", "## Band and cash value", "", "| run | levels outside the band | diamonds earned | "
              "videos | cash value per hour of play | per day | within what the operator affords |",
              "|---|---|---|---|---|---|---|"]
    ok = True
    for n in names:
        misses = band_check(n, results[n], bands)
        ok &= not misses
        text = ", ".join(f"{lv} ({'not reached' if t is None else round(t, 1)}; band {lo}–{hi})"
                         for lv, t, (lo, hi) in misses) or "none"
        rows = results[n]
        cash = cash_per_hour(rows, tables.rate)
        per_day = rows[-1]["earned"] / tables.rate / max(rows[-1]["day"], 1) if rows else 0.0
        # A player who plays minutes a day is judged by the day, everyone else by the hour played.
        ceiling = bands.get("cashPerDay", {}).get(n.split(":")[0])
        affordable = per_day <= ceiling if ceiling is not None else cash <= limit
        ok &= affordable
        lines.append(f"| {n} | {text} | {rows[-1]['earned'] if rows else 0} | {rows[-1]['videos'] if rows else 0} "
                     f"| ${cash:.4f} | ${per_day:.4f} | {'yes' if affordable else 'NO'} |")
    lines += [""] + [f"![{f}]({f})" for f in files] + [""]
    (out / "report.md").write_text("\n".join(lines))
    html = ["<!doctype html><meta charset='utf-8'><title>Balance simulation</title>",
            "<body style='font-family:sans-serif;max-width:900px;margin:auto'>",
            "<pre>" + "\n".join(lines[:-len(files) - 1]).replace("<", "&lt;") + "</pre>"]
    html += [svg for svg in files.values()]
    (out / "index.html").write_text("\n".join(html))
    if docs:
        docs = Path(docs)
        docs.mkdir(parents=True, exist_ok=True)
        for f, svg in files.items():
            (docs / f).write_text(svg)
        (docs / "report.md").write_text("\n".join(lines))
    return ok
