#!/usr/bin/env bash
# The dependency check against fake package tools: each case gives the packages named in the
# install script, the dependencies installed with them, the base packages and who owns each file
# configure found or program the tests run, and what the check must say.
set -uo pipefail
check=${1:?usage: $0 path/to/check-deps.sh}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Fake dpkg -S, dpkg-query -W, apt-cache depends and pkg-config over the files of one case.
mkdir -p "$work/bin"
cat >"$work/bin/dpkg" <<'FAKE'
#!/usr/bin/env bash
[[ "$1" == "-S" ]] || exit 2
hit=$(awk -v p="$2" '$1 == p { print $2 }' "$FAKE/owners")
[[ -n "$hit" ]] || { echo "dpkg-query: no path found matching pattern $2" >&2; exit 1; }
echo "$hit:amd64: $2"
FAKE
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
pkg=${!#}
hit=$(awk -v p="$pkg" '$1 == p { print $2, $3 }' "$FAKE/base")
[[ -n "$hit" ]] || exit 1
echo "$hit"
FAKE
cat >"$work/bin/apt-cache" <<'FAKE'
#!/usr/bin/env bash
# Each package once, with its dependencies under it, recursively, as --recurse prints them.
queue=()
for a in "$@"; do [[ "$a" == -* || "$a" == depends ]] || queue+=("$a"); done
declare -A seen=()
while [[ ${#queue[@]} -gt 0 ]]; do
  p=${queue[0]}; queue=("${queue[@]:1}")
  [[ -n "${seen[$p]:-}" ]] && continue
  seen[$p]=1
  echo "$p"
  for d in $(awk -v p="$p" '$1 == p { print $2 }' "$FAKE/deps"); do
    echo "  Depends: $d"
    queue+=("$d")
  done
done
FAKE
cat >"$work/bin/pkg-config" <<'FAKE'
#!/usr/bin/env bash
echo "$FAKE/files/pc"
FAKE
cat >"$work/bin/install-deps" <<'FAKE'
#!/usr/bin/env bash
cat "$FAKE/named"
FAKE
chmod +x "$work/bin/"*

failures=0
# case NAME EXPECTED_STATUS EXPECTED_TEXT NAMED DEPS BASE CACHE_LINES OWNERS PROGRAMS
#   NAMED: packages, blank-separated; DEPS: "pkg>dep" pairs; BASE: "pkg:yes|no:priority";
#   CACHE_LINES: CMakeCache lines with @ for the case folder; OWNERS: "relative-path>pkg";
#   PROGRAMS: names the tests run (a name beginning with "-" is listed but not installed).
run_case() {
  local name=$1 want_status=$2 want_text=$3 named=$4 deps=$5 base=$6 cache=$7 owners=$8 programs=$9
  local dir="$work/$name"
  mkdir -p "$dir/build" "$dir/files/pc" "$dir/progs"
  export FAKE=$dir
  tr ' ' '\n' <<<"$named" >"$dir/named"
  : >"$dir/deps"; for d in $deps; do echo "${d%%>*} ${d#*>}" >>"$dir/deps"; done
  : >"$dir/base"; for b in $base; do IFS=: read -r p e pr <<<"$b"; echo "$p $e $pr" >>"$dir/base"; done
  : >"$dir/owners"
  for o in $owners; do
    local rel=${o%%>*} pkg=${o#*>}
    mkdir -p "$(dirname "$dir/files/$rel")"; touch "$dir/files/$rel"
    echo "$dir/files/$rel $pkg" >>"$dir/owners"
  done
  : >"$dir/build/CMakeCache.txt"
  while IFS= read -r line; do
    [[ -n "$line" ]] || continue
    line=${line//@/$dir/files}
    echo "$line" >>"$dir/build/CMakeCache.txt"
    if [[ "$line" == *:FILEPATH=* ]]; then  # the file configure found is there
      mkdir -p "$(dirname "${line#*=}")"; touch "${line#*=}"
    fi
  done <<<"$cache"
  : >"$dir/programs.txt"
  for p in $programs; do
    if [[ "$p" == -* ]]; then
      echo "${p#-}" >>"$dir/programs.txt"
    else
      echo "$p" >>"$dir/programs.txt"
      printf '#!/bin/sh\n' >"$dir/progs/$p"; chmod +x "$dir/progs/$p"
      echo "$dir/progs/$p $p-pkg" >>"$dir/owners"
    fi
  done
  local out status
  out=$(PATH="$work/bin:$dir/progs:/usr/bin:/bin" TV_INSTALL_DEPS="$work/bin/install-deps" \
        TV_PROGRAMS_LIST="$dir/programs.txt" bash "$check" "$dir/build" 2>&1)
  status=$?
  if [[ $status -ne $want_status || "$out" != *"$want_text"* ]]; then
    echo "FAIL $name: status $status (want $want_status), output:"
    sed 's/^/    /' <<<"$out"
    echo "    (want the text: $want_text)"
    failures=$((failures + 1))
  else
    echo "PASS $name"
  fi
}

run_case named 0 "come from named packages" \
  "libfoo-dev" "" "" "FOO_LIBRARY:FILEPATH=@/libfoo.so" "libfoo.so>libfoo-dev" ""
run_case pulled-in-as-dependency 0 "come from named packages" \
  "libfoo-dev" "libfoo-dev>libfoo1" "" "FOO_LIBRARY:FILEPATH=@/libfoo.so.1" "libfoo.so.1>libfoo1" ""
run_case dependency-of-a-dependency 0 "come from named packages" \
  "libfoo-dev" "libfoo-dev>libfoo1 libfoo1>libbar2" "" "BAR:FILEPATH=@/libbar.so.2" "libbar.so.2>libbar2" ""
run_case missing 1 "libbaz-dev is not named in scripts/install-deps.sh (BAZ_LIBRARY" \
  "libfoo-dev" "libfoo-dev>libfoo1" "" "BAZ_LIBRARY:FILEPATH=@/libbaz.so" "libbaz.so>libbaz-dev" ""
run_case essential-package 0 "come from named packages" \
  "libfoo-dev" "" "coreutils:yes:required" "CP:FILEPATH=@/cp" "cp>coreutils" ""
run_case optional-package-not-named 1 "libqux-dev is not named" \
  "libfoo-dev" "" "libqux-dev:no:optional" "QUX:FILEPATH=@/libqux.so" "libqux.so>libqux-dev" ""
run_case file-of-no-package 1 "no Debian package owns" \
  "libfoo-dev" "" "" "LOCAL:FILEPATH=@/local/libhand.so" "other>libfoo-dev" ""
run_case cmake-package-missing 1 "qt6-opengl-dev is not named in scripts/install-deps.sh (CMake package Qt6OpenGL" \
  "qt6-base-dev" "" "" "Qt6OpenGL_DIR:PATH=@/cmake/Qt6OpenGL" "cmake/Qt6OpenGL/Qt6OpenGLConfig.cmake>qt6-opengl-dev" ""
run_case cmake-package-named 0 "come from named packages" \
  "qt6-base-dev" "" "" "Qt6Gui_DIR:PATH=@/cmake/Qt6Gui" "cmake/Qt6Gui/Qt6GuiConfig.cmake>qt6-base-dev" ""
run_case pkg-config-module-missing 1 "libsqlite3-dev is not named in scripts/install-deps.sh (pkg-config module sqlite3" \
  "libfoo-dev" "" "" "SQLITE3_MODULE_NAME:INTERNAL=sqlite3" "pc/sqlite3.pc>libsqlite3-dev" ""
run_case program-named 0 "come from named packages" \
  "pdftotext-pkg" "" "" "" "" "pdftotext"
run_case program-not-named 1 "zbarimg-pkg is not named in scripts/install-deps.sh (program zbarimg run by the tests" \
  "pdftotext-pkg" "" "" "" "" "pdftotext zbarimg"
run_case program-not-installed 1 "the tests run no-such-reader, which is not installed" \
  "libfoo-dev" "" "" "" "" "-no-such-reader"
run_case build-folder-ignored 0 "come from named packages" \
  "libfoo-dev" "" "" "OWN:FILEPATH=@/../build/tool" "" ""

if [[ $failures -gt 0 ]]; then
  echo "$failures case(s) failed"
  exit 1
fi
