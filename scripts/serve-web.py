#!/usr/bin/env python3
"""Serves the browser build (build/web/app) on localhost.

scripts/serve-web.py [--port N] [--dir DIR] [--report FILE]
With --report, the page's POST /report entries (?report=1) are appended to FILE, one JSON per line.
"""
import argparse
import functools
import http.server
import os
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    report = None
    lock = threading.Lock()
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript"}

    def end_headers(self):
        # A rebuilt game is picked up on reload.
        self.send_header("Cache-Control", "no-cache")
        # A page in a sandboxed frame (an opaque origin) may load the game too.
        self.send_header("Access-Control-Allow-Origin", "*")
        super().end_headers()

    def do_POST(self):
        if self.path != "/report" or not self.report:
            self.send_error(404)
            return
        body = self.rfile.read(int(self.headers.get("Content-Length", 0))).decode("utf-8", "replace")
        with self.lock, open(self.report, "a", encoding="utf-8") as f:
            f.write(body.replace("\n", " ") + "\n")
        self.send_response(204)
        self.end_headers()

    def log_message(self, fmt, *args):
        pass


def make_server(directory, port, report=None):
    handler = functools.partial(Handler, directory=directory)
    Handler.report = report
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--port", type=int, default=8080)
    p.add_argument("--dir", default=os.path.join(root, "build", "web", "app"))
    p.add_argument("--report")
    a = p.parse_args()
    if not os.path.isfile(os.path.join(a.dir, "nimbrel.html")):
        sys.exit(f"serve-web: no nimbrel.html in {a.dir}: run scripts/build-web.sh")
    server = make_server(a.dir, a.port, a.report)
    print(f"Nimbrel in the browser: http://127.0.0.1:{server.server_address[1]}/nimbrel.html (Ctrl+C stops)",
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
