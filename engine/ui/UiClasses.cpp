/*
 * Gives the scene system the string names of the user-interface components and of the value types
 * their fields use. registerUiClasses puts them all into the one shared ClassRegistry, value types
 * first, then components. Rect has its field list here, while the components declare their own
 * bind functions.
 */
#include "engine/core/Rect.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/Registration.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectLayout.hpp"
#include "engine/ui/Text.hpp"

namespace candy {

// Four numbers, an origin and a size rather than two corners: RawImage's default uvRect of 0, 0,
// 1, 1 spans the whole texture.
void Rect::bind(ClassBuilder<Rect>& c) {
    c.field("x", &Rect::x);
    c.field("y", &Rect::y);
    c.field("width", &Rect::width);
    c.field("height", &Rect::height);
}

void registerUiClasses() {
    auto& r = ClassRegistry::instance();
    r.addRecord<Rect>("Rect");
    r.addEnum<CanvasRenderMode>("CanvasRenderMode", {{"ScreenSpace", CanvasRenderMode::ScreenSpace},
                                                     {"World", CanvasRenderMode::World}});
    // The strings are written out separately from the enumerators, so renaming or adding an
    // enumerator leaves these tables unchanged until they are edited too.
    r.addEnum<ImageType>("ImageType", {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    r.addEnum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                         {"Vertical", FillMethod::Vertical},
                                         {"Radial360", FillMethod::Radial360}});
    r.addEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                         {"UpperCenter", TextAnchor::UpperCenter},
                                         {"UpperRight", TextAnchor::UpperRight},
                                         {"MiddleLeft", TextAnchor::MiddleLeft},
                                         {"MiddleCenter", TextAnchor::MiddleCenter},
                                         {"MiddleRight", TextAnchor::MiddleRight},
                                         {"LowerLeft", TextAnchor::LowerLeft},
                                         {"LowerCenter", TextAnchor::LowerCenter},
                                         {"LowerRight", TextAnchor::LowerRight}});
    r.add<Canvas>("Canvas");
    r.add<RectLayout>("RectLayout");
    r.add<CanvasGroup>("CanvasGroup");
    r.add<Image>("Image");
    r.add<RawImage>("RawImage");
    // Graphic has no entry of its own; Text::bind therefore lists the inherited color and
    // raycastTarget itself.
    r.add<Text>("Text");
    r.add<Button>("Button");
}

} // namespace candy
