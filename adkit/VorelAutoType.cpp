#include "adkit/VorelAutoType.hpp"

#include "engine/scene/ClassRegistry.hpp"

#include <vector>

namespace candy {

namespace {

// The characters of a UTF-8 text, each as its whole byte sequence, so that a text being typed
// never shows half a letter. A byte that starts no valid sequence counts as one character.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 1;
        if (i + length > text.size()) length = 1;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) length = 1;
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace

void VorelAutoType::typeText(Ref<Text> txt, std::string messg) {
    Text* text = txt.get();
    if (!text) {
        logError("VorelAutoType: no text to type into");
        return;
    }
    message = std::move(messg);
    text->text.clear();
    startRoutine(TypeText(std::move(txt)));
}

Routine VorelAutoType::TypeText(Ref<Text> txt) {
    const std::vector<std::string> letters = characters(message);
    for (const std::string& letter : letters) {
        Text* text = txt.get();
        if (!text) co_return; // the text went away with its node
        text->text += letter;
        co_await nextFrame();
        co_await seconds(letterPause);
    }
}

void VorelAutoType::bind(ClassBuilder<VorelAutoType>& c) {
    c.field("letterPause", &VorelAutoType::letterPause);
    c.field("message", &VorelAutoType::message);
    c.op("typeText", &VorelAutoType::typeText, {"txt", "messg"});
}

} // namespace candy
