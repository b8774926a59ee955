#!/usr/bin/env bash
# The README's Layout table and Map of the code match the tree: every path
# they name (a folder, a file, or a source file named without its
# extension, as `view/ClockScene`) exists, and every folder at the top of
# the tree is in the table.
#   ReadmeMapCheck.sh SOURCE_DIR
set -euo pipefail
cd "$1"
section=$(sed -n '/^## Layout/,/^## Tests/p' README.md)
[[ -n $section ]] || { echo "ReadmeMapCheck: no Layout section in README.md" >&2; exit 1; }
missing=0
while read -r path; do
  path=${path%/}
  # `linux/` and `win32/` stand for every folder's platform folders.
  if [[ -e $path ]] || compgen -G "$path.*" >/dev/null || compgen -G "*/$path" >/dev/null; then
    continue
  fi
  echo "ReadmeMapCheck: the README names $path, which is not in the tree" >&2
  missing=1
done < <(grep -o '`[a-z][A-Za-z0-9_]*/[A-Za-z0-9_./]*`' <<<"$section" | tr -d '`' | sort -u)
for folder in */; do
  folder=${folder%/}
  [[ $folder == build* || $folder == shots ]] && continue
  grep -q "^| \`$folder/\` |" <<<"$section" || { echo "ReadmeMapCheck: $folder/ is not in the Layout table" >&2; missing=1; }
done
exit $missing
