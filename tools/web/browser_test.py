#!/usr/bin/env python3
"""The browser build, played in headless Chromium on 127.0.0.1:

1. the first load (page, script, wasm and data) is at most 5 MB compressed;
2. the main menu renders (a screenshot is kept; with --reference PNG it is compared with the
   desktop build's picture of the same screen);
3. a finger on Play reaches the level selection;
4. Level 1 is won by touch: a finger on Level 1, then each candy a customer asks for dragged to
   the counter, as a child plays (where the candies and the counter are, and which one is asked
   for, are read from the game through the page's test hooks);
5. after a reload of the page the store (IndexedDB) still holds level 2;
6. Level 1's play script runs in the page (?script=tests/play/level1.play) and passes;
7. a link behind the grown-ups' gate, answered by taps, opens a new tab within the last tap's
   own event, with the browser's popup blocker on (it refuses a tab opened outside a tap); an
   address the game refuses is not opened by the tap either;
8. the promotion server's feeds (tools/promo-server) are fetched and the menu's icon shows;
9. hostile promotion replies (endless, oversized, not XML, not a picture) are refused, cut off
   early, and the menu still plays;
10. a lost WebGL context brings the page back on the same screen.

    /usr/bin/python3 tools/web/browser_test.py build/web/app [--out DIR] [--reference main_menu.png]

Prints one line per check and "N passed, N failed" at the end; exits 1 when a check failed.
"""
import argparse
import gzip
import json
import os
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import promo_servers  # noqa: E402
import serve  # noqa: E402

WIDTH, HEIGHT = 1280, 720
# The main menu's Play button: the middle of the screen, a little above the centre.
PLAY = (WIDTH * 0.5, HEIGHT * 0.53)
FIRST_LOAD_LIMIT = 5 * 1000 * 1000  # bytes, compressed


class Checks:
    def __init__(self, only=None):
        self.passed = 0
        self.failed = 0
        self.only = only
        self.on_failure = None  # called with the check's name (a screenshot, say)

    def run(self, name, check):
        if self.only and self.only not in name:
            return True
        started = time.monotonic()
        try:
            check()
        except Exception as e:  # one check failing still runs the rest
            self.failed += 1
            print(f"FAIL {name}: {e}", flush=True)
            if self.on_failure:
                try:
                    self.on_failure(name)
                except Exception as again:
                    print(f"     (and no picture of it: {again})")
            return False
        self.passed += 1
        print(f"ok   {name} ({time.monotonic() - started:.1f} s)", flush=True)
        return True


def wait_for_game(b, scene, timeout=90):
    b.wait_for("window.Module && Module.candyReady === true", timeout, "the game to start")
    b.wait_for(f"window.Module && Module.candyScene === {scene}", timeout, f"scene {scene}")


def read(b, selector):
    """What a play script's selector reads in the running game (None when it reaches nothing)."""
    text = b.evaluate("Module.ccall('candy_read', 'string', ['string'], [%s])" % json.dumps(selector))
    return json.loads(text) if text else None


def point(b, selector):
    """Where a finger touches the node the selector names, in the page's CSS pixels."""
    return b.evaluate("""(function () {
        var t = Module.ccall('candy_screen_point', 'string', ['string'], [%s]);
        var screen = Module.candyScreen;
        if (!t || !screen) return null;
        var p = JSON.parse(t), r = Module.canvas.getBoundingClientRect();
        return [r.left + p[0] * r.width / screen.width, r.top + p[1] * r.height / screen.height];
    })()""" % json.dumps(selector))


def wait_until(what, condition, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError(f"timed out waiting for {what}")


def log_lines(b, since=0):
    """The page's console lines from `since` on, those that came meanwhile included."""
    b.evaluate("0")
    return b.console[since:]


def logged(b, text, since=0):
    return any(text in line for line in log_lines(b, since))


WORDS = {w: i for i, w in enumerate(
    "zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
    "fifteen sixteen seventeen eighteen nineteen".split())}
TENS = {w: 10 * (i + 2) for i, w in enumerate("twenty thirty forty fifty sixty seventy eighty ninety".split())}


def number_in_words(words):
    """47 for "forty-seven", as a grown-up reads the gate's question."""
    parts = words.split("-")
    if len(parts) == 2:
        return TENS[parts[0]] + WORDS[parts[1]]
    return TENS.get(parts[0], WORDS.get(parts[0]))


def first_load_bytes(folder):
    """The compressed size of what the page downloads before the game starts."""
    total = 0
    for name in ("index.html", "candyshop.js", "candyshop.wasm", "candyshop.data"):
        with open(os.path.join(folder, name), "rb") as f:
            total += len(gzip.compress(f.read(), compresslevel=6))
    return total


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
    parser.add_argument("--only", help="run only the checks whose name holds this text")
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.folder, "candyshop.wasm")):
        print(f"no browser build in {args.folder} (tools/web.sh --build makes one)")
        return 2

    server, address = serve.start(args.folder)
    checks = Checks(args.only)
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

            def first_load():
                size = first_load_bytes(args.folder)
                print(f"     first load {size / 1e6:.2f} MB compressed")
                if size > FIRST_LOAD_LIMIT:
                    raise AssertionError(f"the first load is {size / 1e6:.2f} MB compressed, over "
                                         f"{FIRST_LOAD_LIMIT / 1e6:.0f} MB: later data must be fetched when needed")

            def level1_by_touch():
                if b.evaluate("window.Module && Module.candyScene") != 1:  # run on its own (--only)
                    b.navigate(address)
                    wait_for_game(b, 0)
                    b.touch(*PLAY)
                    b.wait_for("Module.candyScene === 1", 20, "the level selection")
                since = len(b.console)
                b.touch(*wait_until("the Level 1 button", lambda: point(b, "Level1Button"), 10))
                b.wait_for("Module.candyScene === 3", 30, "Level 1")
                drags = 0
                deadline = time.monotonic() + 600
                while read(b, "LevelComplete.active") is not True:
                    if time.monotonic() > deadline:
                        raise AssertionError("Level 1 was not won in 10 minutes:\n  " + "\n  ".join(b.console[-10:]))
                    candy = read(b, "@DirectorLevel1.expectedCandy")
                    waiting = read(b, "@DirectorLevel1.paused") is True and read(b, "$ads.fullscreenOpen") is False
                    if not waiting or candy in (None, "blockyNone"):
                        time.sleep(0.2)
                        continue
                    start, counter = point(b, f"Candy{candy}"), point(b, "HandOver")
                    if not start or not counter:
                        raise AssertionError(f"Candy{candy} or the counter is not on screen")
                    # The finger rests on the counter a moment before it lifts, as a child's does.
                    b.drag(*start, *counter, seconds=0.8, hold=0.4)
                    drags += 1
                    if drags > 12:
                        raise AssertionError(f"{drags} drags and Level 1 is not won (five customers)")
                    # The customer thanks and walks off; the next one steps up and asks. A drag
                    # that fell short (a slow machine's frames) is tried again.
                    try:
                        wait_until("the hand-over to be taken", lambda: read(b, "@DirectorLevel1.paused") is not True
                                   or read(b, "LevelComplete.active") is True, 10)
                    except AssertionError:
                        print(f"     a drag of Candy{candy} was not taken; again")
                b.pump(1)
                b.screenshot(os.path.join(args.out, "web_level1_won_by_touch.png"))
                if not logged(b, "Unlocking Level -----> 1", since):
                    raise AssertionError("Level 1's win was not logged")
                print(f"     won with {drags} drags")
                b.wait_for("Module.candyStoreSynced > 0", 30, "the store to reach IndexedDB")

            def new_tabs():
                b.evaluate("0")  # reads the events that came meanwhile
                return {t for t, _ in b.opened_pages}

            def answer_gate(query, expect_tab):
                """Opens the page, taps More games and answers the gate by taps as a grown-up
                would; returns the log from the tap on the button on and the tabs opened."""
                b.navigate(address + query)
                wait_for_game(b, 0)
                # The proof that the browser's popup blocker is on: outside a tap, no tab opens.
                if b.evaluate("window.open('about:blank', '_blank') === null") is not True:
                    raise AssertionError("a tab opened outside a tap: popup blocking is off and proves nothing")
                b.close_opened_pages()
                # Each tab the page opens, with the event it was opened in (none: in a frame).
                b.evaluate("""(function () {
                    var open = window.open;
                    window.candyOpens = [];
                    window.open = function (url, name) {
                        window.candyOpens.push({url: url, during: window.event ? window.event.type : 'a frame'});
                        return open.call(window, url, name);
                    };
                })()""")
                since = len(b.console)
                b.touch(*wait_until("the more-games button", lambda: point(b, "MoreGamesButton"), 10))
                wait_until("the grown-ups' gate", lambda: read(b, "$gate.showing") is True, 10)
                for number in range(2):
                    b.pump(0.5)  # the gate's keys are laid out; a grown-up reads the question
                    question = read(b, "$gate.question")
                    answer = number_in_words(question.removeprefix("Type the number "))
                    for i, figure in enumerate(str(answer)):
                        b.touch(*point(b, f"GateKey{figure}"))
                        last = number == 1 and i == len(str(answer)) - 1
                        if last:
                            # A new tab may come to the front, hiding the game's (its frames wait):
                            # the grown-up closes it and comes back.
                            if expect_tab:
                                wait_until("a new tab", new_tabs, 5)
                                time.sleep(0.5)  # a second one would show by now
                            tabs = new_tabs()
                            b.close_opened_pages()
                            b.call("Page.bringToFront")
                        try:
                            wait_until(f"the key {figure} to be taken",
                                       lambda: read(b, "$gate.showing") is False if last else
                                       (read(b, "$gate.typed") or "") == str(answer)[:i + 1] or read(b, "$gate.progress") == number + 1,
                                       10)
                        except AssertionError as e:
                            raise AssertionError(f"{e} ({question}):\n  " + "\n  ".join(log_lines(b, since)[-8:]))
                b.pump(0.5)
                return log_lines(b, since), tabs

            def link_behind_gate():
                log, tabs = answer_gate("", True)
                url = next((line.split("opened ", 1)[1] for line in log
                            if line.startswith("parental gate passed; opened ")), None)
                if not url or any("Could not open address" in line for line in log):
                    raise AssertionError("the game reports the link as not opened:\n  " + "\n  ".join(log))
                opens = b.evaluate("window.candyOpens")
                if opens != [{"url": url, "during": "pointerup"}]:
                    raise AssertionError(f"the link should open once, within the tap's pointerup: {opens}")
                if len(tabs) != 1:
                    raise AssertionError(f"{len(tabs)} tabs opened for one link")

            def refused_link_behind_gate():
                # An address the game refuses (a space in its host) is not opened by the tap either.
                log, tabs = answer_gate("?set=store.googleHost=no%20such%20host", False)
                if not any(line.startswith("ERROR: Refused to open address: https://no such host/") for line in log):
                    raise AssertionError("the game did not refuse the address:\n  " + "\n  ".join(log))
                opens = b.evaluate("window.candyOpens")
                if opens or tabs or new_tabs():
                    raise AssertionError(f"a refused address opened: {opens}, tabs {b.opened_pages}")

            def promotion_server():
                server = promo_servers.PromoServer()
                try:
                    since = len(b.console)
                    b.navigate(address + "?set=promo.host=" + server.host)
                    wait_for_game(b, 0)
                    wait_until("the ads feed", lambda: read(b, "@VorelServerAds.fetched") is True, 60)
                    wait_until("the promotion icon", lambda: read(b, "PromoIcon.PromoIcon2.shown") is True, 60)
                    if read(b, "@VorelServerAds.countAds") != 3 or not logged(b, "Bundle Identifier matched", since):
                        raise AssertionError("the ads feed was not read:\n  " + "\n  ".join(b.console[since:]))
                    b.pump(1)
                    b.screenshot(os.path.join(args.out, "web_main_menu_promotion.png"))
                    errors = [line for line in log_lines(b, since) if "ERROR" in line or line.startswith("HTTP ")]
                    if errors:
                        raise AssertionError("errors with the promotion server:\n  " + "\n  ".join(errors))
                finally:
                    server.close()

            def hostile_promotions():
                server = promo_servers.HostileServer()
                try:
                    for mode, refusals in (("oversized", ("/pictures/endless.png: reply larger than",
                                                          ".xml: reply larger than")),
                                           ("malformed", ("/pictures/noise.png: not a picture", "Vorel icon ERROR: ",
                                                          "Vorel Interstitial ERROR: "))):
                        server.mode = mode
                        since = len(b.console)
                        b.navigate(address + "?set=promo.host=" + server.host)
                        wait_for_game(b, 0)
                        for text in refusals:
                            try:
                                wait_until(f"the {mode} reply refused ({text})", lambda: logged(b, text, since), 60)
                            except AssertionError as e:
                                raise AssertionError(f"{e}; served {sorted(server.served)}, the log:\n  " +
                                                     "\n  ".join(b.console[since:][-20:]))
                        if read(b, "PromoIcon.PromoIcon2.shown") is not False:
                            raise AssertionError(f"the icon shows a {mode} picture")
                        if mode == "oversized":
                            long = {"/pictures/endless.png"} | {p for p in server.served if p.endswith(".xml") and "icon2" not in p}
                            wait_until("the oversized replies to be cut off", lambda: long <= server.cut_short, 20)
                        crashes = [line for line in log_lines(b, since) if line.startswith("EXCEPTION")]
                        if crashes:
                            raise AssertionError(f"the {mode} replies broke the game:\n  " + "\n  ".join(crashes[:5]))
                        # The menu still plays.
                        b.touch(*PLAY)
                        b.wait_for("Module.candyScene === 1", 20, f"the level selection after the {mode} replies")
                finally:
                    server.close()

            def level1_script():
                b.navigate(address + "?script=tests/play/level1.play")
                b.wait_for("window.Module && Module.candyScriptResult !== undefined", 600,
                           "the play script to end")
                code = b.evaluate("Module.candyScriptResult")
                if code != 0:
                    raise AssertionError(f"the play script ended with exit code {code}:\n  " +
                                         "\n  ".join(b.console[-15:]))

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
                b.navigate(address)
                wait_for_game(b, 0)
                b.touch(*PLAY)
                b.wait_for("Module.candyScene === 1", 20, "the level selection")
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

            def picture_of_failure(name):
                path = os.path.join(args.out, "web_failed_" + "".join(c if c.isalnum() else "_" for c in name) + ".png")
                b.screenshot(path)
                print(f"     the page then: {path}")

            checks.on_failure = picture_of_failure
            checks.run("the first load is at most 5 MB compressed", first_load)
            checks.run("the main menu renders", main_menu)
            if checks.run("a finger on Play reaches the level selection", touch_play):
                checks.run("Level 1 is won by touch drags", level1_by_touch)
            checks.run("the store holds level 2 after a reload", store_after_reload)
            checks.run("Level 1's play script passes in the page", level1_script)
            checks.run("a link behind the grown-ups' gate opens past the popup blocker", link_behind_gate)
            checks.run("a link the game refuses is not opened by its tap", refused_link_behind_gate)
            checks.run("the promotion server's feeds are fetched and the icon shows", promotion_server)
            checks.run("hostile promotion replies are refused and the menu plays on", hostile_promotions)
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
