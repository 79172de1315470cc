/*
 * Whenever it is enabled, looks up the current language's index and puts the flag at that index on
 * its node's Image, if there is one.
 */
#include "flow/LanguageFlag.hpp"

#include "engine/render/Sprite.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/Image.hpp"
#include "flow/GameLanguage.hpp"

namespace candy {

void LanguageFlag::bind(ClassBuilder<LanguageFlag>& c) {
    c.field("flags", &LanguageFlag::flags);
    c.field("shown", &LanguageFlag::shown);
    // onEnable indexes flags without a bounds test, so the list must match kCodes in length.
    c.check([](const LanguageFlag& f) -> std::string {
        if (f.flags.size() != GameLanguage::kCodes.size())
            return "flags: expected one flag for each of en, de, fr, es, pt-BR and tr";
        return {};
    });
}

void LanguageFlag::onEnable() {
    shown = GameLanguage::current(world());
    if (auto* image = getComponent<Image>())
        if (Sprite* flag = flags[static_cast<size_t>(shown)].get()) image->sprite = flag;
}

} // namespace candy
