#!/usr/bin/env python3
"""Runs one play script headless against the development promotion server.

    run_with_promo_server.py SERVER RUNNER SCRIPT DATA_DIR LEVELS

Serves a copy of the server's files with the request handler of SERVER (tools/promo-server) on a
free loopback port, the feeds' picture addresses moved to that port, runs the game with promo.host
pointing there and a fresh data directory, and exits with the game's exit code. The scene is the
script's "# scene N" line (default 0); each "# set KEY=VALUE" line sets a setting for the run.
"""

import functools
import http.server
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import types

DEFAULT_HOST = "http://127.0.0.1:8080"


class QuietServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a fetch the game dropped (at its exit, say) is no fault of the server's


def load_server(path):
    # The server script has no .py ending, so it is read and run as a module of its own.
    module = types.ModuleType("promo_server")
    module.__file__ = path
    with open(path) as f:
        exec(compile(f.read(), path, "exec"), module.__dict__)
    return module


def main():
    if len(sys.argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    server_path, runner, script, data_dir, levels = sys.argv[1:6]
    text = pathlib.Path(script).read_text(encoding="utf-8")
    match = re.search(r"^# scene (\d+)", text, re.M)
    scene = match.group(1) if match else "0"
    sets = [arg for value in re.findall(r"^# set ([A-Za-z0-9_.]+=.*)$", text, re.M) for arg in ("--set", value)]
    promo = load_server(server_path)
    shutil.rmtree(data_dir, ignore_errors=True)
    with tempfile.TemporaryDirectory() as root:
        files = pathlib.Path(root) / "promo"
        shutil.copytree(promo.ROOT, files)
        handler = functools.partial(promo.Handler, directory=str(files))
        httpd = QuietServer(("127.0.0.1", 0), handler)
        promo.Handler.log_message = lambda self, *args: None  # quiet: the game logs what it fetches
        host = f"http://127.0.0.1:{httpd.server_address[1]}"
        for feed in files.rglob("*.xml"):
            feed.write_text(feed.read_text(encoding="utf-8").replace(DEFAULT_HOST, host), encoding="utf-8")
        thread = threading.Thread(target=httpd.serve_forever, daemon=True)
        thread.start()
        try:
            return subprocess.call([runner, "--headless", "--scene", scene, "--script", script,
                                    "--data-dir", data_dir, "--levels", levels, "--set", f"promo.host={host}", *sets])
        finally:
            httpd.shutdown()
            httpd.server_close()


if __name__ == "__main__":
    sys.exit(main())
