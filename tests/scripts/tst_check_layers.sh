#!/usr/bin/env bash
# The layer check of the build on small source trees: what it must refuse (a subsystem header
# in src/data or src/platform, a data header in src/platform, also through "../") and what it
# must let through (a layer's own headers, the layers below, a subsystem folder's name inside
# a longer path).
set -uo pipefail
cmake_bin=${1:?usage: $0 cmake path/to/CheckLayers.cmake}
script=${2:?usage: $0 cmake path/to/CheckLayers.cmake}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check NAME EXPECTED(pass|fail) FILE LINE...: one tree holding FILE with the lines given.
check() {
  local name=$1 expected=$2 file=$3
  shift 3
  rm -rf "$work/src"
  mkdir -p "$work/src/$(dirname "$file")"
  printf '%s\n' "$@" >"$work/src/$file"
  local out got=pass
  out=$("$cmake_bin" -DSOURCE_DIR="$work/src" "-DFOLDERS=creditors;startup;labels" -P "$script" 2>&1) || got=fail
  if [[ "$got" != "$expected" ]]; then
    echo "FAIL $name: expected $expected, got $got"
    echo "$out"
    failures=$((failures + 1))
  elif [[ "$got" == fail && "$out" != *"src/$file"* ]]; then
    echo "FAIL $name: the message does not name src/$file"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

check "data includes a module" fail data/Rows.cpp '#include "creditors/RowAccess.h"'
check "platform includes a module" fail platform/report/Out.h '#include "startup/CashSummary.h"'
check "spaced include of a module" fail platform/ui/Form.cpp '  #  include "labels/LabelSizes.h"'
check "relative include of a module" fail data/Keys.h '#include "../startup/ActiveCompany.h"'
check "platform includes data" fail platform/db/Table.cpp '#include "data/Outcome.h"'
check "platform relative to data" fail platform/db/Table.cpp '#include "../../data/Outcome.h"'
check "data includes the engine" pass data/Outcome.h '#include "platform/db/Database.h"' '#include "data/Keys.h"'
check "platform folder named as a module" pass platform/labels/Sizes.cpp '#include "platform/labels/LabelSizes.h"'
check "own folder" pass platform/report/Band.cpp '#include "Band.h"' '#include <QString>'
check "a comment is no include" pass data/Keys.h '// see creditors/RowAccess.h'

[[ $failures -eq 0 ]] || { echo "$failures case(s) failed"; exit 1; }
