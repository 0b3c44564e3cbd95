#!/usr/bin/env bash
# Orvane's one entry point for developers and CI.
#   bash dev.sh start   install what is missing, build the program and its
#                       packs only (build/program), start the program
#   bash dev.sh test    install what is missing, build twice (plain and with
#                       ASan+UBSan), run every test in both, smoke-run the fuzzers
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  cmake ninja-build g++ clang-14 libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libjpeg-dev libbz2-dev liblzma-dev libdeflate-dev
  zip unzip 7zip python3
  libcairo2-dev libzip-dev fonts-dejavu-core imagemagick libjpeg-turbo-progs
  libsdl2-dev libx11-dev libxss-dev xvfb x11-utils openbox xdotool
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
}

jobs="$(nproc)"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

build() {  # folder, extra cmake arguments...
  local dir="$1"; shift
  cmake -S . -B "$dir" -G Ninja -DORVANE_WERROR="$werror" "$@"
  cmake --build "$dir" --parallel "$jobs"
}

# Window tests need an X display: without one, start a private Xvfb.
start_display() {
  [ -n "${DISPLAY:-}" ] && return
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  local display=":$n"
  # -noreset: a server that resets when its last client leaves drops the
  # next test's connection now and then.
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  export DISPLAY="$display"
  for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && return
    sleep 0.1
  done
  echo "Xvfb did not start on $display" >&2
  exit 1
}

run_tests() {  # folder
  ctest --test-dir "$1" --output-on-failure --parallel "$jobs" --timeout 900
}

# The window tests once more under a window manager, which frames, moves
# and covers windows where a bare X server does not: openbox on an X server
# of its own, whose number Xvfb picks itself.
window_tests='^(SdlPlatform|MainFormOnDisplayTest)\.'
run_window_tests_under_openbox() {  # folder
  local number_file
  number_file="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
  local xvfb=$!
  for _ in $(seq 100); do [ -s "$number_file" ] && break; sleep 0.1; done
  local display=":$(head -n 1 "$number_file")"
  rm -f "$number_file"
  DISPLAY="$display" openbox >/dev/null 2>&1 &
  local wm=$!
  local ready=false
  for _ in $(seq 100); do
    DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && ready=true && break
    sleep 0.1
  done
  local status=1
  if ! $ready; then
    echo "openbox did not start on $display" >&2
  else
    status=0
    DISPLAY="$display" ctest --test-dir "$1" --output-on-failure --timeout 300 -R "$window_tests" || status=$?
  fi
  kill "$wm" "$xvfb" 2>/dev/null || true
  wait "$wm" "$xvfb" 2>/dev/null || true
  return "$status"
}

case "${1:-}" in
  start)
    install_missing
    # A folder of its own without tests or benchmarks: the first window comes
    # after the program and its packs are built, not after everything.
    build build/program -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_TESTS=OFF -DORVANE_BENCH=OFF
    exec build/program/bin/orvane
    ;;
  test)
    install_missing
    start_display
    build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
    run_tests build/release
    run_window_tests_under_openbox build/release
    build build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_SANITIZE=ON -DORVANE_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 run_tests build/asan
    ORVANE_WERROR="$werror" bash fuzz/run.sh "${ORVANE_FUZZ_SECONDS:-10}" build/fuzz
    ;;
  *)
    echo "usage: bash dev.sh start | test" >&2
    exit 2
    ;;
esac
