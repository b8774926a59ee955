#!/usr/bin/env bash
# The Windows release as a user gets it: the program is stripped, starts on
# Windows 7 (it imports nothing that came later, and its manifest names
# Windows 7 to 10), and the zip holds it with a text on what it is and how
# to remove it.
#   WindowsReleaseCheck.sh EXE ZIP OBJDUMP
set -euo pipefail
exe=$1 zip=$2 objdump=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "WindowsReleaseCheck: $*" >&2; exit 1; }

sections=$("$objdump" -h "$exe" | awk '$2 ~ /^\./ {print $2}')
grep -q '^\.debug' <<<"$sections" && fail "the program keeps debugging sections: $(tr '\n' ' ' <<<"$sections")"

# The system libraries every Windows since 7 has, and the functions of
# theirs that came with Windows 8 or later that a program like this would
# reach for (the scale of a monitor or a window, the precise clock).
imports=$("$objdump" -p "$exe")
allowed='^(ADVAPI32|COMCTL32|comdlg32|GDI32|GLU32|KERNEL32|msvcrt|OPENGL32|SHELL32|USER32)\.dll$'
while read -r dll; do
  [[ $dll =~ $allowed ]] || fail "imports $dll"
done < <(sed -n 's/^\s*DLL Name: //p' <<<"$imports")
later='GetDpiForMonitor|GetDpiForWindow|GetDpiForSystem|GetScaleFactorForMonitor|SetProcessDpiAwareness|'
later+='SetProcessDpiAwarenessContext|SetThreadDpiAwarenessContext|AdjustWindowRectExForDpi|GetSystemMetricsForDpi|'
later+='SystemParametersInfoForDpi|EnableNonClientDpiScaling|GetSystemTimePreciseAsFileTime'
found=$( (grep -oE "\b($later)\b" <<<"$imports" || true) | sort -u | tr "\n" " ")
[[ -z $found ]] || fail "imports functions Windows 7 lacks: $found"
grep -qa '35138b9a-5d96-4fbd-8e2d-a2440225f93a' "$exe" || fail "the manifest does not name Windows 7"

unzip -q "$zip" -d "$work"
[[ $(ls "$work") == $'QUORVANDE.exe\nREADME.txt' ]] || fail "the zip holds $(ls "$work" | tr '\n' ' ')"
cmp -s "$work/QUORVANDE.exe" "$exe" || fail "the zip's program is not the build's"
readme=$work/README.txt
[[ $(grep -c $'\r$' "$readme") == $(wc -l <"$readme") ]] || fail "README.txt is not in Windows line ends"
for phrase in 'delete QUORVANDE.exe' 'HKEY_CURRENT_USER\Software\uTorvel\QUORVANDE' 'Windows 7' \
    'Right-click it with Shift held' 'start at sign-in'; do
  grep -qF "$phrase" "$readme" || fail "README.txt does not say $phrase"
done
echo "WindowsReleaseCheck: passes"
