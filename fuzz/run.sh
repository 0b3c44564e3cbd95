#!/usr/bin/env bash
# Builds every fuzz target with clang and runs each one for a while.
# Usage: bash fuzz/run.sh [seconds per target] [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
# Reports end the process with their own code, with stacks to read.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
seconds="${1:-60}"
build="${2:-build/fuzz}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DORVANE_FUZZ=ON -DORVANE_WERROR="${ORVANE_WERROR:-OFF}" >/dev/null
cmake --build "$build" --parallel

shopt -s nullglob
targets=("$build"/fuzz/*_fuzz)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets yet"
  exit 0
fi
# Seeds from the packs the build just generated, beside the committed ones.
python3 fuzz/make_seeds.py "$build/bin" "$build/seeds"
mkdir -p "$build/findings"
for target in "${targets[@]}"; do
  name="$(basename "$target")"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  for folder in "fuzz/seeds/$name" "$build/seeds/$name"; do
    [ -d "$folder" ] && seeds+=("$folder")
  done
  echo "== $name: $seconds s"
  # Memory beyond 2 GiB or one allocation beyond 512 MiB counts as a finding.
  # A sanitizer report counts even where the run went on after it.
  if ! "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 \
      -timeout=10 -print_final_stats=0 -artifact_prefix="$build/findings/" "$corpus" "${seeds[@]}" 2>"$build/$name.log" ||
    grep -qE 'runtime error:|ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|libFuzzer)' \
      "$build/$name.log"; then
    tail -n 60 "$build/$name.log"
    echo "fuzz target $name found a fault"
    exit 1
  fi
done
echo "every fuzz target ran clean"
