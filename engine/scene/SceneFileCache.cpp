/*
 * Hands out parsed JSON documents by path. find() passes the kept file to read(), which compares
 * it with the disk and parses only changed text; a new result then goes through keep(), which
 * measures it by its text length.
 */
#include "engine/scene/SceneFileCache.hpp"

#include "engine/core/WorldSettings.hpp"
#include "engine/scene/SceneLoader.hpp"

namespace candy {

std::shared_ptr<const SceneFileCache::File>
SceneFileCache::read(const std::string& path, const std::shared_ptr<const File>& known, std::string& error) {
    std::string text;
    bool same = false;
    if (!readTextFileUnless(path, known ? &known->text : nullptr, text, same, error)) return nullptr;
    if (same) return known;
    Json doc;
    if (!parseJsonFile(path, text, doc, error)) return nullptr;
    auto file = std::make_shared<File>();
    file->text = std::move(text);
    file->doc = std::make_shared<const Json>(std::move(doc));
    return file;
}

std::size_t SceneFileCache::budget() const {
    return cacheBudget(world_, "scene.fileCacheMB");
}

std::shared_ptr<const SceneFileCache::File> SceneFileCache::kept(const std::string& path) {
    auto* file = kept_.find(path);
    return file ? *file : nullptr;
}

std::shared_ptr<const Json> SceneFileCache::find(const std::string& path, std::string& error) {
    std::shared_ptr<const File> known = kept(path);
    std::shared_ptr<const File> file = read(path, known, error);
    if (!file) return nullptr;
    // read() returns `known` itself for unchanged text, so a different pointer means that a parse
    // took place.
    if (file != known) {
        ++parses_;
        keep(path, file);
    }
    return file->doc;
}

void SceneFileCache::keep(const std::string& path, std::shared_ptr<const File> file) {
    // Measured before the call, because `file` is moved from among the arguments, whose order of
    // evaluation is not fixed.
    const std::size_t size = file->text.size();
    kept_.keep(path, std::move(file), size, budget());
}

} // namespace candy
