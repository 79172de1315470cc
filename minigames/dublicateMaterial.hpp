#pragma once
// Gives a paintable object a texture of its own: its renderer's own material gets a copy of the
// main texture, so that paint on this object never shows on another that shared the texture.

#include "engine/core/Behaviour.hpp"

namespace candy {

class dublicateMaterial : public Behaviour {
  public:
    void onStart() override;
};

} // namespace candy
