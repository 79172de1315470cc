// Links out of the game in a browser page: a new tab, opened by the page within the tap's own
// event when the tap was on a rectangle the game named that frame (index.html); otherwise
// opened now, which a popup blocker may refuse.
#include "engine/platform/LinkOpener.hpp"

#include <emscripten.h>

namespace candy {

bool openLinkOutside(std::string_view url, std::string& error) {
    const std::string address(url);
    // 1: the tap just handled opened it; 2: opened now; 0: the page was not let open a tab.
    // The block is JavaScript, which clang-format would split (its === is no C++ token).
    // clang-format off
    const int how = EM_ASM_INT(
        {
            var url = UTF8ToString($0);
            var tap = Module.candyTapOpened;
            if (tap && tap.url === url) {
                Module.candyTapOpened = null;
                return tap.opened ? 1 : 0;
            }
            var page = window.open(url, '_blank');
            if (!page) return 0;
            page.opener = null;
            return 2;
        },
        address.c_str());
    // clang-format on
    if (how == 0) error = "the browser did not let the page open a new tab (a popup blocker)";
    return how != 0;
}

} // namespace candy
