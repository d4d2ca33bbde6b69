#!/usr/bin/env python3
"""A time-stamp server (RFC 3161) for the signing tests, on this machine only.

    timestamp-server.py DIR

Makes its own throwaway certificate, DIR/tsa.pem (the root a verifier is
told to trust for time stamps), prints the port it listens on at
127.0.0.1, then answers each request with OpenSSL's time-stamp reply until
it is ended.
"""
import http.server
import os
import subprocess
import sys
import tempfile

folder = os.path.abspath(sys.argv[1])
os.makedirs(folder, exist_ok=True)
config = os.path.join(folder, "tsa.cnf")
with open(config, "w", encoding="ascii") as out:
    out.write(f"""[req]
distinguished_name = dn
x509_extensions = ext
prompt = no
[dn]
CN = PULSIDOR test time-stamp server
[ext]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = critical,timeStamping
[tsa]
default_tsa = here
[here]
serial = {folder}/tsa.serial
crypto_device = builtin
signer_cert = {folder}/tsa.pem
signer_key = {folder}/tsa.key
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512
accuracy = secs:1
ordering = yes
tsa_name = yes
ess_cert_id_chain = no
ess_cert_id_alg = sha256
""")
subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                "-config", config, "-keyout", os.path.join(folder, "tsa.key"),
                "-out", os.path.join(folder, "tsa.pem")], check=True, capture_output=True)
with open(os.path.join(folder, "tsa.serial"), "w", encoding="ascii") as out:
    out.write("01\n")


class TimeStamps(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with tempfile.TemporaryDirectory() as work:
            asked = os.path.join(work, "query")
            answer = os.path.join(work, "reply")
            with open(asked, "wb") as out:
                out.write(query)
            made = subprocess.run(["openssl", "ts", "-reply", "-config", config,
                                   "-queryfile", asked, "-out", answer], capture_output=True)
            if made.returncode != 0:
                self.send_error(500, made.stderr.decode(errors="replace"))
                return
            with open(answer, "rb") as reply:
                data = reply.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, *_):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), TimeStamps)
print(server.server_address[1], flush=True)
server.serve_forever()
