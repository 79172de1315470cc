/*
 * Parses the command line, then builds the game and returns its run result as the exit code.
 */
#include "app/Game.hpp"
#include "app/Options.hpp"

#include <cstdio>

int main(int argc, char** argv) {
    candy::Options options;
    std::string error;
    if (!candy::Options::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "candyshop: %s\n%s", error.c_str(), candy::Options::usage());
        return candy::Game::kBadInput;
    }
    // Requested help goes to stdout and exits 0, unlike the error path above.
    if (options.help) {
        std::fputs(candy::Options::usage(), stdout);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // The page goes on running the game after main returns.
    static candy::Game game;
#else
    candy::Game game;
#endif
    return game.run(options);
}
