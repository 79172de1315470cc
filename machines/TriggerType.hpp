#pragma once
// The moment of a trigger volume that a trigger action answers to.

namespace candy {

enum class TriggerType { Enter = 0, Stay = 1, Exit = 2 };

} // namespace candy
