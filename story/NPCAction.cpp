/*
 * Names the animator bool for each held action; the strings are passed to setBool as they stand,
 * so their spelling must match the animator's.
 */
#include "story/NPCAction.hpp"

namespace candy {

const char* boolParameterOf(NPCAction act) {
    switch (act) {
    case NPCAction::Custom:
        return "isSitting";
    case NPCAction::Sit:
        return "isSittingOnGround";
    case NPCAction::WipeMouth:
        return "IsWipingMouth";
    case NPCAction::CheckTime:
        return "isCheckingTime";
    case NPCAction::Wave:
        return "isWaving";
    case NPCAction::LeaningWall:
        return "isLeaningWall";
    case NPCAction::Smoke:
        return "isSmokking";
    case NPCAction::Dance:
        return "isDancing";
    // Also catches numbers outside the enum.
    default:
        return nullptr;
    }
}

} // namespace candy
