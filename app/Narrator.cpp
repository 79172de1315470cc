/*
 * Turns what the game shows into lines of plain text on an output stream. Calls to watch() compare
 * the world with what was last printed, so a line appears only when the active scene, a bubble's
 * text or the finale's line has changed. That memory is keyed by component id and emptied whenever
 * the scene or the world changes.
 */
#include "app/Narrator.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/ui/Text.hpp"
#include "flow/Finale.hpp"
#include "flow/SceneChain.hpp"
#include "flow/ThoughtBouble.hpp"

#include <cctype>
#include <fmt/format.h>

namespace candy {

std::string spokenName(const std::string& nodeName) {
    std::string out;
    for (size_t i = 0; i < nodeName.size(); ++i) {
        // The cctype functions need unsigned values; a negative char, as in UTF-8 text, would be
        // undefined behaviour.
        const auto c = static_cast<unsigned char>(nodeName[i]);
        const auto before = i > 0 ? static_cast<unsigned char>(nodeName[i - 1]) : ' ';
        // "CandyShop12" becomes "Candy Shop 12": the 2 follows a digit, so the number stays whole.
        // A run of capitals also stays together.
        const bool startsWord =
            (std::isupper(c) && std::islower(before)) || (std::isdigit(c) && std::isalpha(before));
        if (startsWord) out += ' ';
        out += nodeName[i] == '_' ? ' ' : nodeName[i];
    }
    return out;
}

namespace {

// A bubble's text as one line: line breaks and runs of spaces become one space.
std::string oneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool space = c == '\n' || c == ' ' || c == '\t' || c == '\r';
        // Skipping a space while the output is empty also drops leading ones, so "\n Hi \n there"
        // gives "Hi there".
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace

void Narrator::line(const std::string& text) {
    std::fputs(text.c_str(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

std::string Narrator::sceneName(World& world, int index) const {
    const auto& loader = world.service<SceneLoader>();
    // Levels are numbered from 1: with the first level at index 5, index 7 is "Level 3".
    if (loader.isLevel(index)) return fmt::format("Level {}", index - loader.firstLevel() + 1);
    if (index == loader.finaleScene()) return "The finale";
    switch (index) {
    case scenes::kMainMenu:
        return "The main menu";
    case scenes::kLevelSelection:
        return "The level selection";
    case scenes::kLoadingScreen:
        return "The loading screen";
    case scenes::kGrownUpsCorner:
        return "The grown-ups' corner";
    case scenes::kTimeForABreak:
        return "Time for a break";
    default:
        return fmt::format("Scene {}", index);
    }
}

void Narrator::watch(World& world) {
    if (&world != world_) { // a new run (a script's restart): its first scene is news again
        world_ = &world;
        scene_ = -1;
        said_.clear();
    }
    const int scene = world.service<SceneLoader>().activeSceneIndex();
    if (scene != scene_) {
        scene_ = scene;
        said_.clear();
        if (scene >= 0) line(fmt::format("\n== {} ==", sceneName(world, scene)));
    }
    for (ThoughtBouble* bubble : world.findComponents<ThoughtBouble>()) {
        const Text* text = bubble->RefernceOfOBJTEX.get();
        // An empty text leaves the remembered one alone, so a bubble that blanks and then shows
        // the same words again is not repeated.
        if (!text || text->text.empty()) continue;
        // A bubble not seen before gets an empty entry here, which differs from its non-empty
        // text, so its first words are printed.
        std::string& last = said_[bubble->id()];
        if (last == text->text) continue;
        last = text->text;
        const Node* speaker = bubble->node().parent();
        const std::string& name = speaker ? speaker->name() : bubble->node().name();
        const auto cast = cast_.find(name);
        line(fmt::format("{}: \"{}\"", cast != cast_.end() ? cast->second : spokenName(name),
                         oneLine(text->text)));
    }
    for (Finale* finale : world.findComponents<Finale>()) {
        const int shown = finale->lineShown;
        // An index outside the list, negative included, means there is no line to print.
        if (shown < 0 || shown >= static_cast<int>(finale->lines.size())) continue;
        std::string& last = said_[finale->id()];
        const std::string& said = finale->lines[static_cast<size_t>(shown)];
        if (last == said) continue;
        last = said;
        line(fmt::format("The narrator: \"{}\"", oneLine(said)));
    }
}

} // namespace candy
