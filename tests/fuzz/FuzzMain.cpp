// The hostile-input fuzzer: seeded mutations of scene files, prefabs, scene lists, settings files
// (and --set overrides) and play scripts, each run through the whole program headless, as a
// player's machine would run it. A case may be refused (exit 2) or fail its expectations (exit
// 1); it must never crash, hang, or trip a sanitizer.
//
//   candyshop_fuzz --cases 300                 a fixed number of cases (what ctest runs)
//   candyshop_fuzz --seconds 1800 --hang 60    as many as fit, reporting a case that takes too long
//   candyshop_fuzz --case 1234                 just that case again, its files left in the work folder
//   options: --seed S (default 1), --work DIR (default ./fuzz-work), --source DIR (the repository)
//
// Before each case its reproduction line is written to WORK/last-case.txt, and on a crash or a
// sanitizer report it is printed too.

#include "app/Game.hpp"
#include "app/Options.hpp"
#include "app/PlayScript.hpp"
#include "engine/core/Settings.hpp"
#include "fuzz/Mutator.hpp"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
// Set only in an address-sanitizer build, where the header above is included too. main tests it
// before calling the sanitizer interface.
#define CANDY_FUZZ_SANITIZED 1
#endif

namespace fs = std::filesystem;
using namespace candy;

namespace {

// The longest a case may play (frames of 1/60 s, counting every wait and timeout in full), so that
// each case ends in well under a second or two.
constexpr double kMaxCaseFrames = 20000;

// Where reports go. main swaps in a duplicate of standard error before silencing descriptors 1 and
// 2, so reports still come out while the game's own output does not.
int reportFd = 2;
// A fixed global buffer, so that onDeath can read it inside a signal handler without allocating.
// main rewrites it before each case; this first text covers a death before then.
char caseLine[1024] = "no case has started\n";

// Allocates to add the newline, so it is for normal code only. A signal handler must go through
// onDeath.
void say(const std::string& text) {
    const std::string line = text + "\n";
    [[maybe_unused]] auto n = write(reportFd, line.data(), line.size());
}

// Uses only strlen and write, because it runs from the signal handler and the sanitizer's death
// callback as well as from the watchdog and main.
void onDeath() {
    [[maybe_unused]] auto n = write(reportFd, caseLine, std::strlen(caseLine));
}

// The default action goes back before the raise, so the process still dies of the same signal and
// its caller sees a crash. Without the reset the raise would lead back into this handler.
void onSignal(int sig) {
    onDeath();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// A file that cannot be opened reads as empty text, with no error.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening follows a symbolic link, so a linked level must be removed before its path is written;
// otherwise the real file in the source folder would be overwritten.
void writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

struct Seed {
    fs::path file;
    std::string text;
};

std::vector<Seed> seedsIn(const fs::path& dir, const std::string& extension, bool recursive) {
    std::vector<Seed> out;
    auto add = [&](const fs::directory_entry& e) {
        if (e.is_regular_file() && e.path().extension() == extension)
            out.push_back({e.path(), readText(e.path())});
    };
    // A missing folder gives an empty list here, where a directory iterator would throw.
    if (!fs::is_directory(dir)) return out;
    if (recursive)
        for (auto& e : fs::recursive_directory_iterator(dir))
            add(e);
    else
        for (auto& e : fs::directory_iterator(dir))
            add(e);
    // Directory order is unspecified, and makeCase picks seeds by position. Sorting keeps a case
    // number tied to the same seed file; adding or removing a seed file still shifts the picks.
    std::sort(out.begin(), out.end(), [](const Seed& a, const Seed& b) { return a.file < b.file; });
    return out;
}

struct Corpus {
    std::vector<Seed> scenes, prefabs, lists, scripts, settings;
};

Corpus collect(const fs::path& source) {
    Corpus c;
    // Files named scenes.json go to the lists, and other .json files count as scenes. The same
    // split is made for the tests folder below, which is searched recursively.
    for (Seed& s : seedsIn(source / "levels", ".json", false))
        (s.file.filename() == "scenes.json" ? c.lists : c.scenes).push_back(std::move(s));
    c.prefabs = seedsIn(source / "levels" / "prefabs", ".json", false);
    for (Seed& s : seedsIn(source / "tests", ".json", true))
        (s.file.filename() == "scenes.json" ? c.lists : c.scenes).push_back(std::move(s));
    c.scripts = seedsIn(source / "tests" / "play", ".play", false);
    for (Seed& s : seedsIn(source / "levels", ".play", false))
        c.scripts.push_back(std::move(s));
    // These seeds have no file on disk. The first member is just a label that ends up in the
    // reproduction line.
    c.settings = {
        {"defaults", Settings::defaultTable().dump(1)},
        {"nested", R"({"app": {"platform": "iOS", "developmentBuild": true, "store": "amazon"},
                       "window": {"width": 800, "height": 600, "fullscreen": false, "shadows": false},
                       "ads": {"fill": "yyn", "loadFrames": 10, "fullscreenCloseSeconds": 0.5,
                               "units": {"google": {"banner": "b-1", "interstitial": "i-1"}}},
                       "store": {"googleHost": "play.example"},
                       "input": {"keys": {"Boom": {"I": 1, "K": -1}}}})"},
        {"empty", "{}"},
    };
    return c;
}

// The work folder's levels: links to every real level and prefab, so that a case can replace
// one file (or the scene list) and leave the rest as they are.
struct Stage {
    // main fills this struct by position, so the order of the fields matters. All three paths are
    // absolute.
    fs::path work, levels, source;
    // The real scene list's text, read once by setUp. restore writes it back, and makeCase looks
    // up scene indexes in it.
    std::string realList;

    // Deletes the whole work folder first, so --work must name a folder with nothing to keep in
    // it. Link targets are made absolute because a relative one would be resolved from the link's
    // own folder.
    void setUp() {
        fs::remove_all(work);
        fs::create_directories(levels / "prefabs");
        for (auto& e : fs::directory_iterator(source / "levels"))
            if (e.is_regular_file()) fs::create_symlink(fs::absolute(e.path()), levels / e.path().filename());
        for (auto& e : fs::directory_iterator(source / "levels" / "prefabs"))
            fs::create_symlink(fs::absolute(e.path()), levels / "prefabs" / e.path().filename());
        // The list's link is dropped for good: from here on scenes.json is a plain file in the
        // work folder, which cases can overwrite without touching the source.
        realList = readText(source / "levels" / "scenes.json");
        fs::remove(levels / "scenes.json");
    }
    // Puts `text` in place of the real file at `relative` (under levels/) until restore().
    void replace(const std::string& relative, const std::string& text) {
        // Removes the link first, since writing through it would change the real file.
        fs::remove(levels / relative);
        writeText(levels / relative, text);
        replaced.push_back(relative);
    }
    // Undoes whatever the previous case wrote, and must run before makeCase. It also works when
    // nothing was replaced, as before the first case.
    void restore() {
        for (auto& r : replaced) {
            fs::remove(levels / r);
            if (fs::exists(source / "levels" / r))
                fs::create_symlink(fs::absolute(source / "levels" / r), levels / r);
        }
        replaced.clear();
        // Only some scene cases create this file; removing a missing one is not an error.
        fs::remove(levels / "fuzz_case.json");
        writeText(levels / "scenes.json", realList);
        // Drops the data folder the last case was given, so a case run alone with --case starts
        // from the same state as in a long run.
        fs::remove_all(work / "data");
    }
    std::vector<std::string> replaced;
};

// Build index of `file` in the real scene list (or -1).
int indexInList(const std::string& list, const std::string& file) {
    // With exceptions off, bad JSON gives a discarded value, which is not an object and so ends in
    // -1.
    const nlohmann::json doc = nlohmann::json::parse(list, nullptr, false);
    if (!doc.is_object() || !doc.contains("scenes")) return -1;
    const auto& scenes = doc["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == file) return static_cast<int>(i);
    return -1;
}

// Every frame the script could take if each wait ran and each until timed out.
double worstFrames(const PlayScript& script) {
    // Call this only on a script that parsed. For example, "wait 2" counts 2 * 60 + 3 = 123
    // frames, and an until with no timeout counts 120 * 60 + 1 + 3 = 7204, so three of those
    // already pass kMaxCaseFrames.
    double frames = 0;
    for (const ScriptLine& l : script.lines) {
        const auto& a = l.args;
        double s = 0;
        int n = 0;
        if (l.command == "wait" && readScriptSeconds(a[0].text, s)) frames += s * 60;
        if (l.command == "wait-frames" && readScriptFrames(a[0].text, n)) frames += n;
        if (l.command == "until" || l.command == "until-log") {
            // Used unless the last two words are "timeout" and a value: "timeout 5" counts 5 * 60
            // + 1 = 301 frames instead.
            double timeout = 120;
            if (a.size() >= 2 && a[a.size() - 2].text == "timeout") readScriptSeconds(a.back().text, timeout);
            frames += timeout * 60 + 1;
        }
        if (l.command == "drag")
            frames += (a.size() == 5 && readScriptSeconds(a[4].text, s) ? s : 0.5) * 60 + 3;
        if (l.command == "restart") frames += 2000; // a whole start-up
        frames += 3;
    }
    return frames;
}

// The word after `lead` in a script's header comment ("# scene 3" gives "3"), or "".
std::string headerValue(const std::string& text, const std::string& lead) {
    // Finds the first match anywhere in the text. The value ends at the next blank or line end, or
    // at the end of the text.
    const size_t at = text.find(lead);
    if (at == std::string::npos) return {};
    const size_t from = at + lead.size();
    const size_t end = text.find_first_of(" \t\r\n", from);
    return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// args leaves out the program name, which runCase puts in front. Only script cases can be marked
// skipped.
struct Case {
    std::string kind, seedName;
    std::vector<std::string> args;
    bool skipped = false;
};

// Every choice comes from one Rng built from seed and index, which is what makes --case repeat a
// case. Adding, removing or reordering a draw changes what existing case numbers produce.
Case makeCase(const Corpus& corpus, Stage& stage, std::uint64_t seed, std::uint64_t index) {
    // The multiplier keeps nearby seeds apart: with a plain seed + index, seed 1 case 5 would
    // equal seed 2 case 4. Unsigned overflow simply wraps.
    fuzz::Rng rng(seed * 0x9E3779B97F4A7C15ULL + index);
    Case c;
    const std::string levels = stage.levels.string(), data = (stage.work / "data").string();
    const std::string assets = (stage.source / "assets").string();
    c.args = {"--headless", "--levels", levels, "--assets", assets, "--data-dir", data, "--seconds", "0.25"};
    // Out of 100: 40 scenes, 10 prefabs, 5 scene lists, 15 settings and 30 scripts.
    const size_t roll = rng.below(100);
    if (roll < 40) {
        const Seed& s = corpus.scenes[rng.below(corpus.scenes.size())];
        c.kind = "scene";
        c.seedName = s.file.string();
        const std::string name = s.file.filename().string();
        // This index is the scene's place in the real list and hides the case number of the same
        // name. -1 means the list cannot reach the scene.
        int index = s.file.parent_path() == stage.source / "levels" ? indexInList(stage.realList, name) : -1;
        if (index >= 0) {
            stage.replace(name, fuzz::mutateJson(s.text, rng));
        } else {
            // A scene without a place in the list gets a list of its own with one entry, so it is
            // played as index 0.
            writeText(stage.levels / "fuzz_case.json", fuzz::mutateJson(s.text, rng));
            writeText(stage.levels / "scenes.json", R"({"scenes": ["fuzz_case.json"]})");
            index = 0;
        }
        c.args.insert(c.args.end(), {"--scene", std::to_string(index)});
    } else if (roll < 50) {
        const Seed& s = corpus.prefabs[rng.below(corpus.prefabs.size())];
        c.kind = "prefab";
        c.seedName = s.file.string();
        stage.replace("prefabs/" + s.file.filename().string(), fuzz::mutateJson(s.text, rng));
        // A level that copies it.
        c.args.insert(c.args.end(), {"--scene", std::to_string(3 + rng.below(10))});
    } else if (roll < 55) {
        const Seed& s = corpus.lists[rng.below(corpus.lists.size())];
        c.kind = "scene list";
        c.seedName = s.file.string();
        writeText(stage.levels / "scenes.json", fuzz::mutateJson(stage.realList, rng));
        c.args.insert(c.args.end(), {"--scene", std::to_string(rng.below(4))});
    } else if (roll < 70) {
        const Seed& s = corpus.settings[rng.below(corpus.settings.size())];
        c.kind = "settings";
        c.seedName = s.file.string();
        writeText(stage.work / "settings.json", fuzz::mutateJson(s.text, rng));
        c.args.insert(c.args.end(), {"--settings", (stage.work / "settings.json").string()});
        // n is drawn once, in the initializer: 0 in about six cases of ten, otherwise 1 to 3
        // overrides.
        for (size_t i = 0, n = rng.chance(0.4) ? 1 + rng.below(3) : 0; i < n; ++i)
            c.args.insert(c.args.end(), {"--set", fuzz::mutateOverride(rng)});
        c.args.insert(c.args.end(), {"--scene", std::to_string(rng.chance(0.7) ? 0 : 3)});
    } else {
        const Seed& s = corpus.scripts[rng.below(corpus.scripts.size())];
        c.kind = "script";
        c.seedName = s.file.string();
        const std::string text = fuzz::mutateScript(s.text, rng);
        writeText(stage.work / "case.play", text);
        // The seed's header comments choose its scene and levels, as the play-script tests do.
        std::string scene = "0", levelsDir = levels;
        // Read from the seed, not from the mutated text, so a mutation of the header cannot change
        // the scene or the levels folder.
        if (std::string v = headerValue(s.text, "# scene "); !v.empty()) scene = v;
        if (std::string v = headerValue(s.text, "# levels "); !v.empty())
            levelsDir = (s.file.parent_path() / v).string();
        // Replaces the common arguments, dropping their 0.25 second limit. The frame cap below
        // bounds script cases instead.
        c.args = {"--headless",
                  "--levels",
                  levelsDir,
                  "--scene",
                  scene,
                  "--script",
                  (stage.work / "case.play").string()};
        c.args.insert(c.args.end(), {"--assets", assets, "--data-dir", data});
        PlayScript parsed;
        std::string error;
        // A script that does not parse is still run, since being refused is a valid result. Only
        // one that parses and could play too long is skipped.
        c.skipped =
            PlayScript::parse(text, "case.play", parsed, error) && worstFrames(parsed) > kMaxCaseFrames;
    }
    return c;
}

// Runs the game inside this process, so a crash ends the fuzzer too. The argv pointers point into
// words, which must stay unchanged while they are in use. Refused options return before a Game is
// built.
int runCase(const Case& c) {
    std::vector<std::string> words = {"candyshop"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    Options options;
    std::string error;
    if (!Options::parse(static_cast<int>(argv.size()), argv.data(), options, error)) return Game::kBadInput;
    Game game;
    return game.run(options);
}

struct Args {
    // -1 in cases or only means the option was not given; 0 in seconds or hang means no such
    // limit.
    std::uint64_t seed = 1;
    long cases = -1, only = -1;
    double seconds = 0, hang = 0;
    bool verbose = false; // the game's own output shown
    fs::path work = "fuzz-work", source = CANDY_SOURCE_DIR;
};

bool parseArgs(int argc, char** argv, Args& a) {
    // Options come in flag and value pairs, so a complete command line has an odd argc. A last
    // flag without a value is not read here, and the return below refuses it.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], v = argv[i + 1];
        if (flag == "--seed")
            a.seed = std::stoull(v);
        else if (flag == "--cases")
            a.cases = std::stol(v);
        else if (flag == "--case")
            a.only = std::stol(v);
        else if (flag == "--seconds")
            a.seconds = std::stod(v);
        else if (flag == "--hang")
            a.hang = std::stod(v);
        else if (flag == "--work")
            a.work = v;
        else if (flag == "--source")
            a.source = v;
        else if (flag == "--verbose")
            a.verbose = v == "1";
        else
            return false;
    }
    return argc % 2 == 1 && (a.cases >= 0 || a.only >= 0 || a.seconds > 0);
}

} // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parseArgs(argc, argv, args)) {
        std::fprintf(stderr,
                     "usage: candyshop_fuzz (--cases N | --seconds S | --case K) [--seed S] [--hang S] "
                     "[--work DIR] [--source DIR]\n");
        return 2;
    }
    Corpus corpus = collect(args.source);
    // makeCase picks from these three by position, so none may be empty.
    if (corpus.scenes.empty() || corpus.prefabs.empty() || corpus.scripts.empty()) {
        std::fprintf(stderr, "candyshop_fuzz: no seeds under %s\n", args.source.c_str());
        return 2;
    }
    Stage stage{
        fs::absolute(args.work), fs::absolute(args.work) / "levels", fs::absolute(args.source), {}, {}};
    stage.setUp();
    writeText(stage.levels / "scenes.json", stage.realList);

    // The game's own output goes nowhere; reports (and the sanitizers') to the real standard error.
    reportFd = dup(2);
    const int devNull = open("/dev/null", O_WRONLY);
    // The reporting descriptor was duplicated above, before these calls; done the other way round,
    // reports would vanish into /dev/null too.
    if (!args.verbose) {
        dup2(devNull, 1);
        dup2(devNull, 2);
    }
#ifdef CANDY_FUZZ_SANITIZED
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(reportFd)));
    __sanitizer_set_death_callback(onDeath);
#endif
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL})
        std::signal(sig, onSignal);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::atomic<long long> deadline{0}; // in milliseconds since start; 0: no case running
    std::atomic<bool> done{false};
    std::thread watchdog;
    // Without --hang no thread is started and a stuck case runs on.
    if (args.hang > 0) {
        watchdog = std::thread([&] {
            while (!done) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                // Copied once, because the main thread may clear the deadline between the two
                // tests below.
                const long long d = deadline;
                const auto now =
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
                if (d > 0 && now > d) {
                    say("candyshop_fuzz: a case took longer than its time; it hangs");
                    onDeath();
                    // Ends the process without destructors or exit handlers, as the main thread is
                    // still inside the case. Code 3 is distinct from main's own 0, 1 and 2.
                    _exit(3);
                }
            }
        });
    }

    std::map<std::string, long> perKind;
    std::map<int, long> perCode;
    long ran = 0, skipped = 0;
    const long first = args.only >= 0 ? args.only : 0;
    for (long index = first;; ++index) {
        if (args.only >= 0 && index > args.only) break;
        // Skipped cases count as well, so --cases 300 covers indexes 0 to 299. When both are
        // given, --cases wins over --seconds.
        if (args.only < 0 && args.cases >= 0 && ran + skipped >= args.cases) break;
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        // Checked only between cases, so the last one may run past the time.
        if (args.only < 0 && args.cases < 0 && elapsed >= args.seconds) break;

        stage.restore();
        Case c = makeCase(corpus, stage, args.seed, static_cast<std::uint64_t>(index));
        if (c.skipped) {
            ++skipped;
            continue;
        }
        // Prepared and saved before the case runs, because a crash leaves no later chance to do
        // it.
        std::snprintf(
            caseLine, sizeof caseLine,
            "candyshop_fuzz: case %ld (%s from %s) failed; again: candyshop_fuzz --seed %llu --case %ld "
            "--work %s\n",
            index, c.kind.c_str(), c.seedName.c_str(), static_cast<unsigned long long>(args.seed), index,
            stage.work.c_str());
        writeText(stage.work / "last-case.txt", caseLine);
        // With --hang 60, a case starting 5000 ms into the run gets the deadline 65000.
        if (args.hang > 0)
            deadline = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count() +
                       static_cast<long long>(args.hang * 1000);
        const int code = runCase(c);
        // Disarms the watchdog, so the work between cases is not timed.
        deadline = 0;
        ++ran;
        ++perKind[c.kind];
        ++perCode[code];
        if (code < 0 || code > 2) {
            say(std::string("candyshop_fuzz: unexpected exit code ") + std::to_string(code));
            onDeath();
            return 1;
        }
    }
    // Must come before the join, which waits for the thread to see it, up to about 200 ms.
    done = true;
    if (watchdog.joinable()) watchdog.join();
    // After --case the mutated files stay in the work folder to be looked at.
    if (args.only < 0) stage.restore();

    std::string summary = "candyshop_fuzz: " + std::to_string(ran) + " cases ran (seed " +
                          std::to_string(args.seed) + "; " + std::to_string(skipped) +
                          " left out as longer than " + std::to_string(static_cast<long>(kMaxCaseFrames)) +
                          " frames):";
    for (auto& [k, n] : perKind)
        summary += " " + k + " " + std::to_string(n) + ",";
    summary += " exit codes";
    for (auto& [code, n] : perCode)
        summary += " " + std::to_string(code) + ": " + std::to_string(n);
    // Reaching this line is the evidence for the claim: a crash, a reported hang or an unexpected
    // exit code would have ended the run earlier.
    say(summary + "; no crash, hang or sanitizer report");
    return 0;
}
