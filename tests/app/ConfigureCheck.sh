#!/usr/bin/env bash
# Configuring needs the Windows toolchain only for the Windows program: on a
# machine without the cross compiler and Wine a plain configure succeeds
# and leaves it out, asking for it there fails with what is missing, and
# where both are found it is on.
#   ConfigureCheck.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "ConfigureCheck: $*" >&2; exit 1; }

# This machine's programs less the cross compiler and Wine.
mkdir "$work/bin"
for f in /usr/local/bin/* /usr/bin/*; do
  case ${f##*/} in x86_64-w64-mingw32-* | wine*) continue ;; esac
  [[ -e $work/bin/${f##*/} ]] || ln -s "$f" "$work/bin/"
done

configure() { # DIR PATH ARGS...
  local dir=$1 path=$2
  shift 2
  PATH=$path cmake -S "$source_dir" -B "$work/$dir" -G Ninja -DQUORVANDE_TESTS=OFF -DQUORVANDE_BENCH=OFF "$@" \
    >"$work/$dir.log" 2>&1
}
windows_option() { sed -n 's/^QUORVANDE_WINDOWS:BOOL=//p' "$work/$1/CMakeCache.txt"; }

configure bare "$work/bin" -DCMAKE_IGNORE_PATH=/usr/lib/wine ||
  fail "a plain configure without the Windows toolchain fails: $(tail -5 "$work/bare.log")"
[[ $(windows_option bare) == OFF ]] || fail "without the toolchain the Windows program is $(windows_option bare)"

if configure asked "$work/bin" -DCMAKE_IGNORE_PATH=/usr/lib/wine -DQUORVANDE_WINDOWS=ON; then
  fail "asking for the Windows program without its toolchain succeeds"
fi
grep -q "x86_64-w64-mingw32-g++-posix and wine64" "$work/asked.log" ||
  fail "asking for the Windows program without its toolchain does not say what is missing: $(tail -5 "$work/asked.log")"

configure found "$PATH" || fail "a plain configure with the toolchain fails: $(tail -5 "$work/found.log")"
[[ $(windows_option found) == ON ]] || fail "with the toolchain the Windows program is $(windows_option found)"
echo "ConfigureCheck: passes"
