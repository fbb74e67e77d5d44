#!/bin/sh
# Installs the build into a scratch prefix and checks that the installed
# program finds its page styles without any setting, and that the desktop
# finds its entry, icons, manual page, software-centre file and help pages.
set -eu
build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
for file in bin/webloom share/applications/webloom.desktop \
    share/icons/hicolor/64x64/apps/webloom.png share/webloom/help/htmlfiles/index.htm \
    share/webloom/layouts/stdpage.xml share/webloom/layouts/simpletext.xml \
    share/icons/hicolor/48x48/apps/webloom.png share/icons/hicolor/128x128/apps/webloom.png \
    share/icons/hicolor/256x256/apps/webloom.png share/icons/hicolor/scalable/apps/webloom.svg \
    share/man/man1/webloom.1.gz share/metainfo/com.korvane.Webloom.metainfo.xml; do
    [ -e "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
page="$prefix/home.xml"
printf '<PAGE NAME="home"><LAYOUT NAME="mainlayout" VALUE="/layouts/simpletext.xml"></LAYOUT></PAGE>' >"$page"
out=$(env -u QT_QPA_PLATFORM WEBLOOM_SETTINGS="$prefix/none.ini" WEBLOOM_LOG="$prefix/log.txt" \
    "$prefix/bin/webloom" --dump "$page")
echo "$out" | grep -q 'Text DATASOURCE="heading"' || { echo "layout sheet not found:"; echo "$out"; exit 1; }
echo "installed program finds its data"
