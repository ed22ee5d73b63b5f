#!/usr/bin/env bash
# The build's bin/ must be a complete program directory: every program finds the library
# beside it (it loads it by bare name, so only its own rpath can point there), and the files
# the programs read from their directory are present.
set -u
dir=${1:?program directory}
status=0
fail() { echo "FAIL: $*"; status=1; }

[ -f "$dir/libRtulink.so" ] || fail "libRtulink.so is missing"
for program in "$@"; do
    [ "$program" = "$dir" ] && continue
    path="$dir/$program"
    [ -x "$path" ] || { fail "$program is missing"; continue; }
    readelf -d "$path" | grep -E '\((RPATH|RUNPATH)\)' | grep -qF '[$ORIGIN]' ||
        fail "$program does not look for libraries beside itself"
done
for file in Appconfig.ini Orvex7100_zh_CN.qm Orvex5100_zh_CN.qm qt_zh_CN.qm; do
    [ -f "$dir/$file" ] || fail "$file is missing"
done
[ $status -eq 0 ] && echo "program directory complete: $dir"
exit $status
