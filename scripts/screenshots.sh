#!/usr/bin/env bash
# Installs what is missing, builds the screenshot tools and renders the utilities' pages on a
# private Xvfb screen against simulated meters (the meters of scripts/run.sh), into
# docs/screenshots/<utility>-<page>-<en|zh>.png: every page of the menus and the connection
# dialog in English; the reading pages but the data log, General Settings and the connection
# dialog in Chinese for the Orvex7100 and Orvex5100 (the Orvex7200 has no translation).
# BUILD_DIR chooses the build directory (default: build), JOBS the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=${BUILD_DIR:-build}
out=docs/screenshots
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" \
    --target screenshots_orvex7100 screenshots_orvex7200 screenshots_orvex5100

mkdir -p "$out"
rm -f "$out"/orvex*.png

# Fixed locale and style: the pictures do not depend on the desktop that runs the script.
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR

failed=0
shoot() {
    # -a: the first free display number, so a desktop or another run is never touched.
    if ! xvfb-run -a -s "-screen 0 1280x800x24" "$build/tools/screenshots_$1" "$out" \
        --language "$2"; then
        echo "screenshots_$1 --language $2 failed" >&2
        failed=1
    fi
}

start=$SECONDS
shoot orvex7100 en
shoot orvex7100 zh
shoot orvex7200 en
shoot orvex5100 en
shoot orvex5100 zh
echo "$(find "$out" -name 'orvex*.png' | wc -l) pictures in $out ($((SECONDS - start)) s)," \
    "$(du -sh "$out" | cut -f1)"
exit $failed
