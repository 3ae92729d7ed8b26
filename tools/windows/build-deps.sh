#!/usr/bin/env bash
# Builds libjpeg-turbo and Qt for 64-bit Windows from Debian's own source
# packages, once, into a cache folder keyed by their versions, and prints that
# folder. Qt is built as DLLs with only what the program needs: Core, Gui,
# Widgets, Test and the windows platform plugin. The host's Qt of the same
# version supplies moc, rcc and uic.
#
#   tools/windows/build-deps.sh    # prints the prefix, building it if missing
#
# MEAN_WINDOWS_CACHE moves the cache (default ~/.cache/mean-windows); JOBS sets
# the build's parallelism (default: all processors).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
toolchain=$here/mingw-w64-x86_64.cmake
jobs=${JOBS:-$(nproc)}

package_version() {
    dpkg-query -W -f='${Version}' "$1" 2>/dev/null || {
        echo "error: $1 is not installed (run tools/install-deps.sh)" >&2
        exit 1
    }
}
# The host's moc and rcc must be the very version that is cross-built.
qt_version=$(package_version qt6-base-dev)
jpeg_version=$(package_version libjpeg62-turbo-dev)
gcc_version=$(package_version g++-mingw-w64-x86-64-posix)
# Raise the recipe number whenever the build options below change.
recipe=2
key="qt-${qt_version#*:}_jpeg-${jpeg_version#*:}_gcc-${gcc_version%%+*}_r${recipe}"

cache=${MEAN_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mean-windows}
prefix=$cache/$key
mkdir -p "$cache"

# Two builds started at once (make windows and make test) build only once.
exec 9>"$cache/$key.lock"
flock 9

if [ -f "$prefix/complete" ]; then
    echo "$prefix"
    exit 0
fi

# Only adding the source index needs root.
sudo=
if [ "$(id -u)" -ne 0 ]; then
    sudo=sudo
fi

# apt-get source needs the archive's source index, which Debian's images
# leave out.
ensure_source_index() {
    if apt-get source --print-uris qt6-base 2>/dev/null | grep -q "\.dsc'"; then
        return
    fi
    echo "Adding the bookworm source index" >&2
    $sudo tee /etc/apt/sources.list.d/bookworm-sources.sources >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    $sudo apt-get update -qq
}

work=$cache/$key.work
rm -rf "$work" "$prefix"
mkdir -p "$work"
cd "$work"

ensure_source_index
echo "Fetching the sources of qt6-base $qt_version and libjpeg-turbo $jpeg_version" >&2
apt-get source "qt6-base=$qt_version" "libjpeg-turbo=$jpeg_version" >"$work/source.log" 2>&1 ||
    { cat "$work/source.log" >&2; exit 1; }
qt_source=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
jpeg_source=$(find "$work" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -1)

start=$SECONDS
echo "Building libjpeg-turbo for Windows" >&2
# Static: the program links it in, as on Linux it would link the shared one.
cmake -S "$jpeg_source" -B "$work/jpeg-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_ASM_NASM_COMPILER=nasm \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON \
    >"$work/jpeg-configure.log" 2>&1 || { cat "$work/jpeg-configure.log" >&2; exit 1; }
cmake --build "$work/jpeg-build" -j "$jobs" >"$work/jpeg-build.log" 2>&1 ||
    { tail -50 "$work/jpeg-build.log" >&2; exit 1; }
cmake --install "$work/jpeg-build" >/dev/null
echo "libjpeg-turbo built in $((SECONDS - start)) s" >&2

start=$SECONDS
echo "Building Qt $qt_version for Windows with $jobs jobs (about 23 minutes on 2 cores)" >&2
# Debian's source leaves out src/3rdparty/wintab, hence no tablet events;
# 6.4.2 fails to link DirectWrite 3 without Direct2D. Qt's own JPEG reader
# (bundled libjpeg) is for the tests that check the photographs.
mkdir -p "$work/qt-build"
(cd "$work/qt-build" && "$qt_source/configure" -prefix "$prefix" -release -shared \
    -qt-host-path /usr -nomake examples -nomake tests -no-pkg-config \
    -no-opengl -no-dbus -no-icu -no-freetype -no-fontconfig -no-zstd \
    -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -qt-doubleconversion \
    -no-gif -qt-libjpeg -no-feature-sql -no-feature-network -no-feature-xml \
    -no-feature-printsupport -no-feature-concurrent -no-feature-vulkan \
    -no-feature-tabletevent -no-feature-direct2d -no-feature-directwrite3 \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake) \
    >"$work/qt-configure.log" 2>&1 || { tail -80 "$work/qt-configure.log" >&2; exit 1; }
cmake --build "$work/qt-build" -j "$jobs" >"$work/qt-build.log" 2>&1 ||
    { grep -B5 -A20 -m3 "FAILED\|error:" "$work/qt-build.log" >&2; exit 1; }
cmake --install "$work/qt-build" >/dev/null
echo "Qt built in $((SECONDS - start)) s" >&2

cd "$cache"
rm -rf "$work"
touch "$prefix/complete"
echo "$prefix"
