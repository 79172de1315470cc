"""Promotion servers for the browser test, each on a free loopback port of its own:

- the development promotion server (tools/promo-server), as a process;
- a hostile one, in a thread: an icon feed that names a picture without end, an ads feed that
  announces 64 MB, a feed that is not XML and a picture that is not a picture. It notes which
  replies the browser stopped reading before their end.

Both answer fetches from another origin (the page's own server), as a browser requires.
"""
import http.server
import os
import socket
import subprocess
import threading
import time
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HUGE = 64 * 1024 * 1024  # far past any reply the game takes


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class PromoServer:
    """tools/promo-server on a free port, until closed."""

    def __init__(self):
        self.port = free_port()
        self.host = f"http://127.0.0.1:{self.port}"
        self.process = subprocess.Popen([os.path.join(ROOT, "tools", "promo-server"), str(self.port)],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while True:
            try:
                urllib.request.urlopen(self.host + "/vorelworksads/vw_android_icon2.xml", timeout=2).close()
                return
            except OSError:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    self.close()
                    raise RuntimeError("tools/promo-server did not start")
                time.sleep(0.1)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)


class HostileServer:
    """Replies no game should take. `mode` "oversized": the icon feed names a picture that never
    ends (no length announced) and every other feed announces 64 MB; "malformed": the icon feed
    names a picture of random bytes and every other feed is broken text, not XML."""

    def __init__(self):
        self.mode = "oversized"
        self.cut_short = set()  # paths whose reply the client stopped reading
        self.served = set()
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.0"  # a reply without a length runs until the connection ends

            def log_message(self, format, *args):
                pass

            def do_GET(self):
                path = self.path.split("?")[0]
                outer.served.add(path)
                try:
                    self.reply(path)
                except (BrokenPipeError, ConnectionResetError):
                    outer.cut_short.add(path)

            def start(self, content_type, length=None):
                self.send_response(200)
                self.send_header("Content-Type", content_type)
                self.send_header("Access-Control-Allow-Origin", "*")
                if length is not None:
                    self.send_header("Content-Length", str(length))
                self.end_headers()

            def stream(self, total):
                chunk = b"\x89PNG" + b"\xab" * (64 * 1024 - 4)
                sent = 0
                while sent < total:
                    self.wfile.write(chunk)
                    sent += len(chunk)
                self.wfile.flush()

            def reply(self, path):
                host = f"http://127.0.0.1:{outer.port}".encode()
                if path.endswith("icon2.xml"):
                    picture = b"/pictures/endless.png" if outer.mode == "oversized" else b"/pictures/noise.png"
                    body = (b'<?xml version="1.0"?><games><count id="1"/><game id="1"><promoText>Hostile</promoText>'
                            b"<thumbURL>" + host + picture + b"</thumbURL>"
                            b"<Link>market://details?id=com.other.hostile</Link></game></games>")
                    self.start("text/xml", len(body))
                    self.wfile.write(body)
                elif path.endswith(".xml") and outer.mode == "oversized":
                    self.start("text/xml", HUGE)
                    self.stream(HUGE)
                elif path.endswith(".xml"):
                    body = b'<games><count id="3"/><game id="1"><promoText>Jel\x00\xff\xfe<<<&&;</ga'
                    self.start("text/xml", len(body))
                    self.wfile.write(body)
                elif path == "/pictures/endless.png":
                    self.start("image/png")
                    self.stream(HUGE)
                elif path == "/pictures/noise.png":
                    body = os.urandom(4096)
                    self.start("image/png", len(body))
                    self.wfile.write(body)
                else:
                    self.send_error(404)

        class Server(http.server.ThreadingHTTPServer):
            daemon_threads = True

            def handle_error(self, request, client_address):
                pass

        self.server = Server(("127.0.0.1", 0), Handler)
        self.port = self.server.server_address[1]
        self.host = f"http://127.0.0.1:{self.port}"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()
