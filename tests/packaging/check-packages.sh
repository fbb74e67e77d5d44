#!/usr/bin/env bash
# Builds the Debian packages and checks them as a distribution would: lintian,
# the desktop entry and the AppStream file validated, and every file of the
# program's package where the desktop, man and the software centre look for
# it. As root, also installs the package, renders the tea shop with the
# installed program and removes the package again.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/package >/dev/null
out=build-package
fail() { echo "check-packages: $*" >&2; exit 1; }

shopt -s nullglob
debs=("$out"/*.deb)
program=("$out"/webloom_*_amd64.deb)
[ ${#program[@]} -eq 1 ] || fail "no single webloom_VERSION_amd64.deb in $out"
for package in webloom libqorsoftbutton1 libqorsoftbutton-dev libreelbox1 libreelbox-dev \
    libportsens1 libportsens-dev; do
    found=("$out/${package}"_*.deb)
    [ ${#found[@]} -eq 1 ] || fail "package $package not made"
done

# Warnings are known and explained in the packaging notes; errors fail.
lintian --fail-on error --tag-display-limit 0 "${debs[@]}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "${program[0]}" "$scratch/root"
root=$scratch/root

# Every file the program's package installs, and nothing else.
expected=$(
    echo usr/bin/webloom
    echo usr/share/applications/webloom.desktop
    echo usr/share/metainfo/com.korvane.Webloom.metainfo.xml
    for size in 48 64 128 256; do echo "usr/share/icons/hicolor/${size}x${size}/apps/webloom.png"; done
    echo usr/share/icons/hicolor/scalable/apps/webloom.svg
    echo usr/share/man/man1/webloom.1.gz
    echo usr/share/doc/webloom/copyright
    echo usr/share/doc/webloom/changelog.gz
    for f in layouts/*.xml; do echo "usr/share/webloom/$f"; done
    for f in help/htmlfiles/*; do echo "usr/share/webloom/$f"; done
)
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||')
diff <(sort <<<"$expected") <(sort <<<"$actual") ||
    fail "the files of webloom differ from the list above (< missing, > unexpected)"

for size in 48 64 128 256; do
    file "$root/usr/share/icons/hicolor/${size}x${size}/apps/webloom.png" |
        grep -q "PNG image data, $size x $size" || fail "icon of ${size}x${size} has the wrong size"
done

desktop=$root/usr/share/applications/webloom.desktop
desktop-file-validate "$desktop"
grep -qx 'Icon=webloom' "$desktop" || fail "the desktop entry names another icon"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$root/usr/bin/$exec_program" ] || fail "the desktop entry starts $exec_program, not installed"

metainfo=$root/usr/share/metainfo/com.korvane.Webloom.metainfo.xml
appstreamcli validate --no-net "$metainfo"
grep -q '<launchable type="desktop-id">webloom.desktop</launchable>' "$metainfo" ||
    fail "the metainfo launches another desktop entry"

# man shows the page without a complaint from groff.
warnings=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/webloom.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns about webloom.1: $warnings"
MANWIDTH=80 man -l "$root/usr/share/man/man1/webloom.1.gz" | grep -q -- '--render SITE.qor OUTDIR' ||
    fail "the manual page lacks --render"
zcat "$root/usr/share/doc/webloom/changelog.gz" | head -1 | grep -q '^webloom (' ||
    fail "the changelog is not a Debian changelog"

if [ "$(id -u)" -eq 0 ]; then
    if dpkg-query -W -f='${Status}' webloom 2>/dev/null | grep -q 'install ok installed'; then
        echo "check-packages: webloom is installed already; not installing the package"
    else
        export DEBIAN_FRONTEND=noninteractive
        apt-get install -y -qq --no-install-recommends "./${program[0]}" >/dev/null
        trap 'apt-get purge -y -qq webloom >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
        [ "$(command -v webloom)" = /usr/bin/webloom ] || fail "webloom is not in /usr/bin"
        env -u QT_QPA_PLATFORM WEBLOOM_SETTINGS="$scratch/none.ini" WEBLOOM_LOG="$scratch/log.txt" \
            /usr/bin/webloom --render tests/data/teashop/teashop.qor "$scratch/web"
        [ -s "$scratch/web/index.html" ] || fail "the installed program rendered no index.html"
        grep -q "stdpage\|<html" "$scratch/web/index.html" || fail "index.html is not a page"
        apt-get purge -y -qq webloom >/dev/null
        trap 'rm -rf "$scratch"' EXIT
        [ ! -e /usr/bin/webloom ] && [ ! -e /usr/share/webloom ] ||
            fail "files of webloom are left after removing it"
        dpkg-query -W -f='${Status}' webloom 2>/dev/null | grep -q 'install ok installed' &&
            fail "webloom is still installed"
        echo "installed, rendered the tea shop and removed webloom"
    fi
fi
echo "packages checked: ${debs[*]##*/}"
