#!/usr/bin/env bash
# `cmake --install` must give a program directory that runs on its own: the programs, the
# library, the translations with every Qt catalogue they need, the shipped Appconfig.ini and
# its images, and the manuals placed beside the built programs, with nothing pointing back into
# the build tree and no settings a build run left behind.
set -u
build=${1:?build directory}
source=${2:?source directory}
prefix=${3:?install directory}
here=$(cd "$(dirname "$0")" && pwd)
status=0
fail() { echo "FAIL: $*"; status=1; }

# A manual beside the built programs goes along (one is made up when none is there).
manual="$build/bin/Orvex7200 Manual.pdf"
made_manual=
if [ ! -e "$manual" ]; then
    : >"$manual" && made_manual=1
fi
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
installed=$?
[ -n "$made_manual" ] && rm -f "$manual"
[ $installed -eq 0 ] || { echo "FAIL: cmake --install failed"; exit 1; }

programs=(Orvex7100 Orvex7200 Orvex5100 Startdeck)
bash "$here/check-program-directory.sh" "$prefix" "${programs[@]}" || status=1
for file in qtbase_zh_CN.qm "Orvex7200 Manual.pdf" images/Orvex7100.png images/Orvex7200.png \
    images/Orvex5100.png; do
    [ -f "$prefix/$file" ] || fail "$file is missing"
done
cmp -s "$prefix/Appconfig.ini" "$source/launcher/programdir/Appconfig.ini" ||
    fail "Appconfig.ini is not the shipped one"
[ -e "$prefix/Appconfig.user" ] && fail "a build run's Appconfig.user was installed"
for file in "${programs[@]}" libRtulink.so; do
    readelf -d "$prefix/$file" | grep -E '\((RPATH|RUNPATH)\)' | grep -qF "$build" &&
        fail "$file still looks into the build tree"
    ldd "$prefix/$file" | grep -q 'not found' && fail "$file lacks a library: $(ldd "$prefix/$file" | grep 'not found')"
done
[ $status -eq 0 ] && echo "installed program directory complete: $prefix"
exit $status
