#!/usr/bin/env bash
# Writes a development deployment settings file (the compact JSON object that both the program
# and tidewell-backend read) with the development device-account domain and legacy shared
# account.
#
#   scripts/make-dev-deployment.sh OUT_FILE [ORIGIN] [CA_FILE]
#
# ORIGIN defaults to https://127.0.0.1:8443, CA_FILE to empty (no extra CA). The backend only
# reads the three account values, so the file may be written before the backend's port is known
# and written again with the real origin afterwards.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 3 ]; then
  echo "usage: $0 OUT_FILE [ORIGIN] [CA_FILE]" >&2
  exit 2
fi
out=$1
origin=${2:-https://127.0.0.1:8443}
ca=${3:-}
if [ -n "$ca" ]; then
  ca=$(cd "$(dirname "$ca")" && pwd)/$(basename "$ca")
fi

# Development values only: a real deployment brings its own domain and shared password.
domain=device.tidewell.local
legacy_email=legacy-shared@$domain
legacy_password=TidewellShare1

json_escape() { printf '%s' "$1" | sed -e 's/\\/\\\\/g' -e 's/"/\\"/g'; }

mkdir -p "$(dirname "$out")"
tmp=$(mktemp "$out.XXXXXX")
printf '{"backend_origin":"%s","device_account_domain":"%s","legacy_device_email":"%s","legacy_device_password":"%s","extra_ca_file":"%s"}\n' \
  "$(json_escape "$origin")" "$domain" "$legacy_email" "$legacy_password" "$(json_escape "$ca")" >"$tmp"
chmod 600 "$tmp"
mv "$tmp" "$out"
