#pragma once
// Loads scenes by build index from levels/scenes.json, at once or in the background.
//
// A synchronous load builds the scene at the call and switches at the end of the frame. A
// background load reads and parses the file on a worker and builds a fixed amount per frame,
// reporting progress from 0 to 0.9; the switch happens at the end of the frame it completes in.
// A scene that does not build is refused with one error line and the current scene stays.

#include "engine/core/World.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/scene/SceneFileCache.hpp"

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace candy {

struct SceneLoadOperation {
    float progress = 0;  // 0 to 0.9 while loading
    bool isDone = false; // the new scene is in place (or the load failed)
    bool failed = false;
    int buildIndex = -1;
    // Cleared, a finished build is kept whole (progress 0.9) and the switch waits until it is
    // set again: the scene is built while the current one still shows (a loading screen's wait).
    bool allowSwitch = true;
};

class SceneLoader : public WorldService {
  public:
    explicit SceneLoader(World& world) : world_(world) {}
    ~SceneLoader() override;

    // Reads `levelsDir`/scenes.json. Assets are looked up under `assetRoot`.
    bool configure(const std::string& levelsDir, const std::string& assetRoot, std::string& error);
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    int activeSceneIndex() const { return active_; }
    std::string scenePath(int index) const;
    // The build indices of the levels, from the optional {"levels": {"first": F, "last": L}} of
    // scenes.json (every scene when it is not given); scenes after the last level are extras.
    int firstLevel() const { return firstLevel_; }
    int lastLevel() const { return lastLevel_ < 0 ? sceneCount() - 1 : lastLevel_; }
    bool isLevel(int index) const { return index >= firstLevel() && index <= lastLevel(); }
    // The scene that the last level leads to, from the optional {"finale": N} (a scene after the
    // levels); -1 when there is none.
    int finaleScene() const { return finale_; }
    const std::string& levelsDir() const { return levelsDir_; }

    // Loads now and switches immediately (start-up and tests). False with the error logged.
    bool loadImmediately(int index);
    // Builds now, switches at the end of this frame.
    bool loadScene(int index);
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(int index);
    // Work units a background load builds per frame.
    void setBudgetPerFrame(size_t n) { budget_ = n; }

    // Reads and builds one scene file (also used by tests and tools).
    static bool buildFile(World& world, const std::string& path, const std::string& assetRoot,
                          BuiltScene& out, std::string& error);

    void beginFrame() override;
    void endOfFrame() override;

  private:
    struct Async {
        std::shared_ptr<SceneLoadOperation> op;
        struct Parsed {
            std::shared_ptr<const SceneFileCache::File> file;
            std::string error;
        };
        std::future<Parsed> parsed;
        std::string path;
        std::unique_ptr<SceneBuilder> builder;
        int framesWaited = 0;
        bool ready = false;
    };
    void chooseLanguage();
    bool refuse(int index, const std::string& error);
    void switchTo(int index, BuiltScene scene);

    World& world_;
    std::string levelsDir_;
    std::string assetRoot_;
    std::vector<std::string> scenes_;
    int active_ = -1;
    int firstLevel_ = 0;
    int lastLevel_ = -1;
    int finale_ = -1;
    size_t budget_ = 64;
    std::unique_ptr<Async> async_;
    bool pending_ = false;
    int pendingIndex_ = -1;
    BuiltScene pendingScene_;
};

// Reads a JSON file: the parsed document, or an error naming the file and line.
bool readJsonFile(const std::string& path, Json& out, std::string& error);
// The two halves of it: the file's text, and the text parsed (errors name `path`).
bool readTextFile(const std::string& path, std::string& out, std::string& error);
// Reads `path` into `out` unless its text is `known`'s (when `known` is given): then `same` is set,
// `out` is left empty and nothing is allocated, the file being compared as it is read.
bool readTextFileUnless(const std::string& path, const std::string* known, std::string& out, bool& same,
                        std::string& error);
bool parseJsonFile(const std::string& path, const std::string& text, Json& out, std::string& error);

} // namespace candy
