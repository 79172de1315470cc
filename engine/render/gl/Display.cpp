#include "engine/render/gl/Display.hpp"

// Placeholder until the renderer lands: no display support is built, so the runner plays headless.

namespace candy {

struct Display::Impl {};

Display::Display() = default;
Display::~Display() = default;

bool Display::open(const DisplayOptions&, std::string& error) {
    error = "no display support is built into this program";
    return false;
}

bool Display::isOpen() const {
    return false;
}
bool Display::pollEvents(World&) {
    return false;
}
void Display::render(World&) {}

bool Display::screenshot(const std::string&, std::string& error) {
    error = "no display support is built into this program";
    return false;
}

} // namespace candy
