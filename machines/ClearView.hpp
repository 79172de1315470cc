#pragma once
// Keeps the machine being followed in sight, on the camera's node: a tree, a wall or a house
// that comes between the camera and the machine fades until it is see-through, and comes back
// once the view is clear. Each obstacle is a node with everything under it; it fades as a whole
// when any of its shapes is in the way (a shape counts as the ball round its scaled unit size).

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class MeshRenderer;

class ClearView : public Behaviour {
  public:
    // After the camera has been placed for the frame (FollowCamera).
    static constexpr int kExecutionOrder = 100;

    Ref<Node> target;                 // without one, the target of the FollowCamera on this node
    std::vector<Ref<Node>> obstacles; // trees, walls: each with everything under it
    float lookHeight = 1;             // metres above the target's origin that must be seen
    float margin = 0.3f;              // metres of clearance round each shape
    float fadedAlpha = 0.25f;         // how much of a faded obstacle still shows
    float fadeSpeed = 5;              // per second

    static void bind(ClassBuilder<ClearView>& c);
    void onStart() override;
    void onLateUpdate() override;

    // How far each obstacle is faded, 0 (as it was) to 1 (faded right down), in list order.
    float fade(int obstacle) const;

  private:
    struct Shape {
        Ref<MeshRenderer> renderer;
        float alpha = 1; // its own alpha before any fading
    };
    struct Obstacle {
        std::vector<Shape> shapes;
        float amount = 0;
    };
    Node* followed() const;
    bool inTheWay(const Obstacle& o, Vector3 from, Vector3 to) const;
    static void show(Obstacle& o, float fadedAlpha);

    std::vector<Obstacle> obstacles_;
};

} // namespace candy
