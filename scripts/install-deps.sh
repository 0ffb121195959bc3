#!/usr/bin/env bash
# Installs what building, testing and running Ferrox Stomp needs on Debian 12 (run as root). Idempotent: packages
# already present are not touched and apt is not called at all when nothing is missing.
set -euo pipefail

packages=(
    build-essential cmake pkg-config ccache
    juce-modules-source libx11-dev libfftw3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth x11-utils xdotool imagemagick
    # what the VST3 validators that scripts/test.sh runs need at run time
    libasound2 libfreetype6 libpng16-16 libjpeg62-turbo
    fonts-paratype fonts-font-awesome
    liblilv-dev lv2-dev sordi
    jackd2 libjack-jackd2-dev
    dpkg-dev file lintian desktop-file-utils librsvg2-bin lilv-utils
)

"$(dirname "$0")/install-packages.sh" "${packages[@]}"
