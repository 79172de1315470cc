#pragma once
// Shows in a customer's speech bubble a picture of the candy it asks for, for a child who
// cannot read yet. It watches the Level 1 director: when a customer opens a line while a
// request is open, that line is the request, and the bubble shows the icon of the asked kind
// beside it. The next line (the answer) closes the picture again.

#include "engine/core/Behaviour.hpp"

#include <string>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class DirectorLevel1;
class Sprite;

class RequestPicture : public Behaviour {
  public:
    Ref<DirectorLevel1> ld;
    std::vector<Ref<Sprite>> icons; // by CandyType: White, Donut, PurplePop, ...

    static void bind(ClassBuilder<RequestPicture>& c);
    void onLateUpdate() override;

  private:
    std::vector<std::string> lastLines_; // each customer's line as last seen
};

} // namespace candy
