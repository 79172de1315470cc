#!/usr/bin/env python3
"""The browser build, played in headless Chromium on 127.0.0.1:

1. the main menu renders (a screenshot is kept; with --reference PNG it is compared with the
   desktop build's picture of the same screen);
2. a finger on Play reaches the level selection;
3. Level 1's play script runs in the page (?script=tests/play/level1.play) and passes;
4. after a reload of the page the store (IndexedDB) still holds level 2;
5. a lost WebGL context brings the page back on the same screen.

    /usr/bin/python3 tools/web/browser_test.py build/web/app [--out DIR] [--reference main_menu.png]

Prints one line per check and "N passed, N failed" at the end; exits 1 when a check failed.
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import serve  # noqa: E402

WIDTH, HEIGHT = 1280, 720
# The main menu's Play button: the middle of the screen, a little above the centre.
PLAY = (WIDTH * 0.5, HEIGHT * 0.53)


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def run(self, name, check):
        started = time.monotonic()
        try:
            check()
        except Exception as e:  # one check failing still runs the rest
            self.failed += 1
            print(f"FAIL {name}: {e}", flush=True)
            return False
        self.passed += 1
        print(f"ok   {name} ({time.monotonic() - started:.1f} s)", flush=True)
        return True


def wait_for_game(b, scene, timeout=90):
    b.wait_for("window.Module && Module.candyReady === true", timeout, "the game to start")
    b.wait_for(f"window.Module && Module.candyScene === {scene}", timeout, f"scene {scene}")


def compare_with_reference(b, shot, reference, tolerance):
    """The mean difference of the two pictures' colours (0 to 255), measured in the page."""
    import base64
    def data_url(path):
        with open(path, "rb") as f:
            return "data:image/png;base64," + base64.b64encode(f.read()).decode()
    script = """
    (async function (a, b) {
      async function pixels(url) {
        const img = new Image(); img.src = url; await img.decode();
        const c = document.createElement('canvas'); c.width = %d; c.height = %d;
        const g = c.getContext('2d'); g.drawImage(img, 0, 0, c.width, c.height);
        return g.getImageData(0, 0, c.width, c.height).data;
      }
      const p = await pixels(a), q = await pixels(b);
      let sum = 0;
      for (let i = 0; i < p.length; i += 4)
        sum += Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]);
      return sum / (p.length / 4 * 3);
    })(%r, %r)""" % (WIDTH // 2, HEIGHT // 2, data_url(shot), data_url(reference))
    result = b.call("Runtime.evaluate", expression=script, awaitPromise=True, returnByValue=True)
    difference = result.get("result", {}).get("value")
    if difference is None:
        raise AssertionError(f"the pictures could not be compared: {result}")
    if difference > tolerance:
        raise AssertionError(f"the browser's main menu differs from the desktop's by {difference:.1f} "
                             f"(at most {tolerance} allowed)")
    print(f"     main menu differs from the desktop's by {difference:.2f} of 255 on average")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", help="the browser build (index.html, candyshop.js, ...)")
    parser.add_argument("--out", default=os.environ.get("TMPDIR", "/tmp"), help="where screenshots go")
    parser.add_argument("--reference", help="the desktop build's screenshot of the main menu")
    parser.add_argument("--tolerance", type=float, default=4.0)
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.folder, "candyshop.wasm")):
        print(f"no browser build in {args.folder} (tools/web.sh --build makes one)")
        return 2

    server, address = serve.start(args.folder)
    checks = Checks()
    menu_shot = os.path.join(args.out, "web_main_menu.png")
    try:
        with browser.Browser(WIDTH, HEIGHT) as b:
            def main_menu():
                b.navigate(address)
                wait_for_game(b, 0)
                b.pump(2)  # the menu's buttons settle
                b.screenshot(menu_shot)
                if args.reference:
                    compare_with_reference(b, menu_shot, args.reference, args.tolerance)

            def touch_play():
                b.touch(*PLAY)
                b.wait_for("Module.candyScene === 1", 20, "the level selection")
                b.pump(1)
                b.screenshot(os.path.join(args.out, "web_level_selection.png"))

            def level1_script():
                b.navigate(address + "?script=tests/play/level1.play")
                b.wait_for("window.Module && Module.candyScriptResult !== undefined", 600,
                           "the play script to end")
                code = b.evaluate("Module.candyScriptResult")
                if code != 0:
                    raise AssertionError(f"the play script ended with exit code {code}:\n  " +
                                         "\n  ".join(b.console[-15:]))
                b.wait_for("Module.candyStoreSynced > 0", 30, "the store to reach IndexedDB")

            def store_after_reload():
                b.navigate(address)
                wait_for_game(b, 0)
                level2 = b.evaluate("Module.ccall('candy_stored_value', 'number', ['string'], ['level2'])")
                if level2 != 1:
                    raise AssertionError(f"after a reload the store holds level2 = {level2}, not 1")
                b.touch(*PLAY)
                b.wait_for("Module.candyScene === 1", 20, "the level selection")
                b.pump(1)
                b.screenshot(os.path.join(args.out, "web_level_selection_after_level1.png"))

            def context_loss():
                b.evaluate("""(function () {
                    window.candyBeforeLoss = true;
                    const lose = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
                    lose.loseContext();
                    setTimeout(function () { lose.restoreContext(); }, 300);
                })()""")
                b.wait_for("window.candyBeforeLoss === undefined && window.Module && Module.candyScene === 1",
                           90, "the page to come back on the level selection")
                b.pump(1)
                b.screenshot(os.path.join(args.out, "web_after_context_loss.png"))

            checks.run("the main menu renders", main_menu)
            checks.run("a finger on Play reaches the level selection", touch_play)
            checks.run("Level 1's play script passes in the page", level1_script)
            checks.run("the store holds level 2 after a reload", store_after_reload)
            checks.run("a lost WebGL context brings the page back on the same screen", context_loss)
            errors = [line for line in b.console if line.startswith("EXCEPTION")]
            if errors:
                print("page errors:\n  " + "\n  ".join(errors[:10]))
    finally:
        server.shutdown()
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 0 if checks.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
