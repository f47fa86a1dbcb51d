#!/usr/bin/python3
"""A fake MMS centre for the MMS tests: prints its port, then serves.

mmsc.py RECORD CONTENT [keep-alive] [peers]
  keep-alive: speaks HTTP/1.1, so a connection whose client asks for it stays
  open for the next request
  peers: the client's port of every GET of a message is appended to
  RECORD/gets.peer, that of each POST kept in RECORD/post-K.peer
  GET  /m/NAME[?..] the file CONTENT/NAME as an MMS PDU (404 when absent)
  GET  /status/N     status N with a short body
  GET  /short        Content-Length 5000, 4000 octets, then the connection closes
  POST any path      the body is recorded as RECORD/post-K.bin (K = 1, 2, ...)
                     with the path in RECORD/post-K.path and the headers in
                     RECORD/post-K.headers. An m-send-req is
                     answered with an m-send-conf whose status is the path's
                     last part read as hexadecimal ("/mmsc/82"), else 0x80
                     (Ok); anything else gets 200 and an empty body.
"""
import http.server
import os
import sys
import threading

RECORD = CONTENT = None
PEERS = False
lock = threading.Lock()
count = [0]


def send_conf(request, status):
    """m-send-conf for the m-send-req: its transaction id, the status."""
    tid = b""
    at = request.find(b"\x98")
    if at >= 0:
        end = request.find(b"\x00", at)
        tid = request[at + 1:end]
        if tid.startswith(b"\x7f"):
            tid = tid[1:]
    return (b"\x8c\x81\x98" + tid + b"\x00\x8d\x92\x92" + bytes([status]) +
            b"\x8b" + b"msg-" + tid + b"\x00")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def answer(self, code, body):
        self.send_response(code)
        self.send_header("Content-Type", "application/vnd.wap.mms-message")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        p = self.path
        if "://" in p:  # through a proxy the request line holds the whole URL
            p = "/" + p.split("://", 1)[1].split("/", 1)[1]
        if p.startswith("/m/"):
            if PEERS:
                with lock, open(os.path.join(RECORD, "gets.peer"), "a") as f:
                    f.write("%d\n" % self.client_address[1])
            name = os.path.basename(p[3:].split("?", 1)[0])
            try:
                with open(os.path.join(CONTENT, name), "rb") as f:
                    self.answer(200, f.read())
            except OSError:
                self.answer(404, b"no such message")
        elif p.startswith("/status/"):
            self.answer(int(p[8:]), b"status page")
        elif p == "/short":
            self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Length: 5000\r\n\r\n" + b"\x8c" * 4000)
            self.wfile.flush()
            self.close_connection = True
        else:
            self.answer(404, b"unknown")

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with lock:
            count[0] += 1
            k = count[0]
        base = os.path.join(RECORD, "post-%d" % k)
        with open(base + ".path", "w") as f:
            f.write(self.path)
        with open(base + ".headers", "w") as f:
            f.write(str(self.headers))
        if PEERS:
            with open(base + ".peer", "w") as f:
                f.write("%d" % self.client_address[1])
        with open(base + ".bin", "wb") as f:
            f.write(body)
        if body[:2] == b"\x8c\x80":
            last = self.path.rstrip("/").rsplit("/", 1)[-1]
            try:
                status = int(last, 16)
            except ValueError:
                status = 0x80
            self.answer(200, send_conf(body, status))
        else:
            self.answer(200, b"")


def main():
    global RECORD, CONTENT, PEERS
    RECORD, CONTENT = sys.argv[1:3]
    if "keep-alive" in sys.argv[3:]:
        Handler.protocol_version = "HTTP/1.1"
    PEERS = "peers" in sys.argv[3:]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
