#!/usr/bin/env bash
# Installs what is missing, builds, starts simulated meters on pseudo-terminals (an Orvex 7104
# on COM1, an Orvex 7204 on COM2, an Orvex 5104 on COM3) and opens the launcher Startdeck from
# the build's program directory. Pick Orvex7100 there for the meter on COM1; pick Orvex7200 or
# Orvex5100 and choose COM2 or COM3 in its Connection Settings dialog (it opens by itself).
# METER_MODEL=7102 (or 7101, 7103) starts another model on COM1, METER_MODEL2=7205 (or 7202,
# 7203) on COM2, METER_MODEL3=5102 (or 5101, 5103) on COM3; METER_DISPLAY=0 gives the meters on
# COM1 and COM3 the English display. JOBS sets the build's parallel jobs (default: every core).
#
# One run serves all three utilities: Startdeck closes once it has started one, but the meters
# stay up until the run ends. In the terminal, Enter opens Startdeck again (to start another
# utility beside the first), q and Enter or Ctrl+C end the run and stop the meters; utilities
# still open then stay open without their meters. Without a terminal the run goes on until it
# is stopped (Ctrl+C, or SIGTERM to its process).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${JOBS:-$(nproc)}" --target Startdeck Orvex7100 Orvex7200 Orvex5100 Rtulink metersim

sims=()
logs=()
cleanup() {
    for sim in "${sims[@]}"; do
        kill "$sim" 2>/dev/null || true
        wait "$sim" 2>/dev/null || true
    done
    rm -f "${logs[@]}"
}
trap cleanup EXIT

# start_meter COMn NAME metersim-arguments...: starts a simulator and points COMn at its pty.
start_meter() {
    local port=$1 name=$2
    shift 2
    local log
    log=$(mktemp)
    logs+=("$log")
    build/tests/metersim/metersim "$@" >"$log" </dev/null &
    local sim=$!
    sims+=("$sim")
    local pty=""
    for _ in $(seq 100); do
        pty=$(sed -n 's/^READY //p' "$log" | head -n 1)
        [ -n "$pty" ] && break
        kill -0 "$sim" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$pty" ]; then
        echo "The simulated $name did not start." >&2
        exit 1
    fi
    echo "Simulated $name on $pty ($port)"
    # The library opens COM<n> as the device in RTULINK_COM<n>.
    export "RTULINK_${port}=$pty"
}

model=${METER_MODEL:-7104}
model2=${METER_MODEL2:-7204}
model3=${METER_MODEL3:-5104}
display=${METER_DISPLAY:-1}
start_meter COM1 "Orvex $model" --model "$model" --variant F --display "$display" --version 2.01
start_meter COM2 "Orvex $model2" --model "$model2" --variant F
start_meter COM3 "Orvex $model3" --model "$model3" --display "$display"

# Startdeck starts the chosen utility detached and closes; the meters stay up for the next one.
open_startdeck() {
    build/bin/Startdeck "$@" </dev/null || echo "Startdeck ended with status $?." >&2
}

trap 'exit 130' INT
trap 'exit 143' TERM

open_startdeck "$@"
if [ -t 0 ]; then
    while :; do
        echo
        echo "The simulated meters keep running: press Enter to open Startdeck again, or type q"
        echo "and Enter (or press Ctrl+C) to end the run and stop them."
        answer=""
        read -r answer || break
        case "$answer" in
        q | Q | quit | exit) break ;;
        esac
        open_startdeck "$@"
    done
else
    echo "The simulated meters keep running until this run is stopped (Ctrl+C or SIGTERM)."
    # The simulators run until they are stopped: waiting for them waits for the signal.
    wait "${sims[@]}" || true
fi
