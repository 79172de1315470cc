#pragma once
// Checks level data as the game loads it, without playing it (candyshop --check-scenes): every
// scene that scenes.json lists is built through the scene loader, with the prefabs it uses, each
// in a world of its own that never runs a frame.

#include <cstdio>
#include <string>

namespace candy {

class SceneCheck {
  public:
    // Builds every scene of `levelsDir`/scenes.json. Returns the exit code: 0 when all build, 2
    // at the first one that does not (its loader error, naming file, JSON path and what was
    // expected, goes to `errors`). Each scene built is named on `out`; with `dump`, followed by
    // every node (path, tag, active flag, pose) and every component's fields as loaded, so two
    // versions of the level data can be compared for the world they build.
    static int run(const std::string& levelsDir, const std::string& assetsDir, std::FILE* out,
                   std::FILE* errors, bool dump = false);
};

} // namespace candy
