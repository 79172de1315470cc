#pragma once
// A station of the donut shop (register, shelf, blender, oven, serving place). A press on its
// collision volume tells the director which step the player asked for; the station gives a
// little squash so that every touch answers, whether or not it was the step expected.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "story/DonutProcess.hpp"

namespace candy {

template <class T> class ClassBuilder;
class LD8;

class ProcessNode : public Behaviour {
  public:
    DonutProcess thisFunc = DonutProcess::TakeOder;
    Ref<LD8> ld;

    static void bind(ClassBuilder<ProcessNode>& c);
    void onStart() override;
    void onMouseDown() override;

  private:
    Vector3 restScale_{1, 1, 1};
};

} // namespace candy
