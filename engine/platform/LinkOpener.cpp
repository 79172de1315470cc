#include "engine/platform/LinkOpener.hpp"

#include <SDL.h>

namespace candy {

bool openLinkOutside(std::string_view url, std::string& error) {
    // SDL hands the address to the desktop's opener as an argument, never to a shell.
    const std::string address(url);
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

} // namespace candy
