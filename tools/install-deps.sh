#!/usr/bin/env bash
# Installs the Debian packages (and locales) that the named purposes need; only
# what is missing. Installing needs root, or sudo.
#
#   tools/install-deps.sh build run          # make run
#   tools/install-deps.sh build run package  # make package
#   tools/install-deps.sh build windows      # make windows
#   tools/install-deps.sh build windows windows_package    # make windows-package
#   tools/install-deps.sh build run package test windows windows_package   # make test
#
# Each purpose is a plain list below, one line per reason: add a line where a
# new test or tool needs a package; a new purpose is a new <name>_packages list.
# The lists are read by their names, which shellcheck cannot follow:
# shellcheck disable=SC2034
set -euo pipefail

# Building the program.
build_packages=(
    g++ make cmake pkg-config
    qt6-base-dev libjpeg62-turbo-dev
    dpkg-dev                                        # dpkg-buildflags: Debian's hardening flags
    qt6-base-private-dev libxcb1-dev                # the plugin for colour-mapped X screens
    libwayland-dev                                  # telling a Wayland compositor a box is modal
)
# Running it: the window font it substitutes by name.
run_packages=(
    fonts-dejavu-core
)
# `make run` without a display: a virtual X server with a window manager, and
# the screenshot it saves.
headless_packages=(
    xvfb xauth openbox x11-utils xdotool imagemagick
)
# `make package`: the file type probe CPack uses before dpkg-shlibdeps.
package_packages=(
    file
)
# `make format`.
format_packages=(
    clang-format
)
# `make test`.
test_packages=(
    clang libclang-rt-14-dev                        # sanitizer build and fuzz targets
    xvfb xauth openbox x11-utils xdotool imagemagick    # real-window tests, screenshots
    dbus at-spi2-core python3-pyatspi               # accessibility tests
    locales                                         # decimal separator tests
    librsvg2-bin                                    # the scalable icon, drawn for comparison
    desktop-file-utils appstream lintian            # the package's validators
    qt6-translations-l10n                           # Qt's texts in the user's language
    weston qt6-wayland                              # the Wayland session tests
    mutter kwin-wayland kwin-style-breeze           # ... under GNOME's and KDE's compositors
    libjpeg-turbo-progs                             # djpeg: the bitmaps they compare with
    wine64 fonts-wine xclip                         # the Windows tests under Wine, in Wine's own fonts
    icoutils                                        # wrestool: the resources in mean.exe
)
# `make windows`: the cross compiler, and nasm for libjpeg-turbo's SIMD code
# (dpkg-dev, for apt-get source, comes with building).
windows_packages=(
    g++-mingw-w64-x86-64-posix nasm ninja-build
    qt6-translations-l10n                           # Qt's texts, shipped in translations/
)
# `make windows-package`: the installer's maker.
windows_package_packages=(
    nsis
)
# Locales a purpose generates, as <name>_locales.
test_locales=(uk_UA.UTF-8 de_DE.UTF-8 ps_AF.UTF-8)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "error: installing needs root; run as root or install sudo: $*" >&2
        exit 1
    fi
}

install_missing_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

generate_missing_locales() {
    local have wanted normal missing=()
    have=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/')
    for wanted in "$@"; do
        normal=$(echo "$wanted" | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/')
        grep -qx "$normal" <<<"$have" || missing+=("$wanted")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    echo "Generating locales: ${missing[*]}"
    for wanted in "${missing[@]}"; do
        as_root sed -i "s/^# *\(${wanted} UTF-8\)/\1/" /etc/locale.gen
        grep -q "^${wanted} UTF-8" /etc/locale.gen ||
            echo "${wanted} UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    done
    as_root locale-gen >/dev/null
}

if [ $# -eq 0 ]; then
    set -- build run
fi
packages=()
locales=()
for purpose in "$@"; do
    if ! declare -p "${purpose}_packages" >/dev/null 2>&1; then
        echo "error: no purpose '$purpose' in $0" >&2
        exit 2
    fi
    declare -n purpose_packages="${purpose}_packages"
    packages+=("${purpose_packages[@]}")
    unset -n purpose_packages
    if declare -p "${purpose}_locales" >/dev/null 2>&1; then
        declare -n purpose_locales="${purpose}_locales"
        locales+=("${purpose_locales[@]}")
        unset -n purpose_locales
    fi
done

install_missing_packages "${packages[@]}"
[ ${#locales[@]} -eq 0 ] || generate_missing_locales "${locales[@]}"
