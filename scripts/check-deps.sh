#!/usr/bin/env bash
# Proves that scripts/install-deps.sh names everything the build and the tests use, so that a
# fresh machine needs nothing else:
#
#   scripts/check-deps.sh BUILD_DIR
#
# Run after configure. It takes every file the configure step found (CMake package
# configuration files, pkg-config files, libraries and tools recorded in BUILD_DIR/CMakeCache.txt)
# and every program the tests run (tests/support/programs.txt), finds the Debian package that
# owns each (dpkg -S), and fails, naming the package and what needs it, when that package is
# neither named in scripts/install-deps.sh, nor installed as a dependency of a named one
# (apt-cache depends --recurse --installed), nor part of every Debian system (Essential or of
# priority required).
#
# For its own tests the inputs can be replaced: TV_INSTALL_DEPS (a command printing the named
# packages), TV_PROGRAMS_LIST (the programs file); dpkg, dpkg-query and apt-cache are taken from
# the PATH.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
build_dir=${1:?usage: $0 BUILD_DIR}
cache="$build_dir/CMakeCache.txt"
install_deps=${TV_INSTALL_DEPS:-"$here/install-deps.sh"}
programs_list=${TV_PROGRAMS_LIST:-"$top/tests/support/programs.txt"}

if [[ ! -r "$cache" ]]; then
  echo "check-deps: $cache is missing; configure first" >&2
  exit 2
fi
build_abs=$(cd "$build_dir" && pwd -P)

named=$("$install_deps" --list) || { echo "check-deps: cannot read the named packages" >&2; exit 2; }
declare -A allowed=()
for p in $named; do allowed[$p]=1; done
# What the named packages pull in, as installed here.
# shellcheck disable=SC2086
while IFS= read -r line; do
  [[ "$line" == " "* || -z "$line" ]] && continue
  line=${line#<}; line=${line%>}
  allowed[${line%%:*}]=1
done < <(apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
           --no-breaks --no-replaces --no-enhances $named 2>/dev/null)

# Packages on every Debian system need no name.
is_base() {
  local fields
  fields=$(dpkg-query -W -f='${Essential} ${Priority}' "$1" 2>/dev/null) || return 1
  [[ "$fields" == yes* || "$fields" == *" required" ]]
}

# The packages owning a file (several when a directory or a diverted file is shared). Debian 12
# merges /bin into /usr/bin, and dpkg knows some files under either name.
owners() {
  local path=$1 alt out
  out=$(dpkg -S "$path" 2>/dev/null | grep -F ": $path" | sed 's/: \/.*//')
  if [[ -z "$out" ]]; then
    case "$path" in
      /usr/bin/* | /usr/sbin/* | /usr/lib/* | /usr/lib64/*) alt=${path#/usr} ;;
      /bin/* | /sbin/* | /lib/* | /lib64/*) alt=/usr$path ;;
      *) alt= ;;
    esac
    [[ -n "$alt" ]] && out=$(dpkg -S "$alt" 2>/dev/null | grep -F ": $alt" | sed 's/: \/.*//')
  fi
  tr ',' '\n' <<<"$out" | sed 's/^ *//; s/:[a-z0-9]*$//' | grep -v '^$' | sort -u
}

failures=0
checked=0
check_file() {  # file, what needs it
  local file=$1 need=$2 real pkgs p
  # The file as configure named it (a development symlink such as libGLU.so belongs to the -dev
  # package) first, then what it points to.
  real=$(realpath -e "$file" 2>/dev/null) || real=$file
  pkgs=$(owners "$file")
  [[ "$real" != "$file" ]] && pkgs=$(printf '%s\n%s\n' "$pkgs" "$(owners "$real")" | grep -v '^$' | awk '!seen[$0]++')
  if [[ -z "$pkgs" ]]; then
    echo "check-deps: no Debian package owns $real ($need)"
    failures=$((failures + 1))
    return
  fi
  checked=$((checked + 1))
  for p in $pkgs; do
    [[ -n "${allowed[$p]:-}" ]] && return
  done
  for p in $pkgs; do
    is_base "$p" && return
  done
  echo "check-deps: $(head -n1 <<<"$pkgs") is not named in scripts/install-deps.sh ($need: $file)"
  failures=$((failures + 1))
}

# What configure found: package configuration folders (<Name>_DIR) and the files and tools it
# recorded (FILEPATH), outside the build folder.
while IFS= read -r line; do
  [[ "$line" == "//"* || "$line" == "#"* || "$line" != *=* ]] && continue
  key=${line%%:*}
  rest=${line#*:}
  type=${rest%%=*}
  value=${rest#*=}
  [[ "$value" == /* ]] || continue
  case "$(realpath -m "$value")" in "$build_abs"/*) continue ;; esac
  if [[ "$type" == PATH && "$key" == *_DIR && -d "$value" ]]; then
    shopt -s nullglob
    configs=("$value"/*Config.cmake "$value"/*-config.cmake)
    shopt -u nullglob
    for f in "${configs[@]}"; do check_file "$f" "CMake package ${key%_DIR}"; done
  elif [[ "$type" == FILEPATH && -e "$value" ]]; then
    check_file "$value" "$key"
  fi
done <"$cache"

# The pkg-config modules configure read (<PREFIX>_MODULE_NAME) and their .pc files.
while IFS= read -r module; do
  dir=$(pkg-config --variable=pcfiledir "$module" 2>/dev/null)
  if [[ -n "$dir" && -e "$dir/$module.pc" ]]; then
    check_file "$dir/$module.pc" "pkg-config module $module"
  else
    echo "check-deps: pkg-config module $module has no .pc file here"
    failures=$((failures + 1))
  fi
done < <(sed -n 's/^[A-Za-z0-9_]*_MODULE_NAME:INTERNAL=\(.\+\)$/\1/p' "$cache" | sort -u)

# The programs the tests run.
while IFS= read -r name; do
  name=${name%%#*}
  name=$(tr -d '[:space:]' <<<"$name")
  [[ -z "$name" ]] && continue
  # The PostgreSQL server's programs live under their version (/usr/lib/postgresql/15/bin),
  # where tests/support/Programs.cpp finds them too.
  pg_bins=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -t/ -k5 -rn | tr '\n' ':')
  path=$(PATH="$PATH:/usr/sbin:/sbin:$pg_bins" command -v "$name" 2>/dev/null)
  if [[ -z "$path" ]]; then
    echo "check-deps: the tests run $name, which is not installed"
    failures=$((failures + 1))
    continue
  fi
  # A program that a user's PATH puts ahead of Debian's (pyenv's python3) is not what a fresh
  # machine runs: Debian's own one of the name is checked instead.
  if [[ -z "$(owners "$(realpath -e "$path" 2>/dev/null || echo "$path")")" && -z "$(owners "$path")" ]]; then
    debian=$(PATH="/usr/bin:/bin:/usr/sbin:/sbin" command -v "$name" 2>/dev/null)
    [[ -n "$debian" ]] && path=$debian
  fi
  check_file "$path" "program $name run by the tests"
done <"$programs_list"

if [[ $failures -gt 0 ]]; then
  echo "check-deps: $failures missing; name the packages in scripts/install-deps.sh" >&2
  exit 1
fi
echo "check-deps: the $checked files and programs the build and tests use come from named packages"
