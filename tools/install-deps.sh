#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and the
# locales the separator tests use. Only what is missing is installed.
set -euo pipefail

packages=(
    g++ make cmake pkg-config qt6-base-dev libjpeg62-turbo-dev libjpeg-turbo-progs
    fonts-dejavu-core clang clang-format libclang-rt-14-dev
    xvfb xauth openbox xdotool x11-utils imagemagick
    dbus at-spi2-core python3-pyatspi locales
)
locales_wanted=(uk_UA.UTF-8 de_DE.UTF-8 ps_AF.UTF-8)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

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

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

have_locales=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/')
locales_missing=()
for wanted in "${locales_wanted[@]}"; do
    normal=$(echo "$wanted" | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/')
    if ! grep -qx "$normal" <<<"$have_locales"; then
        locales_missing+=("$wanted")
    fi
done
if [ ${#locales_missing[@]} -gt 0 ]; then
    echo "Generating locales: ${locales_missing[*]}"
    for wanted in "${locales_missing[@]}"; do
        as_root sed -i "s/^# *\(${wanted} UTF-8\)/\1/" /etc/locale.gen
        grep -q "^${wanted} UTF-8" /etc/locale.gen || echo "${wanted} UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    done
    as_root locale-gen >/dev/null
fi
