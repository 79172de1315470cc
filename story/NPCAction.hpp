#pragma once
// The kinds of action a character can play. Level data writes them by member name.

namespace candy {

enum class NPCAction : int {
    Move = 0,        // "Speed_f" := speed, held for `time` seconds, then 0
    Custom = 1,      // "isSitting" (seated on a chair)
    Idle = 2,        // "Speed_f" := 0 for `time` seconds
    Rotate = 3,      // turn about the character's up axis: `time` degrees at `speed` degrees per second
    Sit = 4,         // "isSittingOnGround"
    WipeMouth = 5,   // "IsWipingMouth"
    CheckTime = 6,   // "isCheckingTime"
    Wave = 7,        // "isWaving"
    LeaningWall = 8, // "isLeaningWall"
    Smoke = 9,       // "isSmokking"
    Dance = 10,      // "isDancing"
};

// The animation parameter that a held bool action drives, or null for Move, Idle and Rotate.
const char* boolParameterOf(NPCAction act);

} // namespace candy
