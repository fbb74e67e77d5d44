#!/bin/sh
# Installs the soft button from a build into a scratch prefix and uses it as a
# host program would: through pkg-config, through its CMake package, and by
# loading the installed Designer plugin.
#
#   check-install.sh BUILD_DIR LIBDIR CMAKE GENERATOR CXX CXX_FLAGS
set -eu
build=$1 libdir=$2 cmake=$3 generator=$4 cxx=$5 cxx_flags=$6
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

fail() { echo "check-install: $*" >&2; exit 1; }

for component in SoftButton SoftButton-dev; do
    "$cmake" --install "$build" --component "$component" --prefix "$prefix" >/dev/null
done

plugin=$prefix/$libdir/qt6/plugins/designer/libqorsoftbuttonplugin.so
for file in "$libdir/libQORSoftButton.so" include/QORSoftButton/SoftButton.h \
        "$libdir/cmake/QORSoftButton/QORSoftButtonConfig.cmake" \
        "$libdir/pkgconfig/QORSoftButton.pc"; do
    [ -e "$prefix/$file" ] || fail "$file is not installed"
done
[ -e "$plugin" ] || fail "the Designer plugin is not installed"

# The plugin must find the installed library, wherever the prefix is.
found=$(ldd "$plugin" | awk '/libQORSoftButton/ { print $3 }')
[ -n "$found" ] && [ "$found" -ef "$prefix/$libdir/libQORSoftButton.so" ] \
    || fail "the plugin finds ${found:-no library} instead of the installed one"

export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
includedir=$(pkg-config --variable=includedir QORSoftButton)
[ -e "$includedir/SoftButton.h" ] || fail "pkg-config names $includedir, without the header"
pkg-config --cflags QORSoftButton | grep -q -- "-I$includedir" || fail "pkg-config gives no -I"
pkg-config --libs QORSoftButton | grep -q -- -lQORSoftButton || fail "pkg-config gives no library"
[ "$(pkg-config --variable=plugindir QORSoftButton)" -ef "$(dirname "$plugin")" ] \
    || fail "pkg-config names another plugin folder"

"$cmake" -S "$here/consumer" -B "$scratch/consumer" -G "$generator" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_FLAGS="$cxx_flags" -DCMAKE_EXE_LINKER_FLAGS="$cxx_flags" >/dev/null
"$cmake" --build "$scratch/consumer" >/dev/null
"$scratch/consumer/consumer" "$plugin"
