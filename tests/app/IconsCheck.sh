#!/usr/bin/env bash
# The icons kept in the tree are the generator's own: drawn again from the
# glyph tables, every picture is the same (but for the one step per colour
# channel that the software renderer may differ by on another processor).
#   IconsCheck.sh GENERATOR ICON_DIR
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/icons"
"$1" "$work/icons" 2>/dev/null
differs() { echo "IconsCheck: $1 differs$2; run the update-icons target" >&2; exit 1; }
# Every picture the same, within that step.
same_picture() { # NAME DRAWN KEPT
  local diff
  diff=$(compare -metric AE -fuzz 1% "$2" "$3" null: 2>&1 || true)
  [[ $diff == 0 ]] || differs "$1" " ($diff pixels)"
}
for f in "$work"/icons/*; do
  name=$(basename "$f")
  kept="$2/$name"
  [[ -e $kept ]] || { echo "IconsCheck: $name is not in the tree" >&2; exit 1; }
  case $name in
  *.png) same_picture "$name" "$f" "$kept" ;;
  *.ico)
    # The same images (the directory's size, colour count and bits per
    # pixel), each stored the same way (bitmap or PNG), each the same picture.
    frames=$(identify -format '%p %m %wx%h\n' "$f")
    [[ $frames == $(identify -format '%p %m %wx%h\n' "$kept") ]] || differs "$name" " in its images"
    directory() { od -An -tu1 -w16 -j6 -N$((16 * $(wc -l <<<"$frames"))) "$1" | cut -c1-32; }
    [[ $(directory "$f") == $(directory "$kept") ]] || differs "$name" " in its directory"
    for ((i = 0; i < $(wc -l <<<"$frames"); i++)); do
      convert "$f[$i]" "$work/drawn.png"
      convert "$kept[$i]" "$work/kept.png"
      same_picture "$name image $i" "$work/drawn.png" "$work/kept.png"
    done
    ;;
  *) cmp -s "$f" "$kept" || differs "$name" "" ;;
  esac
done
[[ $(ls "$work/icons" | wc -l) == $(ls "$2" | wc -l) ]] || { echo "IconsCheck: the tree has other icons" >&2; exit 1; }
