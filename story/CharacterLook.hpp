#pragma once
// The colours that make one character of the shared character model its own: skin, hair,
// clothes, trousers, shoes and a hat (worn where level data switches it on). Each colour goes to
// the renderers listed for it, on their own copy of the material, so that characters copied
// from the same model share no colour. Level data sets the colours per character; they are
// painted when the character first appears (and again by apply(), for a colour changed later).

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class MeshRenderer;

class CharacterLook : public Behaviour {
  public:
    Color skin{0.96f, 0.78f, 0.63f, 1};
    Color hair{0.36f, 0.23f, 0.18f, 1};
    Color clothes{1.0f, 0.44f, 0.38f, 1};
    Color trousers{0.36f, 0.42f, 0.75f, 1};
    Color shoes{0.35f, 0.25f, 0.45f, 1};
    Color hat{1.0f, 0.79f, 0.16f, 1};
    std::vector<Ref<MeshRenderer>> skinParts;
    std::vector<Ref<MeshRenderer>> hairParts;
    std::vector<Ref<MeshRenderer>> clothesParts;
    std::vector<Ref<MeshRenderer>> trousersParts;
    std::vector<Ref<MeshRenderer>> shoesParts;
    std::vector<Ref<MeshRenderer>> hatParts;

    static void bind(ClassBuilder<CharacterLook>& c);
    void onCreate() override;
    void apply();
};

} // namespace candy
