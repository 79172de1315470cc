/*
 * Plays a parsed script against a running game, one line after another, and stops at the first
 * line whose outcome has a nonzero code. Game time passes only when a command asks the host for
 * frames, so commands that ask for none, such as set or axis, take effect together before the next
 * frame. Selectors find the nodes and values a line names, and pointer, axis and key commands act
 * through the world's input. The host supplies the world and optional hooks, several of which are
 * tested before use.
 */
#include "app/ScriptRunner.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ActionList.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <cmath>
#include <fmt/format.h>

namespace candy {

namespace {

constexpr double kDefaultTimeout = 120.0;
const char* const kOps[] = {"==", "!=", "<=", ">=", "<", ">"};

// Values as the log shows them; a text that is not UTF-8 (from a downloaded feed, say) shows
// its bad bytes replaced rather than stopping the run.
std::string shown(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool isOp(const std::string& s) {
    for (const char* op : kOps)
        if (s == op) return true;
    return false;
}

} // namespace

// The quotes decide the type: "3" in quotes is text, a bare 3 is a number. A bare word that fits
// no other form ends up as text.
Json scriptValue(const ScriptToken& token) {
    if (token.quoted) return token.text;
    const std::string& t = token.text;
    if (t == "true") return true;
    if (t == "false") return false;
    if (t == "null" || t == "none") return nullptr;
    double d;
    if (readScriptNumber(t, d)) {
        // The limit keeps the cast within an int. The notation counts too: 3 becomes an integer,
        // while 3.0 and 1e3 stay floating point.
        if (std::floor(d) == d && std::abs(d) < 2e9 && t.find_first_of(".eE") == std::string::npos)
            return static_cast<int>(d);
        return d;
    }
    Json parsed;
    JsonTextError notJson;
    // Brackets that do not parse as JSON are no error here; the word falls through and is used as
    // text.
    if (!t.empty() && (t[0] == '[' || t[0] == '{') && parseJsonText(t, kMaxScriptValueDepth, parsed, notJson))
        return parsed;
    return t;
}

void ScriptRunner::frames(int n) {
    for (int i = 0; i < n; ++i)
        host_.frame();
}

int ScriptRunner::run(const PlayScript& script) {
    // Kept for the file name that a call puts in its error context, so the script must outlive the
    // run.
    script_ = &script;
    for (const ScriptLine& line : script.lines) {
        line_ = line.number;
        Outcome o = runLine(line);
        if (o.code != 0) {
            if (host_.report) host_.report(fmt::format("{}:{}: {}", script.file, line.number, o.message));
            return o.code;
        }
    }
    return 0;
}

bool ScriptRunner::pointAt(const std::string& sel, Vector2& out, std::string& error) {
    auto s = selector_.resolve(sel, error);
    if (!s) return false;
    // A selector can also resolve to something without a node, which has no position to point at.
    if (!s->node) {
        error = sel + " is not a node or component";
        return false;
    }
    if (!host_.screenPoint || !host_.screenPoint(*s->node, out)) {
        error = sel + " has no place on the screen";
        return false;
    }
    return true;
}

// Returns whether the expectation holds now. `used` tells the caller how many words it took: 3 for
// scene == 2, 4 for prefs coins >= 3. A subject that does not exist yet is merely false, with the
// reason in `got`, so that until can wait for it to appear; only a malformed line fills `badOut`.
bool ScriptRunner::check(const std::vector<ScriptToken>& args, size_t& used, std::string& got,
                         std::string& what, Outcome& badOut) {
    // Subjects: scene, timescale, prefs KEY, or a selector.
    size_t i = 0;
    Json lhs;
    bool have = true;
    std::string subject = args[0].text;
    if (subject == "scene" && !args[0].quoted) {
        lhs = host_.activeScene ? host_.activeScene() : -1;
        i = 1;
    } else if (subject == "timescale" && !args[0].quoted) {
        lhs = host_.world->clock().timeScale;
        i = 1;
    } else if (subject == "prefs" && !args[0].quoted) {
        // Has to come before the key is read from args[1].
        if (args.size() < 4) {
            badOut = bad("prefs takes a key: prefs KEY OP VALUE");
            return false;
        }
        subject += " " + args[1].text;
        auto v = host_.pref ? host_.pref(args[1].text) : std::nullopt;
        if (v)
            lhs = *v;
        else {
            have = false;
            got = "no value";
        }
        i = 2;
    } else {
        std::string error;
        auto s = selector_.resolve(subject, error);
        if (s)
            lhs = s->read();
        else {
            have = false;
            got = error;
        }
        i = 1;
    }
    // Tested before a missing subject counts, so a malformed line is reported at once and not
    // waited on until the timeout.
    if (i + 1 >= args.size() + 0 || !isOp(args[i].text)) {
        badOut = bad(fmt::format("expected SUBJECT OP VALUE with OP one of == != < <= > >="));
        return false;
    }
    const std::string& op = args[i].text;
    Json rhs = scriptValue(args[i + 1]);
    used = i + 2;
    what = fmt::format("{} {} {}", subject, op,
                       args[i + 1].quoted ? Json(args[i + 1].text).dump() : args[i + 1].text);
    // Comes after `used` and `what` are set, since the caller needs both even when there is no
    // value to compare.
    if (!have) return false;
    got = shown(lhs);
    return compareValues(lhs, op, rhs);
}

// Ends in one of three ways: an empty Outcome when the line is done, fail() when the game is not
// as the script expects, or bad() when the line itself cannot be carried out. Argument counts are
// taken as already checked by PlayScript::parse, so the first arguments are read directly.
ScriptRunner::Outcome ScriptRunner::runLine(const ScriptLine& line) {
    const std::string& cmd = line.command;
    const auto& a = line.args;
    World& world = *host_.world;
    Input& input = world.input();
    double num = 0;

    if (cmd == "wait") {
        if (!readScriptSeconds(a[0].text, num)) return bad("wait takes seconds from 0 to 3600");
        frames(framesFor(num));
        return {};
    }
    if (cmd == "wait-frames") {
        int count = 0;
        if (!readScriptFrames(a[0].text, count))
            return bad("wait-frames takes a frame count from 0 to 216000");
        frames(count);
        return {};
    }
    if (cmd == "until" || cmd == "expect") {
        Outcome badOut;
        size_t used = 0;
        std::string got, what;
        bool ok = check(a, used, got, what, badOut);
        if (badOut.code) return badOut;
        double timeout = kDefaultTimeout;
        if (cmd == "until" && used < a.size()) {
            if (a[used].text != "timeout" || used + 1 >= a.size() ||
                !readScriptSeconds(a[used + 1].text, timeout))
                return bad("until ... takes an optional \"timeout SECONDS\" at the end");
        } else if (used != a.size()) {
            return bad("unexpected words after the expectation");
        }
        // Judged once, in the present state, without running a frame.
        if (cmd == "expect") return ok ? Outcome{} : fail(fmt::format("expected {} got {}", what, got));
        int limit = framesFor(timeout);
        // The first check came before any frame, so a condition that already holds costs no game
        // time. With a timeout of 1 s the limit is 60: up to 60 frames run, each followed by a
        // check.
        for (int f = 0; !ok; ++f) {
            if (f >= limit) return fail(fmt::format("expected {} within {} s, got {}", what, timeout, got));
            frames(1);
            // `badOut` needs no second look, because the form of the line cannot change between
            // frames.
            ok = check(a, used, got, what, badOut);
        }
        return {};
    }
    if (cmd == "until-log" || cmd == "expect-log") {
        std::string text = a[0].text;
        auto entries = host_.log->entries();
        if (cmd == "expect-log") {
            // Searches the lines the log returns for an exact match, and leaves the cursor of
            // until-log where it is.
            for (auto& e : entries)
                if (e.text == text) return {};
            return fail(fmt::format("expected the log line {} got none", Json(text).dump()));
        }
        double timeout = kDefaultTimeout;
        if (a.size() == 3 && (a[1].text != "timeout" || !readScriptSeconds(a[2].text, timeout)))
            return bad("until-log \"TEXT\" takes an optional \"timeout SECONDS\"");
        if (a.size() == 2) return bad("until-log \"TEXT\" takes an optional \"timeout SECONDS\"");
        int limit = framesFor(timeout);
        for (int f = 0;; ++f) {
            // Only the lines since the last match, counted over all the lines ever written.
            const std::uint64_t first =
                std::max<std::uint64_t>(logCursor_, host_.log->written() - host_.log->size());
            // With 500 lines written and 200 held, a cursor of 120 is raised to 300, the oldest
            // line still there. A match at i = 4 moves the cursor to 305, so the same until-log
            // given again needs a newer line.
            entries = host_.log->since(first);
            for (size_t i = 0; i < entries.size(); ++i) {
                if (entries[i].text == text) {
                    logCursor_ = first + i + 1;
                    return {};
                }
            }
            // Tested after the search, so a line written during the last allowed frame still
            // counts.
            if (f >= limit)
                return fail(fmt::format("expected the log line {} within {} s, got none", Json(text).dump(),
                                        timeout));
            frames(1);
        }
    }
    if (cmd == "tap" || cmd == "press" || cmd == "release") {
        Vector2 p;
        std::string error;
        if (!pointAt(a[0].text, p, error))
            return fail(fmt::format("expected {} to {} got {}", a[0].text, cmd, error));
        // A tap is both halves: one frame with the pointer down, so that the game sees the press,
        // then two after the release. The point is found once, so the release lands there even if
        // the node has moved meanwhile.
        if (cmd != "release") {
            input.setPointer(p, true);
            frames(1);
        }
        if (cmd != "press") {
            input.setPointer(p, false);
            // One frame more, so that what the release started has begun: a scene it loaded
            // has had its first frame.
            frames(cmd == "tap" ? 2 : 1);
        }
        return {};
    }
    if (cmd == "drag") {
        if (a[1].text != "to") return bad("drag SEL to SEL [over SECONDS]");
        double over = 0.5;
        if (a.size() == 5 && (a[3].text != "over" || !readScriptSeconds(a[4].text, over)))
            return bad("drag SEL to SEL [over SECONDS]");
        if (a.size() == 4) return bad("drag SEL to SEL [over SECONDS]");
        Vector2 from, to;
        std::string error;
        // Both ends are found before the press, so a missing target leaves the pointer untouched.
        // The path does not follow a target that moves during the drag.
        if (!pointAt(a[0].text, from, error) || !pointAt(a[2].text, to, error))
            return fail(fmt::format("expected a drag from {} to {} got {}", a[0].text, a[2].text, error));
        input.setPointer(from, true);
        frames(1);
        // At least one step, so that "over 0" still moves the held pointer to the target before
        // letting go.
        int n = std::max(1, framesFor(over));
        for (int k = 1; k <= n; ++k) {
            // Starts at k = 1 because the press already spent a frame at `from`. For the default
            // 0.5 s, n is 30 and t runs from 1/30 to exactly 1.
            float t = static_cast<float>(k) / static_cast<float>(n);
            input.setPointer(from + (to - from) * t, true);
            frames(1);
        }
        input.setPointer(to, false);
        frames(2);
        return {};
    }
    if (cmd == "pointer") {
        double x, y;
        if (!readScriptNumber(a[0].text, x) || !readScriptNumber(a[1].text, y))
            return bad("pointer X Y [down|up]");
        // Without a third word the pointer moves and stays held or released as it was.
        bool down = input.pointerHeld();
        if (a.size() == 3) {
            if (a[2].text != "down" && a[2].text != "up") return bad("pointer X Y [down|up]");
            down = a[2].text == "down";
        }
        input.setPointer({static_cast<float>(x), static_cast<float>(y)}, down);
        frames(1);
        return {};
    }
    if (cmd == "axis") {
        if (!readScriptNumber(a[1].text, num)) return bad("axis NAME VALUE");
        // No frame runs here, so several axes can be set for the same frame; a later command has
        // to let time pass.
        input.setAxis(a[0].text, static_cast<float>(num), Input::kScript);
        return {};
    }
    if (cmd == "key") {
        if (a.size() == 2) {
            if (a[1].text == "down")
                input.pressKey(a[0].text);
            else if (a[1].text == "up")
                input.releaseKey(a[0].text);
            else
                return bad("key NAME [down|up]");
        } else {
            input.tapKey(a[0].text);
        }
        frames(1);
        return {};
    }
    if (cmd == "set") {
        std::string error;
        auto s = selector_.resolve(a[0].text, error);
        // A selector that finds nothing is a failed expectation, whereas a value that cannot be
        // written is an error in the script.
        if (!s) return fail(fmt::format("expected {} to set got {}", a[0].text, error));
        if (!selector_.write(*s, scriptValue(a[1]), error)) return bad(error);
        return {};
    }
    if (cmd == "call") {
        const std::string& target = a[0].text;
        // The last dot splits off the operation, so Shop.Door.open calls open on Shop.Door.
        size_t dot = target.rfind('.');
        if (dot == std::string::npos) return bad("call SEL.operation [ARGS]");
        std::string objSel = target.substr(0, dot), op = target.substr(dot + 1);
        std::string error;
        auto s = selector_.resolve(objSel, error);
        if (!s) return fail(fmt::format("expected {} to call got {}", objSel, error));
        std::vector<Json> args;
        for (size_t i = 1; i < a.size(); ++i)
            args.push_back(scriptValue(a[i]));
        DecodeContext ctx;
        // Gives the context the script's file and line as its place, in the form script:12.
        ctx.file = script_->file + ":" + std::to_string(line_);
        Json result;
        bool ok = false;
        if (s->isValue()) {
            return bad(objSel + " is a value, not something with operations");
        } else if (s->object && !s->self) {
            // The selector named an object as a whole, so the operation is looked up on the
            // object. The next branch has a particular class and its `self`, and takes only that
            // class's operations.
            ok = callOperation(*s->object, op, args, ctx, result);
        } else if (s->info && s->self) {
            const OpInfo* o = s->info->op(op);
            if (!o) return bad(fmt::format("{} has no operation {}", s->info->name, op));
            ok = o->call(s->self, args, ctx, result);
        }
        if (!ok) return bad(ctx.error());
        // Only an operation that returns something leaves a line in the log.
        if (!result.is_null()) world.log().line(fmt::format("call {} -> {}", target, shown(result)));
        return {};
    }
    if (cmd == "dump") {
        std::string error;
        auto s = selector_.resolve(a[0].text, error);
        // A selector that finds nothing does not stop the script; the reason is logged in place of
        // the value.
        std::string text = s ? shown(s->read()) : error;
        world.log().line(fmt::format("dump {} = {}", a[0].text, text));
        return {};
    }
    if (cmd == "restart") {
        World* next = host_.restart ? host_.restart() : nullptr;
        if (!next) return bad("the game could not be started again");
        // `world` and `input` above still refer to the previous world, so neither may be used
        // after the restart. The next line reads host_.world afresh, and the selector must be
        // rebuilt because it is made for one world.
        host_.world = next;
        selector_ = Selector(next);
        return {};
    }
    if (cmd == "log") {
        world.log().line(a[0].text);
        return {};
    }
    if (cmd == "cast") {
        if (host_.cast) host_.cast(a[0].text, a[1].text);
        return {};
    }
    if (cmd == "narrate") {
        // Without a storyteller the text goes to the log, so the narration is not lost.
        if (host_.narrate)
            host_.narrate(a[0].text);
        else
            world.log().line(a[0].text);
        return {};
    }
    // PlayScript::parse refuses unknown commands, and each one in its table has a branch above. A
    // command added to that table alone would end here.
    return bad("unknown command " + cmd);
}

} // namespace candy
