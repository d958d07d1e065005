#!/usr/bin/env bash
# scripts/build.sh PRESET [TARGET...]: configures once, then builds with Ninja.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
preset=${1:-release}; shift || true
extra=()
# CI treats warnings as errors.
[ "${CI:-}" = "true" ] && extra+=(-DNIMBREL_WERROR=ON)
if [ ! -f "build/$preset/build.ninja" ] || [ ${#extra[@]} -gt 0 ]; then
  cmake --preset "$preset" "${extra[@]}" >/dev/null
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build --preset "$preset" "${targets[@]}"
