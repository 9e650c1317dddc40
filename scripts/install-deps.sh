#!/usr/bin/env bash
# Installs the Debian packages the application and its tests need, and nothing when they are
# all present already. Every dependency of the project is named here and nowhere else;
# scripts/check-deps.sh proves after configure that the build and the tests use nothing else.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config ccache
  # Qt 6: widgets, SQL with the SQLite driver, printing, charts, tests
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6sql6-sqlite
  # books shared by several machines: the PostgreSQL driver of Qt SQL, libpq for its statements,
  # and the server the tests start privately (initdb, pg_ctl)
  libqt6sql6-psql libpq-dev postgresql
  # Qt Charts needs the OpenGL module; configure also looks for GL and GLU and records what it finds
  libqt6opengl6-dev libgl-dev libglu1-mesa-dev
  # libraries called directly
  libsqlite3-dev libcurl4-openssl-dev libssl-dev libzint-dev libxlsxwriter-dev
  # time zone data for the fixed test time zone, fonts for rendered pages (Liberation Sans has
  # the metrics of the Arial the reports are designed in)
  tzdata fonts-dejavu-core fonts-liberation2
  # readers the tests use on exported files (munpack reads the MIME parts of sent mail; sqlite3
  # opens and checks the database copies of backups, and posts as another program meanwhile)
  poppler-utils zbar-tools unzip openssl libxml2-utils unrtf mpack sqlite3
  # the DBF reader that reads back the Brackwell table the transaction export writes
  python3 python3-dbf
  # the mail server the e-mail tests start on loopback (tests/support/smtp-test-server.sh)
  exim4-daemon-light
)

# --list: print the names, one a line, and install nothing (scripts/check-deps.sh reads them).
if [[ "${1:-}" == "--list" ]]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=300 update -qq
$sudo apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}"
