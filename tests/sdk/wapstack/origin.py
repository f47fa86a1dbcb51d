#!/usr/bin/python3
"""Origin server for the WAP stack's tests: prints its port, then serves.

Paths:
  /size/N          N bytes (byte i is i % 251)
  /echo            POST/PUT: answers "<length> <sum of the body's bytes>"
  /redirect/N      302 to /redirect/N-1 (absolute URL); /redirect/0 answers "done"
  /longloc/N       302 to a URL of N characters in total, which answers "long ok"
  /missing         404
  /close-before    closes without a byte
  /close-inside    closes inside the head
  /close-after     a whole head announcing 10 bytes, then closes
  /short           Content-Length 1000 and only 10 bytes
  /stall           a head and 5 bytes, then nothing for 30 s
"""
import functools
import http.server
import sys
import time


@functools.lru_cache(maxsize=8)
def pattern(n):
    return (bytes(range(251)) * (n // 251 + 1))[:n]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def base(self):
        return "http://127.0.0.1:%d" % self.server.server_address[1]

    def answer(self, code, body, headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def raw(self, data):
        self.wfile.write(data)
        self.wfile.flush()
        self.close_connection = True

    def do_GET(self):
        p = self.path
        if p.startswith("/size/"):
            n = int(p[6:])
            self.answer(200, pattern(n))
        elif p.startswith("/redirect/"):
            n = int(p[10:])
            if n == 0:
                self.answer(200, b"done")
            else:
                self.answer(302, b"", [("Location", "%s/redirect/%d" % (self.base(), n - 1))])
        elif p.startswith("/longloc/"):
            n = int(p[9:])
            prefix = self.base() + "/long/"
            self.answer(302, b"", [("Location", prefix + "x" * (n - len(prefix)))])
        elif p.startswith("/long/"):
            self.answer(200, b"long ok")
        elif p == "/close-before":
            self.raw(b"")
        elif p == "/close-inside":
            self.raw(b"HTTP/1.0 200 OK\r\nContent-Le")
        elif p == "/close-after":
            self.raw(b"HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n")
        elif p == "/short":
            self.raw(b"HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789")
        elif p == "/stall":
            self.raw(b"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nabcde")
            time.sleep(30)
        else:
            self.answer(404, b"missing")

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        text = "%d %d" % (len(body), sum(body))
        self.answer(200, text.encode())

    do_PUT = do_POST


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
