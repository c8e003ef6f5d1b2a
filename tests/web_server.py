#!/usr/bin/env python3
"""The tests' own web server for history update, on 127.0.0.1 only.

Usage: web_server.py ROOT CERTS

Serves ROOT/draws.csv (and the other files of ROOT) over HTTP and over HTTPS, the HTTPS
certificate signed by a test authority made in CERTS at start (CERTS/ca.crt, which the test
alone trusts), beside a server with a self-signed certificate and one with an expired
certificate. Prints one line of JSON with the ports and the authority's file, then serves until
its standard input closes, and at most five minutes. Every answer that waits or streams is
bounded in time and size.

The paths are the cases of the tests: see ROUTES below.
"""

import gzip
import http.server
import json
import os
import socket
import ssl
import struct
import subprocess
import sys
import threading
import time
import zlib

ROOT, CERTS = sys.argv[1], sys.argv[2]
LAST_MODIFIED = "Wed, 01 Jan 2025 12:00:00 GMT"
ETAG = '"draws-1"'
MIB = 1024 * 1024
HUGE = 100 * 1000 * 1000
ports = {}
hits = {}
hits_lock = threading.Lock()


def openssl(*arguments):
    subprocess.run(["openssl", *arguments], cwd=CERTS, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)


def make_certificates():
    """A test authority, a certificate it signs for 127.0.0.1, an expired one it signed, and a
    self-signed one: EC keys, which take no time to make."""
    key = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    openssl("req", "-x509", *key, "-keyout", "ca.key", "-out", "ca.crt", "-days", "2",
            "-subj", "/CN=Tallgrass Test Authority",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    with open(os.path.join(CERTS, "server.ext"), "w") as ext:
        ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                  "extendedKeyUsage=serverAuth\n")
    openssl("req", *key, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1")
    openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
            "-CAcreateserial", "-out", "server.crt", "-days", "2", "-extfile", "server.ext")
    # An expired certificate of the same authority: `openssl ca` alone sets dates in the past.
    os.makedirs(os.path.join(CERTS, "issued"), exist_ok=True)
    open(os.path.join(CERTS, "index.txt"), "w").close()
    with open(os.path.join(CERTS, "ca.cnf"), "w") as cnf:
        cnf.write("[ca]\ndefault_ca = test\n[test]\ndatabase = index.txt\n"
                  "new_certs_dir = issued\ncertificate = ca.crt\nprivate_key = ca.key\n"
                  "serial = expired.srl\ndefault_md = sha256\npolicy = any\n"
                  "[any]\ncommonName = supplied\n")
    with open(os.path.join(CERTS, "expired.srl"), "w") as serial:
        serial.write("1000\n")
    openssl("ca", "-batch", "-config", "ca.cnf", "-in", "server.csr", "-out", "expired.crt",
            "-startdate", "20200101000000Z", "-enddate", "20200102000000Z",
            "-extfile", "server.ext", "-notext")
    openssl("req", "-x509", *key, "-keyout", "self.key", "-out", "self.crt", "-days", "2",
            "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1")


def draws():
    with open(os.path.join(ROOT, "draws.csv"), "rb") as file:
        return file.read()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *arguments):
        pass

    def answer(self, status, body=b"", headers=(), length=None):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)

    def conditional(self, etag, last_modified):
        """The draws with the validators given; 304 when the request's match."""
        headers = []
        if etag:
            headers.append(("ETag", ETAG))
        if last_modified:
            headers.append(("Last-Modified", LAST_MODIFIED))
        if etag and self.headers.get("If-None-Match") == ETAG:
            return self.answer(304, headers=headers, length=0)
        if last_modified and not etag and self.headers.get("If-Modified-Since") == LAST_MODIFIED:
            return self.answer(304, headers=headers, length=0)
        self.answer(200, draws(), headers + [("Content-Type", "text/csv")])

    def redirect(self, location, status=302):
        self.answer(status, headers=[("Location", location)])

    def count(self, key):
        with hits_lock:
            hits[key] = hits.get(key, 0) + 1
            return hits[key]

    def do_GET(self):
        path = self.path
        # An absolute address is a request made through a proxy: this server is that proxy.
        if path.startswith("http://results.invalid/"):
            return self.answer(200, draws(), [("Content-Type", "text/csv")])
        if path.startswith("http://"):
            return self.answer(502, b"not a proxy for that")
        path = path.split("?")[0]
        if path == "/draws.csv":
            return self.conditional(True, True)
        if path == "/etag-only/draws.csv":
            return self.conditional(True, False)
        if path == "/last-modified-only/draws.csv":
            return self.conditional(False, True)
        if path.startswith("/redirect/"):
            left = int(path.rsplit("/", 1)[1])
            return self.redirect("/draws.csv" if left == 0 else "/redirect/%d" % (left - 1))
        if path == "/loop":
            return self.redirect("/loop-back", 301)
        if path == "/loop-back":
            return self.redirect("/loop", 307)
        if path == "/to-http":
            return self.redirect("http://127.0.0.1:%d/draws.csv" % ports["http"])
        if path.startswith("/flaky/"):
            if self.count(path) <= 2:
                return self.answer(500, b"try again")
            return self.answer(200, draws())
        if path == "/always-503":
            return self.answer(503, b"down")
        if path == "/stall":
            # The headers, then nothing: the client gives up first; never more than 20 s here.
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.flush()
            time.sleep(20)
            return
        if path == "/short":
            body = draws()
            return self.answer(200, body, length=len(body) + 1000)
        if path == "/reset":
            body = draws()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body) * 10))
            self.end_headers()
            self.wfile.write(body)
            self.wfile.flush()
            # SO_LINGER with a zero time: the close sends a reset, not an orderly end.
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                       struct.pack("ii", 1, 0))
            self.connection.close()
            return
        if path == "/huge-length":
            self.send_response(200)
            self.send_header("Content-Length", str(HUGE))
            self.end_headers()
            self.wfile.write(b"x" * 1000)
            return
        if path == "/huge-stream":
            # No length: the body ends when the connection does, after at most 100 MB.
            self.send_response(200)
            self.end_headers()
            chunk = b"1997-03-01,1,9,14,22,34\n" * (MIB // 24)
            try:
                sent = 0
                while sent < HUGE:
                    self.wfile.write(chunk)
                    sent += len(chunk)
            except (BrokenPipeError, ConnectionResetError):
                pass
            return
        if path == "/gzip":
            return self.answer(200, gzip.compress(draws()), [("Content-Encoding", "gzip")])
        if path == "/deflate":
            return self.answer(200, zlib.compress(draws()), [("Content-Encoding", "deflate")])
        if path == "/no-table.html":
            page = (b"<!DOCTYPE html><html><head><title>Results</title>"
                    b"<script src=\"results.js\"></script></head><body><h1>Latest results</h1>"
                    b"<div id=\"results\">Loading...</div></body></html>")
            return self.answer(200, page, [("Content-Type", "text/html")])
        name = os.path.basename(path)
        file = os.path.join(ROOT, name)
        if name and os.path.isfile(file):
            with open(file, "rb") as served:
                return self.answer(200, served.read())
        self.answer(404, b"no such page")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


def serve(context=None):
    server = Server(("127.0.0.1", 0), Handler)
    if context is not None:
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def tls(certificate, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(CERTS, certificate), os.path.join(CERTS, key))
    return context


def main():
    make_certificates()
    ports["http"] = serve()
    ports["https"] = serve(tls("server.crt", "server.key"))
    ports["untrusted"] = serve(tls("self.crt", "self.key"))
    ports["expired"] = serve(tls("expired.crt", "server.key"))
    print(json.dumps(dict(ports, ca=os.path.join(CERTS, "ca.crt"))), flush=True)
    # Until the test closes our standard input, or five minutes at most.
    watcher = threading.Thread(target=sys.stdin.read, daemon=True)
    watcher.start()
    watcher.join(300)


main()
