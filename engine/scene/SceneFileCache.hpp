#pragma once
// Parsed scene and prefab files kept for the run, so that a scene loaded again (or a prefab that
// several scenes instance) is not parsed again. Keyed by path; the file is still read each time
// and its text compared with the kept one, so a file changed on disk is parsed afresh. The least
// recently used documents go once their files' text passes the budget, the setting
// "scene.fileCacheMB" (0 keeps nothing). Files that cannot be read or parsed are not kept: each
// load reports them again.

#include "engine/core/SizedLru.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/TypeInfo.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace candy {

class SceneFileCache : public WorldService {
  public:
    explicit SceneFileCache(World& world) : world_(world) {}

    // A file's text and its parsed document; never changed once made, so a worker may read it.
    struct File {
        std::string text;
        std::shared_ptr<const Json> doc;
    };
    // Reads `path` and parses it, unless its text is `known`'s (then `known` itself comes back).
    // Null, with `error` naming the file and line, when it cannot be read or parsed. Touches no
    // cache: safe on any thread.
    static std::shared_ptr<const File> read(const std::string& path, const std::shared_ptr<const File>& known,
                                            std::string& error);

    // The parsed document of `path`: the kept one while the file's text is unchanged.
    std::shared_ptr<const Json> find(const std::string& path, std::string& error);
    // The kept file of `path`, or null.
    std::shared_ptr<const File> kept(const std::string& path);
    // Keeps `file` as the one of `path` (in place of any kept before).
    void keep(const std::string& path, std::shared_ptr<const File> file);

    std::size_t bytes() const { return kept_.bytes(); }
    // Files parsed through find() so far (for tests: a kept file is not parsed again).
    std::uint64_t parses() const { return parses_; }

  private:
    std::size_t budget() const;

    World& world_;
    SizedLru<std::shared_ptr<const File>> kept_;
    std::uint64_t parses_ = 0;
};

} // namespace candy
