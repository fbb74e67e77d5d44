#!/bin/sh
# Renders the tea shop fixture with the real program and runs the Nu HTML
# checker on every page and on the stylesheet: no errors allowed.
set -eu
webloom=$1
site=$2
vnu_jar=$3
[ -f "$vnu_jar" ] || { echo "no HTML checker at $vnu_jar: run scripts/install-test-tools"; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
env -u QT_QPA_PLATFORM WEBLOOM_SETTINGS="$out/none.ini" WEBLOOM_LOG="$out/log.txt" \
    "$webloom" --render "$site" "$out/site"
set -- "$out"/site/*.html
[ -f "$1" ] || { echo "no pages rendered"; exit 1; }
java -jar "$vnu_jar" --errors-only --also-check-css "$@" "$out"/site/assets/site.*.css
echo "pages and stylesheet pass the HTML checker: $*" | sed "s|$out/site/||g"
