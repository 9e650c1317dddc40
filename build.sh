#!/usr/bin/env bash
# One entry for a fresh machine:
#   ./build.sh run    install what is missing, build, start the application
#   ./build.sh test   install what is missing, check that the list is complete, build, run every test
#   ./build.sh build  install what is missing, build only
set -euo pipefail
cd "$(dirname "$0")"

what=${1:-build}
build_dir=${BUILD_DIR:-build}

./scripts/install-deps.sh
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
# Before the tests: everything configure found and the tests run comes from a named package.
[[ "$what" == test ]] && ./scripts/check-deps.sh "$build_dir"
cmake --build "$build_dir"

case "$what" in
  run)   exec "$build_dir/src/app/tallyvane" ;;
  test)  cd "$build_dir" && ctest --output-on-failure -j "$(nproc)" --timeout 600 ;;
  build) ;;
  *) echo "usage: $0 run|test|build" >&2; exit 2 ;;
esac
