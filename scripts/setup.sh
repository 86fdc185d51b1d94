#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), quietly and without asking.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins libsqlite3-dev sqlite3
          libcpp-httplib-dev libmicrohttpd-dev nlohmann-json3-dev zlib1g-dev libgtest-dev libgmock-dev googletest
          libbenchmark-dev fonts-dejavu-core python3
          # the fuzz preset: clang with libFuzzer and the sanitizer runtimes
          clang libclang-rt-14-dev
          # the web remote's test in a real browser
          chromium chromium-driver python3-selenium
          # the Debian package: built, judged, its units verified, installed into a scratch root
          dpkg-dev lintian systemd man-db strace
          # LIRC's client programs (irsend, irw, irexec) judge the lircd socket, its simulator
          # (irsimsend, irsimreceive) the remote definitions in and out; its daemon is never run
          lirc
          # the MQTT bridge: its client library, and a real broker and clients for the tests
          libmosquitto-dev mosquitto mosquitto-clients)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
