#!/usr/bin/env bash
# Every command the README's set-up and usage (everything before
# Installing) gives works in a clone: the project's own scripts are there
# and can be run, a manual page it names is what the build makes, and the
# program takes every option of the usage it shows.
#   ReadmeCommandsCheck.sh SOURCE_DIR BINARY_DIR PROGRAM
set -euo pipefail
src=$1 bin=$2 program=$3
section=$(sed -n '1,/^## Installing/p' "$src/README.md")
fail() { echo "ReadmeCommandsCheck: $*" >&2; exit 1; }

# Commands: code spans and the indented lines at the top.
commands=$( (grep -o '`[^`]*`' <<<"$section" | tr -d '`'; grep '^    \./' <<<"$section" | sed 's/^ *//; s/ *#.*//') | sort -u)
[[ -n $commands ]] || fail "no commands in the README's first sections"
seen=0
while read -r command; do
  read -r first rest <<<"$command"
  case $first in
  ./* | scripts/*)
    git -C "$src" ls-files --error-unmatch "${first#./}" >/dev/null 2>&1 || fail "$first is not in a clone"
    [[ -x $src/${first#./} ]] || fail "$first cannot be run"
    seen=$((seen + 1))
    ;;
  man)
    page=${rest##* }
    [[ $page == build/* ]] || fail "man names $page, which no build makes"
    [[ -f $bin/${page#build/} ]] || fail "man names $page, which the build does not make"
    seen=$((seen + 1))
    ;;
  esac
done <<<"$commands"
((seen >= 4)) || fail "only $seen of the commands were checked"

# The usage block: every option it shows is one the program lists.
help=$("$program" --help)
usage=$(sed -n '/^```$/,/^```$/p' <<<"$section")
[[ -n $usage ]] || fail "no usage block"
for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$usage" | sort -u); do
  grep -q -- "$option" <<<"$help" || fail "the usage shows $option, which quorvande --help does not list"
done
echo "ReadmeCommandsCheck: passes"
