#!/usr/bin/env python3
"""Serves the browser build (a folder with index.html, candyshop.js, .wasm and .data) on 127.0.0.1.

    python3 tools/web/serve.py build/web/app [--port 8000]

Prints the address to open. Used by tools/web.sh and by the browser test, which starts it on a
free port of its own.
"""
import argparse
import functools
import http.server
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript", ".html": "text/html"}

    def end_headers(self):
        # Always the build just made, never a copy the browser kept from an earlier one.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def start(folder, port=0):
    """A running server in a thread of its own; returns (server, address)."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8000)
    args = parser.parse_args()
    server, address = start(args.folder, args.port)
    print(f"Candy Shop Builders is served at {address} (Ctrl+C stops it)", flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
