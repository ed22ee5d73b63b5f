#!/usr/bin/env bash
# Installs what is missing, builds, starts the simulated meter as an Orvex 7104 on a
# pseudo-terminal, points COM1 at it and opens the launcher Startdeck from the build's program
# directory; pick Orvex7100 there. The simulator stops when the utility (or, if none was
# picked, the launcher) exits. METER_MODEL=7102 (or 7101, 7103) starts another model.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target Startdeck Orvex7100 Rtulink metersim

simlog=$(mktemp)
model=${METER_MODEL:-7104}
build/tests/metersim/metersim --model "$model" --variant F --display 1 --version 2.01 \
    >"$simlog" </dev/null &
sim=$!
cleanup() {
    kill "$sim" 2>/dev/null || true
    wait "$sim" 2>/dev/null || true
    rm -f "$simlog"
}
trap cleanup EXIT

pty=""
for _ in $(seq 100); do
    pty=$(sed -n 's/^READY //p' "$simlog" | head -n 1)
    [ -n "$pty" ] && break
    kill -0 "$sim" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$pty" ]; then
    echo "The simulated meter did not start." >&2
    exit 1
fi
echo "Simulated Orvex $model on $pty (COM1)"

# The library opens COM<n> as the device in RTULINK_COM<n>.
export RTULINK_COM1="$pty"
# Startdeck starts the chosen utility detached; the utility inherits this pipe, so `cat`
# returns only once the utility has exited too, and the simulator stops after it.
build/bin/Startdeck "$@" | cat
