#!/usr/bin/env bash
# Installs the Debian packages Corvelle needs to build, run and test.
# Idempotent and non-interactive: only missing packages are installed.
set -euo pipefail

build_pkgs=(cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-serialport-dev qt6-svg-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  libqt6svg6 libpulse-dev librtmidi-dev libbenchmark-dev qtkeychain-qt6-dev
  libmp3lame-dev libvorbis-dev libogg-dev libflac-dev libopus-dev libopusenc-dev libsoxr-dev
  qt6-httpserver-dev qt6-websockets-dev libsystemd-dev libebur128-dev libssl-dev)
run_pkgs=(ffmpeg gstreamer1.0-pulseaudio gstreamer1.0-plugins-good gstreamer1.0-libav
  qt6-qpa-plugins libsecret-1-0)
test_pkgs=(pulseaudio pulseaudio-utils sox xvfb xauth imagemagick trayer icecast2 socat jackd2
  python3-aiosmtpd swaks openssl curl xdotool time gnome-keyring dbus libsecret-tools faketime
  chromium chromium-driver python3-selenium desktop-file-utils appstream systemd dpkg-dev file)
# Only for running the fuzz targets under libFuzzer (scripts/fuzz.sh); CI replays without them.
fuzz_pkgs=(clang-14 libclang-rt-14-dev)

want=("${build_pkgs[@]}" "${run_pkgs[@]}")
for arg in "$@"; do
  case "$arg" in
    --with-test-peers) want+=("${test_pkgs[@]}") ;;
    --with-fuzz) want+=("${fuzz_pkgs[@]}") ;;
  esac
done

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# icecast2 asks questions at install time; answer them with the defaults.
echo "icecast2 icecast2/icecast-setup boolean false" | $SUDO debconf-set-selections 2>/dev/null || true
echo "jackd2 jackd/tweak_rt_limits boolean false" | $SUDO debconf-set-selections 2>/dev/null || true
$SUDO apt-get update -q
$SUDO apt-get install -y -q -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
