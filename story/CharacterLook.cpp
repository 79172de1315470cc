/*
 * Writes six colours into the materials of the renderers listed for them, once when the component
 * is created and again whenever apply() is called. Changing a colour field alone shows nothing
 * until then.
 */
#include "story/CharacterLook.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

namespace {

void paint(const std::vector<Ref<MeshRenderer>>& parts, Color color) {
    // material() is the renderer's own copy, so the colour stays off other characters. Empty
    // entries are skipped.
    for (const auto& part : parts)
        if (MeshRenderer* r = part.get()) r->material()->color = color;
}

} // namespace

void CharacterLook::bind(ClassBuilder<CharacterLook>& c) {
    c.field("skin", &CharacterLook::skin);
    c.field("hair", &CharacterLook::hair);
    c.field("clothes", &CharacterLook::clothes);
    c.field("trousers", &CharacterLook::trousers);
    c.field("shoes", &CharacterLook::shoes);
    c.field("hat", &CharacterLook::hat);
    c.field("skinParts", &CharacterLook::skinParts);
    c.field("hairParts", &CharacterLook::hairParts);
    c.field("clothesParts", &CharacterLook::clothesParts);
    c.field("trousersParts", &CharacterLook::trousersParts);
    c.field("shoesParts", &CharacterLook::shoesParts);
    c.field("hatParts", &CharacterLook::hatParts);
    c.op("apply", &CharacterLook::apply);
}

void CharacterLook::onCreate() {
    apply();
}

// The order matters only for a renderer listed twice: the later list wins, so hat overrides skin.
void CharacterLook::apply() {
    paint(skinParts, skin);
    paint(hairParts, hair);
    paint(clothesParts, clothes);
    paint(trousersParts, trousers);
    paint(shoesParts, shoes);
    paint(hatParts, hat);
}

} // namespace candy
