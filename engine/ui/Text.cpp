#include "engine/ui/Text.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/text/StringTable.hpp"

namespace candy {

void Text::bind(ClassBuilder<Text>& c) {
    c.field("text", &Text::text);
    // The text of the key as soon as it is set, so that code reading a hidden label (a panel that
    // reads its text aloud) finds the player's language too; again when first shown, after level
    // data that gives the text after the key.
    c.property<std::string>(
        "key", [](const Text& t) { return t.key; },
        [](Text& t, const std::string& key) {
            t.key = key;
            t.onCreate();
            return std::string();
        });
    c.field("fontSize", &Text::fontSize);
    c.field("color", &Text::color);
    c.field("alignment", &Text::alignment);
    c.field("bold", &Text::bold);
    c.field("outlineColor", &Text::outlineColor);
    c.field("outlineWidth", &Text::outlineWidth);
    c.field("raycastTarget", &Text::raycastTarget);
}

void Text::onCreate() {
    if (!key.empty()) text = world().service<StringTable>().text(key);
}

} // namespace candy
