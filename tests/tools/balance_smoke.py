"""A few minutes of each kind of simulated player on the real game: the simulator plays, records
and charts (the long runs are `make balance`)."""

import csv
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

game, source, out = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
sys.path.insert(0, str(source / "tools" / "balance"))
import balancesim  # noqa: E402
import os  # noqa: E402

if os.environ.get("PARKFUSE_BALANCE_LONG"):
    # The whole simulation, bands checked (half an hour or more).
    sys.exit(balancesim.main(["--game", game, "--out", str(out)]))

runs = ["model:online:4m", "full:online:8m", "idler:sessions:1d", "model:sessions:1d"]
code = balancesim.main(["--game", game, "--out", str(out), "--no-check", "--jobs", "3", "--video", "5"]
                       + [a for r in runs for a in ("--run", r)])
assert code == 0, code


def rows(run):
    with open(out / f"{run.replace(':', '_')}.csv") as f:
        return list(csv.DictReader(f))


model, full, idler, steady = (rows(r) for r in runs)
assert len(model) >= 4, model
assert int(model[-1]["level"]) >= 5, model[-1]
assert float(model[-1]["earnSpeed"]) > 0, model[-1]
# The full player spent diamonds on cars; the model player doubled its offline earnings by video
# when it came back for the second and third sessions.
assert int(full[-1]["spent"]) > 0, full[-1]
assert int(steady[-1]["videos"]) == 2 and steady[-1]["day"] == "1", steady[-1]
assert int(full[-1]["earned"]) > int(model[-1]["earned"]), (full[-1], model[-1])
# Two visits of three minutes, the second one after the offline time.
assert {r["clock"][11:13] for r in idler} >= {"08", "20"}, [r["clock"] for r in idler]
assert 5 <= float(idler[-1]["minute"]) <= 8, idler[-1]
for chart in ("levels_online.svg", "levels_sessions.svg", "income.svg", "diamonds.svg", "cash.svg"):
    assert ET.parse(out / chart).getroot().tag.endswith("svg"), chart
assert "Milestones" in (out / "report.md").read_text()
print("balance simulator smoke: ok")
