#!/usr/bin/env bash
# The installed utilities start from the installed directory alone: each one, started there
# with no build tree in sight, loads the library beside it and keeps running with its window
# up (a missing library ends it with a message instead).
set -u
prefix=${1:?install directory}
status=0
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

for program in Orvex7100 Orvex7200 Orvex5100; do
    (cd "$home" && exec env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:-}" \
        "$prefix/$program" >"$home/$program.log" 2>&1) &
    pid=$!
    loaded=
    # Waits for the library to be mapped: up to five minutes, for a machine with every core busy.
    for _ in $(seq 3000); do
        kill -0 "$pid" 2>/dev/null || break
        if grep -qF "$prefix/libRtulink.so" "/proc/$pid/maps" 2>/dev/null; then
            loaded=1
            break
        fi
        sleep 0.1
    done
    if [ -n "$loaded" ] && kill -0 "$pid" 2>/dev/null; then
        echo "$program runs from $prefix"
    else
        echo "FAIL: $program did not start from $prefix with its library:"
        cat "$home/$program.log"
        status=1
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
done
exit $status
