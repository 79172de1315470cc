#pragma once
// Alpha and input flags for a whole user-interface subtree. Groups nest: the alphas of every
// enabled group on a node and above it multiply, and a false flag anywhere above wins.
// A transparent group still takes pointer hits unless blocksRaycasts is false.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

class CanvasGroup : public Behaviour {
  public:
    float alpha = 1;
    bool interactable = true;   // buttons and on-screen controls below respond
    bool blocksRaycasts = true; // false: pointer hits pass through the subtree

    static void bind(ClassBuilder<CanvasGroup>& c);

    static float effectiveAlpha(const Node& node);
    static bool effectiveInteractable(const Node& node);
    static bool effectiveBlocksRaycasts(const Node& node);
};

} // namespace candy
