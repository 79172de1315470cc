#include "engine/ui/Text.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/text/StringTable.hpp"

namespace candy {

void Text::bind(ClassBuilder<Text>& c) {
    c.field("text", &Text::text);
    c.field("key", &Text::key);
    c.field("fontSize", &Text::fontSize);
    c.field("color", &Text::color);
    c.field("alignment", &Text::alignment);
    c.field("bold", &Text::bold);
    c.field("outlineColor", &Text::outlineColor);
    c.field("outlineWidth", &Text::outlineWidth);
    c.field("raycastTarget", &Text::raycastTarget);
}

void Text::onCreate() {
    if (key.empty()) return;
    // A label that code wrote into before it was first shown keeps what it was given.
    StringTable& texts = world().service<StringTable>();
    if (text.empty() || text == texts.english(key)) text = texts.text(key);
}

} // namespace candy
