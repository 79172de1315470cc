#pragma once
// The mobile crane: its superstructure swings, its boom luffs, and its two telescopic sections
// slide one after the other, from three axes named in the level data.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;

class MobileCrane : public Behaviour {
  public:
    Ref<Node> body; // swings about local Y
    Ref<Node> lBow; // luffs about local X
    Ref<Node> arm2; // first telescopic section, along local Z
    Ref<Node> arm3; // second telescopic section, along local Z
    float minBody = 0, maxBody = 0;
    float minLBow = 0, maxLBow = 0;
    float maxArmEx = 0; // the lowest local Z a section slides to on +1
    float minArmEx = 0; // the highest local Z a section slides to on -1
    int StateBody = 0, StateLBow = 0, StateArm = 0;
    float angle = 0;
    std::string bodycontroll;
    std::string LBowRotation;
    std::string ArmEx;
    Vector3 speedY{0, 0.4f, 0};
    Vector3 speedX{0.4f, 0, 0};
    Vector3 armspeed{0, 0, 0.01f};

    static void bind(ClassBuilder<MobileCrane>& c);
    void onFixedUpdate() override;
};

} // namespace candy
