#!/usr/bin/env python3
"""Serves the browser game's folder with the headers it needs.

Cross-origin isolation (Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy) lets the
page share memory with its worker threads; .wasm goes out as application/wasm, so the browser
compiles it while it downloads; and a browser that accepts gzip gets the files compressed, as a
real server would send them.
"""
import argparse
import functools
import gzip
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".html": "text/html; charset=utf-8", ".txt": "text/plain; charset=utf-8"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    gzipped = {}

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isfile(path) and "gzip" in self.headers.get("Accept-Encoding", ""):
            stat = os.stat(path)
            key = (path, stat.st_mtime_ns, stat.st_size)
            body = Handler.gzipped.get(key)
            if body is None:
                with open(path, "rb") as f:
                    body = gzip.compress(f.read(), 6)
                Handler.gzipped[key] = body
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()

    def log_message(self, fmt, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("folder")
    a = parser.parse_args()
    handler = functools.partial(Handler, directory=a.folder)
    server = http.server.ThreadingHTTPServer((a.host, a.port), handler)
    print(f"web: serving {a.folder} at http://{a.host}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
