#!/usr/bin/env bash
# Makes a local development CA and a server certificate for localhost and 127.0.0.1 signed by
# it, for running tidewell-backend over HTTPS. The program trusts the CA through the deployment
# setting extra_ca_file; nothing is added to the system's trust store.
#
#   scripts/make-dev-certs.sh DIR
#
# Writes DIR/ca.pem, DIR/ca.key, DIR/server.pem (server certificate followed by the CA) and
# DIR/server.key. Idempotent: files that are present, match each other and stay valid for at
# least 30 more days are kept.
#
# The keys are RSA: Wine (8.0) rejects an ECDSA signature whose r or s is shorter than the
# curve's size (about one signature in 128) as "The signature of the certificate is invalid",
# so an EC development CA would now and then leave the Windows program unable to connect.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
dir=$1
mkdir -p "$dir"
umask 077

ca_key=$dir/ca.key ca_pem=$dir/ca.pem
server_key=$dir/server.key server_pem=$dir/server.pem
month=$((30 * 24 * 3600))

still_good() { # certificate file, optional CA file
  [ -s "$1" ] || return 1
  openssl x509 -in "$1" -noout -checkend "$month" >/dev/null 2>&1 || return 1
  openssl x509 -in "$1" -noout -text 2>/dev/null | grep -q 'Public Key Algorithm: rsaEncryption' || return 1
  if [ $# -eq 2 ]; then
    openssl verify -CAfile "$2" "$1" >/dev/null 2>&1 || return 1
  fi
}

if ! still_good "$ca_pem" || [ ! -s "$ca_key" ]; then
  openssl req -x509 -new -nodes -newkey rsa:2048 \
    -keyout "$ca_key" -out "$ca_pem" -days 3650 -sha256 \
    -subj "/O=Tidewell development/CN=Tidewell Dev CA" \
    -addext "basicConstraints=critical,CA:TRUE,pathlen:0" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
  rm -f "$server_pem" "$server_key" # a new CA invalidates the old server certificate
fi

if ! still_good "$server_pem" "$ca_pem" || [ ! -s "$server_key" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cat >"$work/ext.cnf" <<'CNF'
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature,keyEncipherment
extendedKeyUsage=serverAuth
subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1
CNF
  openssl req -new -nodes -newkey rsa:2048 \
    -keyout "$server_key" -out "$work/server.csr" -subj "/O=Tidewell development/CN=localhost" 2>/dev/null
  openssl x509 -req -in "$work/server.csr" -CA "$ca_pem" -CAkey "$ca_key" -CAcreateserial \
    -CAserial "$work/ca.srl" -out "$work/server.crt" -days 825 -sha256 -extfile "$work/ext.cnf" 2>/dev/null
  cat "$work/server.crt" "$ca_pem" >"$server_pem"
fi

chmod 600 "$ca_key" "$server_key"
chmod 644 "$ca_pem" "$server_pem"
echo "$dir"
