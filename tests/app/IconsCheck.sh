#!/usr/bin/env bash
# The icons kept in the tree are the generator's own: drawn again from the
# glyph tables, every picture is the same (but for the one step per colour
# channel that the software renderer may differ by on another processor).
#   IconsCheck.sh GENERATOR ICON_DIR
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1" "$work" 2>/dev/null
for f in "$work"/*; do
  name=$(basename "$f")
  kept="$2/$name"
  [[ -e $kept ]] || { echo "IconsCheck: $name is not in the tree" >&2; exit 1; }
  if [[ $name == *.png ]]; then
    diff=$(compare -metric AE -fuzz 1% "$f" "$kept" null: 2>&1 || true)
    [[ $diff == 0 ]] || { echo "IconsCheck: $name differs ($diff pixels); run the update-icons target" >&2; exit 1; }
  else
    cmp -s "$f" "$kept" || { echo "IconsCheck: $name differs; run the update-icons target" >&2; exit 1; }
  fi
done
[[ $(ls "$work" | wc -l) == $(ls "$2" | wc -l) ]] || { echo "IconsCheck: the tree has other icons" >&2; exit 1; }
