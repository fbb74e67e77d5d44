#!/bin/sh
# Installs the control into a scratch prefix, checks that every part of it is
# there, and builds and runs a small host that finds it through its CMake package.
# Usage: check-install.sh BUILD_DIR LIBDIR CXX "CXXFLAGS"
set -eu
build_dir=$1
libdir=$2
cxx=$3
cxxflags=$4
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
for component in Reelbox Reelbox-dev; do
    cmake --install "$build_dir" --component "$component" --prefix "$prefix" >/dev/null
done
for file in include/Reelbox/ReelboxCtrl.h "$libdir/libReelbox.so" \
    "$libdir/cmake/Reelbox/ReelboxConfig.cmake" "$libdir/pkgconfig/reelbox.pc" \
    "$libdir/qt6/plugins/designer/libReelboxDesigner.so"; do
    [ -e "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done

# The pkg-config file follows the prefix it was installed to.
found=$(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config --variable=libdir reelbox)
[ -e "$found/libReelbox.so" ] || { echo "pkg-config names $found"; exit 1; }

here=$(cd "$(dirname "$0")" && pwd)
cmake -S "$here/host" -B "$prefix/host" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxxflags" >/dev/null
cmake --build "$prefix/host" >/dev/null
QT_QPA_PLATFORM=offscreen "$prefix/host/reelbox-host"
echo "installed control builds into a host"
