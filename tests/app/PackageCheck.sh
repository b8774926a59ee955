#!/usr/bin/env bash
# Builds the Debian package from the build's install rules and checks it as
# a distribution would: its metadata and contents, lintian, the desktop
# entry, the AppStream metadata and the manual page, and that it installs
# and removes cleanly (in a scratch root, never the machine's own).
#   PackageCheck.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "PackageCheck: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
deb=$(ls "$work"/quorvande_*_amd64.deb)

[[ $(dpkg-deb -f "$deb" Package) == quorvande ]] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
# Libraries come from dpkg-shlibdeps; what is loaded at run time is listed.
for d in libqt6core6 libqt6widgets6 libglu1-mesa libxcb1 qt6-qpa-plugins qt6-translations-l10n; do
  [[ $depends == *"$d"* ]] || fail "Depends lacks $d: $depends"
done

# The texts are Japanese: a font with their glyphs comes with the package.
[[ $depends == *"fonts-ipafont-gothic | fonts-noto-cjk | fonts-vlgothic"* ]] ||
  fail "Depends lacks a Japanese font: $depends"

contents=$(dpkg-deb -c "$deb")
for f in usr/bin/quorvande usr/share/applications/com.utorvel.quorvande.desktop \
         usr/share/metainfo/com.utorvel.quorvande.metainfo.xml usr/share/man/man1/quorvande.1.gz \
         usr/share/doc/quorvande/copyright usr/share/doc/quorvande/changelog.gz \
         usr/share/icons/hicolor/scalable/apps/quorvande.svg \
         usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/quorvande.png; do
  grep -q " ./$f\$" <<<"$contents" || fail "not in the package: $f"
done

lintian --fail-on error "$deb" 2>/dev/null || fail "lintian reports errors"

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-not-root -i "$deb" >/dev/null 2>&1 || fail "dpkg -i failed"
desktop-file-validate "$root/usr/share/applications/com.utorvel.quorvande.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/com.utorvel.quorvande.metainfo.xml" >/dev/null ||
  fail "AppStream metadata"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/man/man1/quorvande.1.gz" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "the manual page renders with warnings: $warnings"
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$root/usr/share/man/man1/quorvande.1.gz" 2>/dev/null)
for section in SYNOPSIS OPTIONS FILES SETTINGS "EXIT STATUS"; do
  grep -q "^$section" <<<"$page" || fail "the manual page lacks $section"
done

# One version everywhere: the build's, and the newest of the release notes.
version=$(dpkg-deb -f "$deb" Version)
[[ $(zcat "$root/usr/share/doc/quorvande/changelog.gz" | head -1) == "quorvande ($version) "* ]] ||
  fail "the changelog's newest entry is not $version"
[[ $(grep -o '<release version="[^"]*"' "$root/usr/share/metainfo/com.utorvel.quorvande.metainfo.xml" | head -1) == \
   "<release version=\"$version\"" ]] || fail "the AppStream metadata's newest release is not $version"
grep -q "QUORVANDE $version" <<<"$page" || fail "the manual page does not name version $version"

dpkg --root="$root" --force-not-root -r quorvande >/dev/null 2>&1 || fail "dpkg -r failed"
left=$(find "$root/usr" -type f 2>/dev/null || true)
[[ -z $left ]] || fail "left after removal: $left"
echo "PackageCheck: $(basename "$deb") passes"
