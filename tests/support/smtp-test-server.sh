#!/usr/bin/env bash
# A private mail server on loopback for the e-mail tests: Exim (Debian's exim4-daemon-light) with
# a configuration, spool, log and mail folder of its own, so that several test runs can have one
# each at the same time.
#
#   smtp-test-server.sh DIR STARTTLS_PORT TLS_PORT PLAIN_PORT USER  < password
#
# Makes in DIR a test CA (ca.crt), a second CA nobody trusts (other-ca.crt), a server certificate
# for localhost (not 127.0.0.1) signed by the test CA, and a password table holding USER with the
# password read from standard input (stored as a SHA-512 crypt hash). Then runs Exim in the
# foreground, listening on 127.0.0.1:
#   STARTTLS_PORT  STARTTLS offered; login offered only after it
#   TLS_PORT       TLS from the first byte (SMTPS)
#   PLAIN_PORT     no TLS offered, login offered in the clear (a client must refuse it)
# Mail is accepted only after a login and delivered to the maildir DIR/maildir (new mail in
# DIR/maildir/new); the server's log is DIR/log/mainlog. Stop it with SIGTERM.
set -euo pipefail

if [[ $# -ne 5 ]]; then
  echo "usage: $0 DIR STARTTLS_PORT TLS_PORT PLAIN_PORT USER < password" >&2
  exit 2
fi
dir=$(realpath "$1")
starttls_port=$2 tls_port=$3 plain_port=$4 user=$5
IFS= read -r password || true

# The programs this script runs beyond the base system are listed with the tests' programs, which
# the dependency check maps to the packages scripts/install-deps.sh must name.
listed="$(dirname "$(realpath "$0")")/programs.txt"
for program in exim4 openssl; do
  grep -qx "$program" "$listed" || { echo "$program is not listed in $listed" >&2; exit 3; }
done

exim=$(command -v exim4 || command -v /usr/sbin/exim4 || true)
if [[ -z "$exim" ]]; then
  echo "exim4 is not installed (scripts/install-deps.sh installs exim4-daemon-light)" >&2
  exit 3
fi

# Exim started as root with its own configuration gives up root for its exim user, which then
# owns the spool and the delivered mail; started by anybody else it runs as that user.
if [[ $(id -u) -eq 0 ]]; then
  owner=$("$exim" -bP exim_user 2>/dev/null | sed 's/.*= *//')
  owner=${owner:-Debian-exim}
else
  owner=$(id -un)
fi

mkdir -p "$dir/spool" "$dir/log" "$dir/maildir"
chmod 711 "$dir"  # the exim user must reach its files inside
cd "$dir"

make_ca() {  # name subject
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
    -keyout "$1.key" -out "$1.crt" -subj "/CN=$2" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}
make_ca ca "Tallyvane test CA"
make_ca other-ca "Untrusted test CA"
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout server.key -out server.csr \
  -subj "/CN=localhost" 2>/dev/null
printf 'basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName=DNS:localhost\n' > server.ext
openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 -extfile server.ext \
  -out server.crt 2>/dev/null
rm -f server.csr server.ext ca.key ca.srl other-ca.key

printf '%s: %s\n' "$user" "$(printf '%s' "$password" | openssl passwd -6 -stdin)" > passwd
chmod 600 server.key passwd
chown "$owner" server.key passwd spool log maildir

cat > exim.conf <<EOF
primary_hostname = localhost
local_interfaces = <; 127.0.0.1
daemon_smtp_ports = $starttls_port : $tls_port : $plain_port
tls_on_connect_ports = $tls_port
tls_advertise_hosts = \${if eq{\$received_port}{$plain_port}{}{*}}
tls_certificate = $dir/server.crt
tls_privatekey = $dir/server.key
auth_advertise_hosts = \${if or{{eq{\$received_port}{$plain_port}}{!eq{\$tls_in_cipher}{}}}{*}{}}
spool_directory = $dir/spool
log_file_path = $dir/log/%slog
pid_file_path = $dir/exim.pid
keep_environment =
host_lookup =
rfc1413_hosts =
acl_smtp_rcpt = check_rcpt

begin acl
check_rcpt:
  accept authenticated = *
  deny message = Authentication required

begin routers
everyone:
  driver = accept
  transport = to_maildir

begin transports
to_maildir:
  driver = appendfile
  directory = $dir/maildir
  maildir_format
  create_directory
  user = $owner
  envelope_to_add
  return_path_add

begin authenticators
plain:
  driver = plaintext
  public_name = PLAIN
  server_prompts = :
  server_condition = \${if crypteq{\$auth3}{\${lookup{\$auth2}lsearch{$dir/passwd}{\$value}{*}}}}
  server_set_id = \$auth2
login:
  driver = plaintext
  public_name = LOGIN
  server_prompts = <| Username:: | Password::
  server_condition = \${if crypteq{\$auth2}{\${lookup{\$auth1}lsearch{$dir/passwd}{\$value}{*}}}}
  server_set_id = \$auth1
EOF

exec "$exim" -C "$dir/exim.conf" -bdf
