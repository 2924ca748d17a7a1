#!/usr/bin/env bash
# The metainfo's screenshots, taken by the game itself through its driver: a fresh install played
# through the tutorial, a few purchases and merges: a level's reward, the board and the shop.
#   make-screenshots.sh GAME OUT_DIR
set -euo pipefail
game=$1 out=$2
data=$(mktemp -d "${TMPDIR:-/tmp}/parkfuse-screenshots-XXXXXX")
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
rm -f "$out"/*.png

buys=$(for _ in 1 2 3 4 5 6; do printf '%s\n' '{"cmd":"tap","node":"**/buttonBuy"}' '{"cmd":"frames","n":3}'; done)
replies=$(sed "s|@OUT@|$out|g" <<EOF_SCRIPT | SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --script - \
    --data-dir "$data" --no-backend --seed 3 --clock 2026-12-23T10:00:00 --dt 0.05 --log-level warn
{"cmd":"until","node":"**/buttonBuy","visible":true,"timeout":60}
{"cmd":"wait","seconds":0.6}
{"cmd":"tap","node":"**/buttonBuy"}
{"cmd":"tap","node":"**/buttonBuy"}
{"cmd":"drag","from":"**/Place0","to":"**/Place1","frames":4}
{"cmd":"drag","from":"**/Place1","to":"**/Track","frames":4}
{"cmd":"until","node":"**/RewardDialog","visible":true,"timeout":3}
{"cmd":"wait","seconds":2.1}
{"cmd":"tap","node":"**/RewardDialog/Frame/buttonClose"}
{"cmd":"frames","n":2}
{"cmd":"clock","advance":600}
$buys
{"cmd":"drag","from":"**/Place0","to":"**/Place2","frames":4}
{"cmd":"drag","from":"**/Place3","to":"**/Place4","frames":4}
{"cmd":"drag","from":"**/Place2","to":"**/Place4","frames":4}
{"cmd":"drag","from":"**/Place5","to":"**/Place6","frames":4}
{"cmd":"until","node":"**/RewardDialog","visible":true,"timeout":3}
{"cmd":"wait","seconds":2.1}
{"cmd":"screenshot","path":"@OUT@/reward.png"}
{"cmd":"tap","node":"**/RewardDialog/Frame/buttonClose"}
{"cmd":"frames","n":2}
$buys
{"cmd":"wait","seconds":2}
{"cmd":"screenshot","path":"@OUT@/board.png"}
{"cmd":"tap","node":"**/ToggleShop"}
{"cmd":"wait","seconds":1}
{"cmd":"screenshot","path":"@OUT@/shop.png"}
{"cmd":"quit"}
EOF_SCRIPT
)
if grep -q '"ok":false' <<<"$replies"; then
    echo "make-screenshots: the game refused a step: $(grep '"ok":false' <<<"$replies")" >&2
    exit 1
fi
for shot in board reward shop; do
    [ -s "$out/$shot.png" ] || { echo "make-screenshots: no $out/$shot.png" >&2; exit 1; }
done
