#!/bin/sh
# The signatures of the Windows package that scripts/package-windows.sh made
# in BUILD with the throwaway certificate of make-signer.sh in SIGNER:
#
#   check-signatures.sh BUILD SIGNER
#
# Every program and library, as staged, as the installer holds it and as
# the zip holds it, and the installer itself, carry a valid Authenticode
# signature (SHA-256) by that certificate; a byte changed in a signed
# program is caught. Then sign-windows.sh, given a time-stamp server (one
# of the test's own, on this machine), makes a time-stamped signature.
set -eu
. "$(dirname "$0")/../../support/steps.sh"
build=$1
signer=$2
[ -f "$signer/signer.pem" ] || { echo "no test certificate in $signer" >&2; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/pulsidor-signatures.XXXXXX")
server=
cleanup() {
  [ -n "$server" ] && signal_if TERM "$server" "$server_start"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
msi=$(find "$build" -maxdepth 1 -name 'pulsidor-*-x64.msi' | head -n 1)
zip=$(find "$build" -maxdepth 1 -name 'pulsidor-*-windows-x64.zip' | head -n 1)
[ -f "$msi" ] && [ -f "$zip" ] || { echo "FAIL: no installer or zip in $build" >&2; exit 1; }

failures=0
checked=0
# verify FILE [OPTIONS...]: signed, by the test's certificate, with SHA-256.
verify() {
  file=$1
  shift
  if ! osslsigncode verify -CAfile "$signer/signer.pem" "$@" -in "$file" >"$work/verify.log" 2>&1; then
    echo "FAIL: $file: no valid signature" >&2
    sed 's/^/    /' "$work/verify.log" >&2
    failures=$((failures + 1))
  elif ! grep -Eq 'Message digest algorithm *: SHA256' "$work/verify.log"; then
    echo "FAIL: $file: not signed with SHA-256" >&2
    failures=$((failures + 1))
  fi
  checked=$((checked + 1))
}
verify_binaries() {
  find "$1" -type f \( -iname '*.exe' -o -iname '*.dll' \) | sort >"$work/binaries"
  [ -s "$work/binaries" ] || { echo "FAIL: no program in $1" >&2; failures=$((failures + 1)); }
  while read -r binary; do verify "$binary"; done <"$work/binaries"
}

verify_binaries "$build/stage/PULSIDOR"
verify "$msi"
mkdir "$work/msi" "$work/zip"
(cd "$work/msi" && msiextract "$msi" >/dev/null)
verify_binaries "$work/msi"
(cd "$work/zip" && unzip -q "$zip")
verify_binaries "$work/zip"
echo "$checked signatures checked"

# A changed byte breaks the signature: the check above is not blind.
cp "$build/stage/PULSIDOR/Pulsidor.exe" "$work/changed.exe"
printf 'X' | dd of="$work/changed.exe" bs=1 seek=4096 conv=notrunc 2>/dev/null
if osslsigncode verify -CAfile "$signer/signer.pem" -in "$work/changed.exe" >/dev/null 2>&1; then
  echo "FAIL: a changed program still verifies" >&2
  failures=$((failures + 1))
fi

# Time-stamped, by a server of the test's own.
python3 "$(dirname "$0")/timestamp-server.py" "$work/tsa" >"$work/port" &
server=$!
server_start=$(started_at "$server")
tries=0
until [ -s "$work/port" ]; do
  tries=$((tries + 1))
  [ $tries -lt 300 ] || { echo "FAIL: the time-stamp server did not start" >&2; exit 1; }
  sleep 0.1
done
cp "$build/stage/PULSIDOR/Pulsidor.exe" "$work/stamped.exe"
bounded $step env PULSIDOR_SIGN_PKCS12="$signer/signer.p12" \
  PULSIDOR_SIGN_PASSWORD_FILE="$signer/password" \
  PULSIDOR_SIGN_TIMESTAMP="http://127.0.0.1:$(cat "$work/port")/" \
  sh "$(dirname "$0")/../../../scripts/sign-windows.sh" "$work/stamped.exe" ||
  { echo "FAIL: the time-stamped signature could not be made (sign-windows.sh)" >&2; exit 1; }
verify "$work/stamped.exe" -TSA-CAfile "$work/tsa/tsa.pem"
grep -Eq 'signature is timestamped|Timestamp time' "$work/verify.log" ||
  { echo "FAIL: the signature carries no time stamp" >&2; failures=$((failures + 1)); }

[ $failures = 0 ] || { echo "FAIL: $failures signature checks failed" >&2; exit 1; }
echo PASS
