#!/usr/bin/python3
"""Operator content server of the web-content tests: https on 127.0.0.1.

Usage: web_content_server.py DOCROOT CERT KEY LOG [PORT]
Prints its port (PORT, or one the system chose), then serves. Every request's raw path goes to LOG, one a line.

Paths:
  /loop                 302 to itself
  /to-http/REST         302 to http://127.0.0.1:PORT/REST
  /redirect/N/REST      302 to /redirect/N-1/REST; /redirect/0/REST serves /REST
  /big/N/NAME           N bytes
  /fail/NAME            500
  anything else         the file under DOCROOT (path decoded; a folder's
                        index.html), else 404
"""
import http.server
import os
import ssl
import sys
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def answer(self, code, body=b"", headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def serve(self, path):
        rel = urllib.parse.unquote(path.split("?", 1)[0]).lstrip("/")
        full = os.path.realpath(os.path.join(self.server.docroot, rel))
        if os.path.isdir(full):
            full = os.path.join(full, "index.html")
        if not full.startswith(self.server.docroot + os.sep) or not os.path.isfile(full):
            self.answer(404, b"missing")
            return
        with open(full, "rb") as f:
            self.answer(200, f.read())

    def do_GET(self):
        p = self.path
        with open(self.server.log, "a") as log:
            log.write(p + "\n")
        port = self.server.server_address[1]
        if p == "/loop":
            self.answer(302, headers=[("Location", "/loop")])
        elif p.startswith("/to-http/"):
            self.answer(302, headers=[("Location", "http://127.0.0.1:%d/%s" % (port, p[9:]))])
        elif p.startswith("/redirect/"):
            n, rest = p[10:].split("/", 1)
            n = int(n)
            if n == 0:
                self.serve("/" + rest)
            else:
                self.answer(302, headers=[("Location", "/redirect/%d/%s" % (n - 1, rest))])
        elif p.startswith("/big/"):
            n = int(p[5:].split("/", 1)[0])
            self.answer(200, b"x" * n)
        elif p.startswith("/fail/"):
            self.answer(500, b"broken")
        else:
            self.serve(p)


def main():
    docroot, cert, key, log = sys.argv[1:5]
    port = int(sys.argv[5]) if len(sys.argv) > 5 else 0
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    server.docroot = os.path.realpath(docroot)
    server.log = log
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
