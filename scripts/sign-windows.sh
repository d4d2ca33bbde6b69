#!/bin/sh
# Signs Windows programs, libraries and installers in place (Authenticode,
# SHA-256), with the certificate and private key of a PKCS #12 file:
#
#   PULSIDOR_SIGN_PKCS12=signer.p12 PULSIDOR_SIGN_PASSWORD_FILE=password.txt \
#   [PULSIDOR_SIGN_TIMESTAMP=http://timestamp.example/] sign-windows.sh FILE...
#
# The password is read from its file by osslsigncode itself, so it never
# stands on a command line. With PULSIDOR_SIGN_TIMESTAMP, each signature is
# time-stamped by that RFC 3161 server, and stays valid after the
# certificate expires.
set -eu
: "${PULSIDOR_SIGN_PKCS12:?the certificate, a PKCS #12 file}"
: "${PULSIDOR_SIGN_PASSWORD_FILE:?the file holding its password}"
for file in "$@"; do
    signed="$file.signed"
    rm -f "$signed"
    # shellcheck disable=SC2086
    if ! osslsigncode sign -pkcs12 "$PULSIDOR_SIGN_PKCS12" -readpass "$PULSIDOR_SIGN_PASSWORD_FILE" \
        -h sha256 -n PULSIDOR ${PULSIDOR_SIGN_TIMESTAMP:+-ts "$PULSIDOR_SIGN_TIMESTAMP"} \
        -in "$file" -out "$signed" >"$signed.log" 2>&1; then
        echo "sign-windows.sh: $file could not be signed:" >&2
        cat "$signed.log" >&2
        rm -f "$signed" "$signed.log"
        exit 1
    fi
    rm -f "$signed.log"
    mv "$signed" "$file"
done
