#!/usr/bin/env bash
# Installs what is missing, builds the utilities, the simulated meter and utility_bench, and
# runs the benchmark on a private Xvfb screen. Arguments go to utility_bench (--utility
# Orvex7200 or Orvex5100 for that utility, --seconds S for a shorter polling span, --snapshots DIR for
# pictures of each moment).
# BUILD_DIR chooses the build directory (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."

# xdotool presses the connection dialog's OK; the benchmark reads the screen through xcb.
bash scripts/install-deps.sh xdotool libxcb1-dev

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target utility_bench

# -a: the first free display number, so a desktop or another run is never touched.
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/utility_bench" "$@"
