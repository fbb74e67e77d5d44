#!/bin/sh
# Installs the component into a scratch prefix and builds a host program against it,
# once through its CMake package and once through pkg-config; both must run and find
# no modem where there is no bus.
set -eu
build_dir=$1
consumer_dir=$2
cxx=$3
flags=${4:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
for file in bin/portsens include/Portsens/Portsensor.h include/Portsens/portsens_export.h; do
    [ -e "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
libdir=$(dirname "$(find "$prefix" -name 'libPortsens.so' | head -n 1)")
[ -n "$libdir" ] || { echo "not installed: libPortsens.so"; exit 1; }
for file in cmake/Portsens/PortsensConfig.cmake cmake/Portsens/PortsensTargets.cmake \
    pkgconfig/portsens.pc; do
    [ -e "$libdir/$file" ] || { echo "not installed: $file"; exit 1; }
done

export PORTSENS_BUS_ADDRESS="unix:path=$scratch/absent"
expect_no_modem() {
    status=0
    out=$("$@") || status=$?
    [ "$status" -eq 1 ] || { echo "$* exited $status"; exit 1; }
    printf '%s' "$out"
}

out=$(expect_no_modem "$prefix/bin/portsens")
[ -z "$out" ] || { echo "installed portsens printed: $out"; exit 1; }

cmake -S "$consumer_dir" -B "$scratch/cmake-build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/cmake-build" >/dev/null
out=$(expect_no_modem "$scratch/cmake-build/consumer")
[ "$out" = "{D9F58348-9750-11D3-A3AE-0020188ABA1E}" ] || { echo "CMake consumer: $out"; exit 1; }

# shellcheck disable=SC2046,SC2086
"$cxx" -std=c++17 $flags -o "$scratch/pc-consumer" "$consumer_dir/main.cpp" \
    $(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs portsens)
out=$(LD_LIBRARY_PATH="$libdir" expect_no_modem "$scratch/pc-consumer")
[ "$out" = "{D9F58348-9750-11D3-A3AE-0020188ABA1E}" ] || { echo "pkg-config consumer: $out"; exit 1; }
echo "installed component builds into host programs"
