#!/usr/bin/env bash
# The window benchmarks of bench/README.md: the game and the trivial SDL2 program
# (kaveli_trivial_window) each in a window under Xvfb at 1080 x 1920, with SDL's
# disk driver as a working sound device, run for a few seconds while the mouse
# drags round the screen, measured by the present probe (LD_PRELOAD):
#   bench/window/measure.sh [BUILD_DIR] [SECONDS]     (default build/release, 8)
# Prints, per program and renderer: first frame (ms from start), frames shown,
# CPU per frame (ms), peak memory (MB). SDL_RENDER_DRIVER=software runs the
# software renderer in a window.
set -euo pipefail
build=$(realpath "${1:-build/release}")
seconds=${2:-8}
root=$(cd "$(dirname "$0")/../.." && pwd)
probe="$build/libkaveli_present_probe.so"
[ -f "$probe" ] || { echo "measure.sh: build the release preset first ($probe is missing)"; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

run_one() {  # run_one NAME RENDERER COMMAND...
  local name=$1 renderer=$2
  shift 2
  local data="$out/data-$name-$renderer"
  mkdir -p "$data"
  local env=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null KAVELI_PROBE_OUT="$out/$name-$renderer"
             LD_PRELOAD="$probe")
  [ "$renderer" = software ] && env+=(SDL_RENDER_DRIVER=software)
  xvfb-run -a -s "-screen 0 1200x2000x24" bash -c '
    cd "'"$root"'"
    env '"${env[*]}"' "$@" &
    pid=$!
    sleep 3
    # A drag round the middle of the window, as a finger on the board.
    xdotool mousemove 600 1000 mousedown 1 >/dev/null 2>&1 || true
    end=$((SECONDS + '"$seconds"'))
    i=0
    while [ $SECONDS -lt $end ]; do
      x=$((600 + (i % 40 < 20 ? i % 20 : 20 - i % 20) * 12)); y=$((1000 + (i % 30) * 8))
      xdotool mousemove $x $y >/dev/null 2>&1 || true
      sleep 0.03; i=$((i + 1))
    done
    xdotool mouseup 1 >/dev/null 2>&1 || true
    kill -TERM $pid; wait $pid || true
  ' _ "$@" >/dev/null 2>&1
  read -r first frames cpu rss <"$out/$name-$renderer"
  awk -v n="$name" -v r="$renderer" -v f="$first" -v fr="$frames" -v c="$cpu" -v m="$rss" \
    'BEGIN { printf "%-8s %-9s first frame %7.0f ms  frames %5d  CPU per frame %6.2f ms  peak memory %6.1f MB\n", n, r, f, fr, c / fr, m / 1024 }'
}

for renderer in default software; do
  run_one trivial "$renderer" "$build/kaveli_trivial_window" 1080 1920
  run_one game "$renderer" "$build/kaveli" --size 1080x1920 --data-dir "$out/data-game-$renderer"
done
