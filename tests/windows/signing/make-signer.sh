#!/bin/sh
# Makes a throwaway code-signing certificate for the tests, valid two days,
# self-signed, in the folder DIR:
#
#   make-signer.sh DIR
#
#   DIR/signer.pem    the certificate, the root a verifier is told to trust
#   DIR/signer.p12    the certificate and its private key (PULSIDOR_SIGN_PKCS12)
#   DIR/password      the password of signer.p12 (PULSIDOR_SIGN_PASSWORD_FILE)
set -eu
dir=$1
mkdir -p "$dir"
umask 077
cat >"$dir/signer.cnf" <<'END'
[req]
distinguished_name = dn
x509_extensions = ext
prompt = no
[dn]
CN = PULSIDOR test signer
O = PULSIDOR tests
[ext]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
END
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -config "$dir/signer.cnf" \
    -keyout "$dir/signer.key" -out "$dir/signer.pem" 2>/dev/null
head -c 24 /dev/urandom | base64 >"$dir/password"
openssl pkcs12 -export -inkey "$dir/signer.key" -in "$dir/signer.pem" -out "$dir/signer.p12" \
    -passout "file:$dir/password"
rm -f "$dir/signer.key"
