/*
 * Runs the settings screen for grown-ups: language, break reminder and clearing of progress.
 * Choices are kept by GameLanguage and PlayTime, and showChoices reads them back from there to set
 * the marks, so the screen shows what was really accepted. Clearing takes two steps, StartAgain to
 * show the question and yesStartAgain to do it. A new language and Back both lead to the main
 * menu.
 */
#include "flow/GrownUpsCorner.hpp"

#include "engine/anim/Tween.hpp"
#include "engine/platform/PersistentStore.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "flow/GameLanguage.hpp"
#include "flow/PlayTime.hpp"
#include "flow/SceneChain.hpp"

#include <iterator>

namespace candy {

void GrownUpsCorner::bind(ClassBuilder<GrownUpsCorner>& c) {
    c.field("languageMarks", &GrownUpsCorner::languageMarks);
    c.field("reminderMarks", &GrownUpsCorner::reminderMarks);
    c.field("confirm", &GrownUpsCorner::confirm);
    c.field("language", &GrownUpsCorner::language);
    c.field("reminder", &GrownUpsCorner::reminder);
    c.op("chooseLanguage", &GrownUpsCorner::chooseLanguage, {"code"});
    c.op("chooseReminder", &GrownUpsCorner::chooseReminder, {"minutes"});
    c.op("StartAgain", &GrownUpsCorner::StartAgain);
    c.op("yesStartAgain", &GrownUpsCorner::yesStartAgain);
    c.op("noStartAgain", &GrownUpsCorner::noStartAgain);
    c.op("Back", &GrownUpsCorner::Back);
    // Empty mark lists are allowed. A list that is filled must match its table in length, because
    // showChoices uses the same index for both and would read past kChoices with a longer reminder
    // list.
    c.check([](const GrownUpsCorner& g) -> std::string {
        if (!g.languageMarks.empty() && g.languageMarks.size() != GameLanguage::kCodes.size())
            return "languageMarks: expected one for each of en, de, fr, es, pt-BR and tr";
        if (!g.reminderMarks.empty() && g.reminderMarks.size() != std::size(PlayTime::kChoices))
            return "reminderMarks: expected one for each of off, 15, 30 and 45 minutes";
        return {};
    });
}

void GrownUpsCorner::onStart() {
    // Sets the game clock to normal speed, whatever scale it had before this screen.
    world().clock().timeScale = 1;
    world().service<PlayTime>();
    if (Node* c = confirm.get()) c->setActive(false);
    showChoices();
}

void GrownUpsCorner::showChoices() {
    language = GameLanguage::currentCode(world());
    reminder = world().service<PlayTime>().reminderMinutes();
    const int chosenLanguage = GameLanguage::current(world());
    for (size_t i = 0; i < languageMarks.size(); ++i)
        if (Node* m = languageMarks[i].get()) m->setActive(static_cast<int>(i) == chosenLanguage);
    for (size_t i = 0; i < reminderMarks.size(); ++i)
        if (Node* m = reminderMarks[i].get()) m->setActive(PlayTime::kChoices[i] == reminder);
}

// Jumps to 1.4 times size and eases down to 1 in 0.3 seconds. It ends at scale 1 whatever the node
// had before, so popped nodes should be authored at that scale.
void GrownUpsCorner::pop(Node* node) {
    if (!node) return;
    node->setLocalScale({1.4f, 1.4f, 1});
    Tween::scaleTo(*node, {1, 1, 1}, 0.3f).ease(Ease::OutCubic);
}

void GrownUpsCorner::chooseLanguage(std::string code) {
    if (!GameLanguage::choose(world(), code)) return;
    // Whoever reads the language from the settings reads the new one too.
    Settings& s = world().service<Platform>().settings();
    // GameLanguage::current looks at this setting before the store, so an old code left here would
    // hide the new choice. The setting is replaced only where one exists; otherwise the store is
    // enough.
    if (s.has("app.language")) s.set("app.language", code);
    showChoices();
    loadScene(world(), scenes::kMainMenu);
}

// A refused number of minutes leaves marks and fields untouched. The marks are refreshed first, so
// that the one that pops is already showing.
void GrownUpsCorner::chooseReminder(int minutes) {
    if (!world().service<PlayTime>().setReminderMinutes(minutes)) return;
    showChoices();
    for (size_t i = 0; i < reminderMarks.size(); ++i)
        if (PlayTime::kChoices[i] == minutes) pop(reminderMarks[i].get());
}

void GrownUpsCorner::StartAgain() {
    if (Node* c = confirm.get()) {
        c->setActive(true);
        pop(c);
    }
}

void GrownUpsCorner::yesStartAgain() {
    clearProgress(world());
    if (Node* c = confirm.get()) c->setActive(false);
}

void GrownUpsCorner::noStartAgain() {
    if (Node* c = confirm.get()) c->setActive(false);
}

void GrownUpsCorner::Back() {
    loadScene(world(), scenes::kMainMenu);
}

void GrownUpsCorner::clearProgress(World& world) {
    PersistentStore& s = store(world);
    const SceneLoader& loader = world.service<SceneLoader>();
    // Both ends count: first level 3 and last level 12 make 10 levels, and the loop below then
    // clears keys 1 to 11.
    const int levels = loader.lastLevel() - loader.firstLevel() + 1;
    // Winning the last level writes the key of the one after it too.
    for (int n = 1; n <= levels + 1; ++n) {
        s.deleteKey(prefs::levelKey(n));
        s.deleteKey(prefs::starsKey(n));
    }
    s.deleteKey(prefs::kLevelToLoad);
    // Has to come after the loop, which deletes the key of Level 1 along with the others.
    s.setInt(prefs::levelKey(1), 1);
    if (s.save())
        world.log().line("progress cleared: only Level 1 is open");
    else
        world.log().error("progress cleared for this run, but the store could not keep it");
}

} // namespace candy
