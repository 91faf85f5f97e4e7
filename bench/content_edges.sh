#!/usr/bin/env bash
# Build cost of the content files at the far ends of their ranges (docs/content.md): a content
# folder whose every count, size and distance is the largest its range allows (and the shipped
# files beside it for comparison), each scene that reads them built headless and run 10 frames;
# seconds and peak memory of the whole process.
# Usage: bench/content_edges.sh [busgame]   (default: build/app/busgame)
set -euo pipefail
cd "$(dirname "$0")/.."
busgame=${1:-build/app/busgame}
edges=$(mktemp -d)
trap 'rm -rf "$edges"' EXIT
cp -r content "$edges/content"
python3 - "$edges/content" <<'PY'
import json, sys
dst = sys.argv[1]
def line(n, x0, z0, x1, z1):  # n points from one end to the other, zigzagging 30 m
    return [[x0 + (x1 - x0) * k / (n - 1), z0 + (z1 - z0) * k / (n - 1) + (30 if k % 2 else -30)]
            for k in range(n)]
def resampled(route, n):
    out = []
    for k in range(n):
        t = k / (n - 1) * (len(route) - 1)
        i = min(int(t), len(route) - 2)
        f = t - i
        out.append([route[i][c] + (route[i + 1][c] - route[i][c]) * f for c in (0, 1)])
    return out
o = json.load(open(dst + "/offroad/offroad.json"))
o["terrain"].update(size=3000, cell=10, road_width=40, flat_margin=100, blend=500)
o["hills"] = [{"at": [-1400 + 90 * i, -1400 + 90 * i], "radius": 1000, "height": 200}
              for i in range(32)]
o["rivers"] = [{"points": line(64, -1490, -1400 + 700 * r, 1490, -1300 + 700 * r), "width": 100,
                "depth": 20} for r in range(4)]
o["trees"].update(count=2000, clearance=0)
o["rocks"].update(count=1000, clearance=0)
o["traffic"] = [{"speed_kmh": 130, "cars": 16,
                 "points": [[-1400 + 200 * l + x, -1400 + z] for x, z in line(64, 0, 0, 150, 2800)]}
                for l in range(4)]
for level in o["levels"]:
    level["route"] = resampled(level["route"], 64)
json.dump(o, open(dst + "/offroad/offroad.json", "w"))
c = json.load(open(dst + "/career/city.json"))
c["ground"].update(size=5000, thickness=50)
c["grid"].update(lines=[-2300 + 300 * i for i in range(16)], street_width=40, block_margin=40)
c["ring"].update(at=2400, width=40)
c["rough_track"].update(min=[1700, -300], max=[2300, 300], bump_height=2, bump_spacing=2)
c["toll_plaza"].update(lanes=8, booth_size=[20, 20, 20])
c["buildings"].update(per_block=4, min_height=300, max_height=300)
c["traffic"] = [{"speed_kmh": 130, "cars": 16,
                 "points": [[-2300 + 200 * l, -2300], [-2300 + 200 * l, 2300],
                            [-2100 + 200 * l, 2300], [-2100 + 200 * l, -2300]]} for l in range(8)]
json.dump(c, open(dst + "/career/city.json", "w"))
r = json.load(open(dst + "/rewards/rewards.json"))
r["calendar"] = [1000000] * 60
json.dump(r, open(dst + "/rewards/rewards.json", "w"))
PY
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for scene in OffRoad Gameplay Garage; do
    for folder in content "$edges/content"; do
        label=shipped
        [ "$folder" = content ] || label=edges
        /usr/bin/time -f "$scene $label: %e s, peak %M KB" "$busgame" --headless \
            --content-dir "$folder" --scene "$scene" --frames 10 2>&1 >/dev/null |
            grep -E ' s, peak |content:' || true
    done
done
