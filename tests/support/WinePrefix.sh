#!/usr/bin/env bash
# Wine prefixes for the Windows program's tests.
#   WinePrefix.sh make TEMPLATE      a fresh prefix, once (about 8 s); the
#                                    dialogs' fonts mapped to a Japanese one
#   WinePrefix.sh copy TEMPLATE DIR  a private copy of it in DIR (empty)
#   WinePrefix.sh run TEMPLATE CMD.. runs CMD under Wine in a private copy of
#                                    it, which is removed afterwards
set -euo pipefail
wine=${WINE64:-/usr/lib/wine/wine64}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

case $1 in
make)
  template=$2
  [[ -f $template/.ready ]] && exit 0
  rm -rf "$template"
  export WINEPREFIX=$template
  env -u DISPLAY "$wine" wineboot -i
  "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' /d IPAGothic /f >/dev/null
  "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' /v 'MS Shell Dlg' /d IPAGothic /f >/dev/null
  "${wine%/*}/wineserver" -w
  touch "$template/.ready"
  ;;
copy)
  # Hard links for the large files nothing writes, copies of the registry.
  [[ -f $2/.ready ]]
  cp -al "$2/." "$3/"
  rm "$3"/*.reg
  cp "$2"/*.reg "$3/"
  ;;
run)
  template=$2
  shift 2
  prefix=$(mktemp -d)
  trap 'WINEPREFIX=$prefix "${wine%/*}/wineserver" -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
  "$0" copy "$template" "$prefix"
  WINEPREFIX=$prefix "$wine" "$@"
  ;;
esac
