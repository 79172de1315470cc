/*
 * Registers the minigame behaviours in the shared class registry, each under its type's own name.
 */
#include "minigames/MinigameClasses.hpp"

#include "engine/scene/ClassRegistry.hpp"
#include "minigames/Draggable.hpp"
#include "minigames/DropZone.hpp"
#include "minigames/TouchSparkle.hpp"
#include "minigames/dublicateMaterial.hpp"
#include "minigames/painter.hpp"

namespace candy {

void registerMinigameClasses() {
    // Held by reference, so that the additions land in the shared registry and not in a copy.
    auto& r = ClassRegistry::instance();
    r.add<Draggable>("Draggable");
    r.add<DropZone>("DropZone");
    r.add<painter>("painter");
    r.add<dublicateMaterial>("dublicateMaterial");
    r.add<TouchSparkle>("TouchSparkle");
}

} // namespace candy
