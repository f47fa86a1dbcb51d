#!/usr/bin/python3
"""A hostile HTTP peer for the WAP stack's and the MMS code's tests: prints
its port, then answers every GET or POST by the last part of its path.

hostile.py RECORD
  .../endless-body     200 without a length, then octets for ever
  .../endless-headers  a status line, then header lines for ever
  .../trickle          a whole answer, one octet every 2 s
  .../garbage          a status line that is not HTTP, then a body
  .../short            Content-Length 5000, 4000 octets, then the close
  .../chunked-cut      a chunked body closed inside its second chunk
  .../redirect-https   302 to an https:// URL on the same port
Each request line is appended to the file RECORD as it arrives.
"""
import http.server
import sys
import threading
import time

RECORD = None
lock = threading.Lock()


def write_all(handler, data):
    try:
        handler.wfile.write(data)
        handler.wfile.flush()
        return True
    except OSError:
        return False


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def behave(self):
        with lock, open(RECORD, "a") as f:
            f.write(self.requestline + "\n")
        length = int(self.headers.get("Content-Length", "0") or 0)
        if length:
            self.rfile.read(length)
        kind = self.path.split("?", 1)[0].rstrip("/").rsplit("/", 1)[-1]
        self.close_connection = True
        if kind == "endless-body":
            write_all(self, b"HTTP/1.0 200 OK\r\nContent-Type: application/vnd.wap.mms-message\r\n\r\n")
            while write_all(self, b"\x8c" * 65536):
                pass
        elif kind == "endless-headers":
            write_all(self, b"HTTP/1.0 200 OK\r\n")
            n = 0
            while write_all(self, b"X-Filler-%d: %s\r\n" % (n, b"f" * 100)):
                n += 1
        elif kind == "trickle":
            for octet in b"HTTP/1.0 200 OK\r\nContent-Length: 20\r\n\r\n" + b"\x8c" * 20:
                if not write_all(self, bytes([octet])):
                    return
                time.sleep(2)
        elif kind == "garbage":
            write_all(self, b"\x00\xff\xfeHTTP/9 -99999999999\r\nContent-Length: 4\r\n\r\nbody")
        elif kind == "short":
            write_all(self, b"HTTP/1.0 200 OK\r\nContent-Length: 5000\r\n\r\n" + b"\x8c" * 4000)
        elif kind == "chunked-cut":
            write_all(self, b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                            b"5\r\nhello\r\n10\r\nonly a part")
        elif kind == "redirect-https":
            port = self.server.server_address[1]
            write_all(self, b"HTTP/1.0 302 Found\r\nLocation: https://127.0.0.1:%d/secret?token=s3cr3t\r\n"
                            b"Content-Length: 0\r\n\r\n" % port)
        else:
            write_all(self, b"HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n")

    do_GET = behave
    do_POST = behave


def main():
    global RECORD
    RECORD = sys.argv[1]
    open(RECORD, "w").close()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
