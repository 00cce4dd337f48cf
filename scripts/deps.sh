#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when any is missing.
# Sourced by run.sh and test.sh; safe to run again. `deps.sh package` adds what
# scripts/package-test.sh needs beyond the tests.
set -euo pipefail

VELMORA_PACKAGES=(
    cmake g++ make ninja-build pkg-config
    qt6-base-dev qt6-svg-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
    # lupdate and lrelease: the windows' translations.
    qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-noto-cjk
    xvfb xdotool imagemagick x11-utils xclip
    chromium
    # The install and package check: dpkg-shlibdeps, desktop-file-validate, setpriv.
    dpkg-dev desktop-file-utils util-linux
)
if [ "${1:-}" = package ]; then VELMORA_PACKAGES+=(debootstrap); fi

missing=()
for p in "${VELMORA_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root=()
    if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get update -q
    "${as_root[@]}" apt-get install -y -q "${missing[@]}"
fi
