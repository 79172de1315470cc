/*
 * Turns a build index into the running scene by three routes: at once, at the end of the frame, or
 * in the background. configure() comes first, since it fills the list that indices are checked
 * against. The background route keeps its state in `async_`: loadSceneAsync() starts the read,
 * beginFrame() collects the file and then builds a slice per frame, and endOfFrame() makes the
 * switch. The routes meet in switchTo(), which receives only fully built scenes, so an earlier
 * failure leaves the world's current nodes alone.
 */
#include "engine/scene/SceneLoader.hpp"

#include "engine/core/JsonText.hpp"
#include "engine/scene/SceneKeys.hpp"
#include "engine/text/StringTable.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <memory>

namespace candy {

namespace {
// Scene files are read on a worker; the browser has no threads to spare, so there the read
// waits for the loader's next frame on the main thread.
#ifdef __EMSCRIPTEN__
constexpr auto kParseLaunch = std::launch::deferred;
#else
constexpr auto kParseLaunch = std::launch::async;
#endif
} // namespace

bool readTextFileUnless(const std::string& path, const std::string* known, std::string& out, bool& same,
                        std::string& error) {
    same = false;
    out.clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        error = fmt::format("{}: cannot open the file", path);
        return false;
    }
    std::setvbuf(file.get(), nullptr, _IONBF, 0); // whole blocks straight into the buffer below
    // While the text read so far is the known one's, `out` stays empty and `matched` counts it.
    bool matching = known != nullptr;
    size_t matched = 0;
    char buffer[32 * 1024];
    for (;;) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        // fread gives 0 at the end of the file and on an error alike; ferror tells them apart
        // after the loop.
        if (got == 0) break;
        if (matching) {
            // The length is tested first so that memcmp stays inside the known text; the
            // subtraction cannot wrap, as `matched` grows only by blocks that fitted. With 40000
            // known bytes, a first block of 32768 matches and leaves 7232. A second block of 8000
            // then fails the test, so the 32768 matched bytes are copied to `out` before that
            // block is appended.
            if (got <= known->size() - matched && std::memcmp(known->data() + matched, buffer, got) == 0) {
                matched += got;
                continue;
            }
            matching = false;
            out.assign(*known, 0, matched);
        }
        out.append(buffer, got);
    }
    if (std::ferror(file.get())) {
        out.clear();
        error = fmt::format("{}: cannot read the file", path);
        return false;
    }
    // Both conditions are needed: a file that ends early still matches as far as it goes. An empty
    // file against an empty known text counts as the same.
    if (matching && matched == known->size()) {
        same = true;
        return true;
    }
    if (matching) out.assign(*known, 0, matched); // a shorter file, the start of the known text
    return true;
}

bool readTextFile(const std::string& path, std::string& out, std::string& error) {
    bool same = false;
    return readTextFileUnless(path, nullptr, out, same, error);
}

bool parseJsonFile(const std::string& path, const std::string& text, Json& out, std::string& error) {
    JsonTextError e;
    if (parseJsonText(text, kMaxSceneFileDepth, out, e)) return true;
    // Broken syntax is located by its line in the text, any other refusal by its place inside the
    // document.
    if (e.syntax)
        error = fmt::format("{}: line {}: expected valid JSON ({})", path, e.line, e.what);
    else
        error = fmt::format("{}: {}: {}", path, e.path, e.what);
    return false;
}

bool readJsonFile(const std::string& path, Json& out, std::string& error) {
    std::string text;
    return readTextFile(path, text, error) && parseJsonFile(path, text, out, error);
}

SceneLoader::~SceneLoader() {
    // valid() is false once beginFrame() has taken the result with get(), and waiting on such a
    // future is undefined behaviour.
    if (async_ && async_->parsed.valid()) async_->parsed.wait();
}

bool SceneLoader::configure(const std::string& levelsDir, const std::string& assetRoot, std::string& error) {
    levelsDir_ = levelsDir;
    assetRoot_ = assetRoot;
    // The texts of every language sit beside the scenes (a test's scenes may have none).
    if (std::error_code ec; std::filesystem::is_directory(levelsDir + "/strings", ec))
        world_.service<StringTable>().setFolder(levelsDir + "/strings");
    scenes_.clear();
    std::string path = levelsDir + "/scenes.json";
    Json doc;
    if (!readJsonFile(path, doc, error)) return false;
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        error = fmt::format("{}: (top): expected {{\"scenes\": [\"file.json\", ...]}}", path);
        return false;
    }
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const Json& s = doc["scenes"][i];
        if (!s.is_string()) {
            error =
                fmt::format("{}: scenes[{}]: expected a scene file name, got {}", path, i, jsonExcerpt(s));
            return false;
        }
        scenes_.push_back(s.get<std::string>());
    }
    // Set after the scene list is complete, because the checks below measure indices against
    // sceneCount(). Without a "levels" key lastLevel_ stays -1 and lastLevel() falls back to the
    // last scene: 5 scenes give levels 0 to 4.
    firstLevel_ = 0;
    lastLevel_ = -1;
    finale_ = -1;
    for (auto& [key, v] : doc.items()) {
        // The finale is left until after the loop, since it is compared with lastLevel(), which is
        // settled only once "levels" has been read.
        if (key == "scenes" || key == "finale") continue;
        if (key == kGeneratedKey) {
            if (v.is_string()) continue;
            error = fmt::format("{}: {}: expected {}, got {}", path, key, kGeneratedExpected, jsonExcerpt(v));
            return false;
        }
        if (key != "levels") {
            error = fmt::format("{}: {}: unknown key (expected scenes, levels, finale, generated)", path,
                                clipText(key, 40));
            return false;
        }
        // `v` is a structured binding, which a lambda cannot portably capture by name before
        // C++20, so it gets a reference of its own. `out` changes only when the value is accepted.
        auto index = [&, &v = v](const char* name, int& out) {
            if (v.contains(name) && v[name].is_number_integer() && v[name].get<int>() >= 0 &&
                v[name].get<int>() < sceneCount()) {
                out = v[name].get<int>();
                return true;
            }
            error = fmt::format("{}: levels.{}: expected a build index from 0 to {}, got {}", path, name,
                                sceneCount() - 1, jsonExcerpt(v.is_object() ? v.value(name, Json()) : v));
            return false;
        };
        if (!index("first", firstLevel_) || !index("last", lastLevel_)) return false;
        // Both names were found just above, so any other size means an extra key, as in {"first":
        // 0, "last": 3, "bonus": 4}.
        if (v.size() != 2) {
            error = fmt::format("{}: levels: expected only \"first\" and \"last\"", path);
            return false;
        }
        if (firstLevel_ > lastLevel_) {
            error = fmt::format("{}: levels: expected the first level before the last one, got {} after {}",
                                path, firstLevel_, lastLevel_);
            return false;
        }
    }
    // The finale follows the last level: a scene of its own, after the levels.
    if (doc.contains("finale")) {
        const Json& f = doc["finale"];
        // With 6 scenes and levels 0 to 4, only 5 is accepted. Without a "levels" key the last
        // level is already the last scene, so no finale fits.
        if (!f.is_number_integer() || f.get<int>() <= lastLevel() || f.get<int>() >= sceneCount()) {
            error = fmt::format(
                "{}: finale: expected the build index of a scene after the last level, from {} to {}, got {}",
                path, lastLevel() + 1, sceneCount() - 1, jsonExcerpt(f));
            return false;
        }
        finale_ = f.get<int>();
    }
    return true;
}

std::string SceneLoader::scenePath(int index) const {
    if (index < 0 || index >= sceneCount()) return {};
    return levelsDir_ + "/" + scenes_[static_cast<size_t>(index)];
}

bool SceneLoader::buildFile(World& world, const std::string& path, const std::string& assetRoot,
                            BuiltScene& out, std::string& error) {
    std::shared_ptr<const Json> doc = world.service<SceneFileCache>().find(path, error);
    if (!doc) return false;
    SceneBuilder builder(world, path, assetRoot);
    // prepare() has to come first, as it creates the objects that buildAll() fills. failed() is
    // asked as well because buildSome() also returns true when it stops on an error.
    if (!builder.prepare(std::move(doc)) || !builder.buildAll() || builder.failed()) {
        error = builder.error();
        return false;
    }
    // `out` is written only here, so a refused file leaves the caller's scene as it was.
    out = builder.take();
    return true;
}

bool SceneLoader::refuse(int index, const std::string& error) {
    world_.log().error(fmt::format("Scene {} refused: {}", index, error));
    return false;
}

void SceneLoader::chooseLanguage() {
    // A language chosen since the last load (in the grown-ups' corner) reaches this scene.
    if (StringTable* texts = world_.findService<StringTable>()) texts->refresh();
}

bool SceneLoader::loadImmediately(int index) {
    chooseLanguage();
    if (index < 0 || index >= sceneCount()) return refuse(index, "there is no scene with this build index");
    BuiltScene scene;
    std::string error;
    if (!buildFile(world_, scenePath(index), assetRoot_, scene, error)) return refuse(index, error);
    switchTo(index, std::move(scene));
    return true;
}

bool SceneLoader::loadScene(int index) {
    chooseLanguage();
    if (index < 0 || index >= sceneCount()) return refuse(index, "there is no scene with this build index");
    BuiltScene scene;
    std::string error;
    if (!buildFile(world_, scenePath(index), assetRoot_, scene, error)) return refuse(index, error);
    // Reached only after a good build: a later call in the same frame replaces the waiting scene,
    // while a refused one leaves it waiting.
    pending_ = true;
    pendingIndex_ = index;
    pendingScene_ = std::move(scene);
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::loadSceneAsync(int index) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->buildIndex = index;
    chooseLanguage();
    if (index < 0 || index >= sceneCount()) {
        // A bad index yields an operation that is already finished, not null, and a background
        // load under way carries on.
        refuse(index, "there is no scene with this build index");
        op->failed = op->isDone = true;
        return op;
    }
    if (async_ && async_->op) async_->op->isDone = async_->op->failed = true; // superseded
    // Replacing the old load destroys its future. One that came from std::async with a worker
    // blocks there until the worker ends, so this line can wait for the earlier read.
    async_ = std::make_unique<Async>();
    async_->op = op;
    std::string path = scenePath(index);
    async_->path = path;
    // The worker reads the file; a kept document of the same text is not parsed again.
    std::shared_ptr<const SceneFileCache::File> known = world_.service<SceneFileCache>().kept(path);
    // The lambda owns copies of the path and of the pointer to the kept file, so the worker needs
    // nothing from the loader, and the known text stays alive even if the cache drops it
    // meanwhile.
    async_->parsed = std::async(kParseLaunch, [path, known] {
        Async::Parsed out;
        out.file = SceneFileCache::read(path, known, out.error);
        return out;
    });
    return op;
}

void SceneLoader::beginFrame() {
    if (!async_) return;
    Async& a = *async_;
    // No builder yet means that the file is still being read. The frame that collects it only
    // prepares the nodes; field values start with the next frame.
    if (!a.builder) {
        // Headless runs wait for the worker on their second frame, so every run switches in the same frame.
        ++a.framesWaited;
        // Without a worker the file is read here, in the first frame after the load began.
        bool ready = a.parsed.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
        if (!ready && world_.headless() && a.framesWaited >= 2) {
            a.parsed.wait();
            ready = true;
        }
        if (!ready) return;
        // For a deferred future this call is what runs the read. get() also empties the future, so
        // it may be called only once per load.
        Async::Parsed parsed = a.parsed.get();
        if (!parsed.file) {
            refuse(a.op->buildIndex, parsed.error);
            a.op->failed = a.op->isDone = true;
            // This destroys what `a` refers to, so the flags are set before it and nothing but the
            // return follows. The caller's own pointer keeps the operation alive.
            async_.reset();
            return;
        }
        // Stored here because read() leaves the cache alone. It happens before prepare(), so a
        // file that parses but does not build is kept too.
        world_.service<SceneFileCache>().keep(a.path, parsed.file);
        a.builder = std::make_unique<SceneBuilder>(world_, scenePath(a.op->buildIndex), assetRoot_);
        if (!a.builder->prepare(parsed.file->doc)) {
            refuse(a.op->buildIndex, a.builder->error());
            a.op->failed = a.op->isDone = true;
            async_.reset();
            return;
        }
        a.op->progress = 0.1f;
        return;
    }
    bool finished = a.builder->buildSome(budget_);
    // Tested before `finished`, which is also true after an error; a broken build would otherwise
    // be marked ready.
    if (a.builder->failed()) {
        refuse(a.op->buildIndex, a.builder->error());
        a.op->failed = a.op->isDone = true;
        async_.reset();
        return;
    }
    // Reading counts for the first tenth and building for the next eight: a builder halfway
    // through gives 0.1 + 0.8 * 0.5 = 0.5.
    a.op->progress = 0.1f + 0.8f * a.builder->progress();
    if (finished) {
        a.op->progress = 0.9f;
        // Stays set while allowSwitch holds the switch back, so endOfFrame() can look again each
        // frame.
        a.ready = true;
    }
}

void SceneLoader::endOfFrame() {
    if (async_ && async_->ready && async_->op->allowSwitch) {
        // Held separately because async_ is reset before isDone is set. The scene is likewise
        // taken out first, as the builder goes with async_.
        auto op = async_->op;
        BuiltScene scene = async_->builder->take();
        int index = op->buildIndex;
        async_.reset();
        // The background scene wins over one waiting from loadScene(), which is then not switched
        // to.
        pending_ = false;
        switchTo(index, std::move(scene));
        // Set last, so that a caller polling the operation sees it done only when the scene is in
        // place.
        op->isDone = true;
        return;
    }
    if (pending_) {
        pending_ = false;
        switchTo(pendingIndex_, std::move(pendingScene_));
        pendingScene_ = {};
    }
}

void SceneLoader::switchTo(int index, BuiltScene scene) {
    world_.clearScene();
    // Set before the keys are applied and the nodes attached, so code run by either sees the new
    // index in activeSceneIndex().
    active_ = index;
    // Applied to the cleared world before any new node joins it, so the nodes arrive under their
    // own scene's settings.
    applySceneKeys(world_, scene.settings);
    for (auto& t : scene.templates)
        t.release()->setParent(world_.templateRoot(), false);
    // Templates are already in place by now. The roots are attached within one batch, and
    // release() gives up the builder's ownership of each as it joins the world's tree.
    world_.beginActivationBatch();
    for (auto& r : scene.roots)
        r.release()->setParent(world_.sceneRoot(), false);
    world_.endActivationBatch();
}

} // namespace candy
