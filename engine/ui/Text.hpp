#pragma once
// A text label. The renderer lays the glyphs out inside the node's rect by `alignment`, wrapped at
// its width and made smaller where it would not fit (a longer translation); a newline in the text
// breaks the line. With a `key`, the text is the string table's for the player's language. Not a raycast
// target unless asked, so that labels on buttons let the press through to the button.

#include "engine/ui/Graphic.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    std::string text;
    // In the string table: when first shown, the text (as level data gives it, in English) becomes
    // the key's in the player's language.
    std::string key;
    int fontSize = 14; // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    // An outline drawn beneath the glyphs, `outlineWidth` canvas units all round (none at 0), so
    // that a label reads on any background.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;

    Text() {
        raycastTarget = false;
        color = Color(0.196f, 0.196f, 0.196f, 1);
    }
    static void bind(ClassBuilder<Text>& c);
    void onCreate() override;

    // Text draws no triangles of its own; the renderer rasterises it into the item's rect.
    void buildMesh(const UiDrawItem&, UiMesh&) const override {}
};

} // namespace candy
