/*
 * Loads animator controllers from JSON text and checks both sides of the loader: data that does
 * not fit is refused with the path to the bad entry, and data that fits drives the right fields of
 * the right objects. A helper wraps a layer's text in a whole scene, loadScene builds it, and the
 * tests either compare the error or step frames and read the animated values. A component
 * registered only for these tests stands behind the tracks that name a class and a field, so it
 * has to be registered before such a scene loads.
 */
#include "AnimScene.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

using namespace candy;
using candy::test::loadScene;
using candy::test::TestWorld;

namespace {

// A stand-in for a component whose registered fields a clip animates by class and field name.
struct AnimTestGlow : Behaviour {
    // The three types cover the ways a track fills a field: a number and a colour are interpolated
    // between keys, while a flag keeps its value until the next key.
    float intensity = 1;
    Color tint = Color::white();
    bool lit = false;
    // Only the names given here can be used by a track or by scene data; the C++ member names play
    // no part in the lookup.
    static void bind(ClassBuilder<AnimTestGlow>& c) {
        c.field("intensity", &AnimTestGlow::intensity);
        c.field("tint", &AnimTestGlow::tint);
        c.field("lit", &AnimTestGlow::lit);
    }
};

// Called at the start of both tests whose scenes use the component, so when they run in one
// process the class is added more than once and the registry has to accept that.
void registerGlow() {
    ClassRegistry::instance().add<AnimTestGlow>("AnimTestGlow");
}

// A scene with one controller asset whose layer is `layer`, and a node animated by it.
std::string sceneWithLayer(const std::string& layer,
                           const std::string& params = R"([{"name": "on", "type": "Bool"}])") {
    // In a fmt format string doubled braces stand for literal ones, so only the two plain {} are
    // filled, first with the parameters and then with the layer. The layer's text goes between the
    // brackets of an array, so it may also hold several objects separated by commas.
    return fmt::format(R"({{"assets": [{{"id": "c", "class": "AnimatorController", "fields": {{
        "parameters": {}, "layers": [{}]}}}}],
      "nodes": [{{"name": "N", "components": [{{"class": "Animator", "fields": {{"controller": "#c"}}}}],
                  "children": [{{"name": "Lamp", "components": [{{"class": "AnimTestGlow"}}]}}]}}]}})",
                       params, layer);
}

} // namespace

// Level data is written by hand, so a slip such as "Wlak" has to stop the load and name its place
// instead of leaving a transition that never happens.
TEST(AnimatorController, LevelDataThatDoesNotFitIsRefusedWithItsPath) {
    registerGlow();
    // Some rows name something that exists but is of the wrong kind: "on" is a declared parameter,
    // yet a Bool cannot be compared with Greater, nor can it serve as a moveParameter, which needs
    // a Float. The "brightness" row needs the class to be registered, or it would get the message
    // of the "Glower" row.
    struct Case {
        const char* layer;
        const char* message;
    } cases[] = {
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Wlak"}]})",
         "anim.json: assets[0].fields.layers[0].transitions[0].to: no state \"Wlak\" in this layer"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "B", "to": "A"}]})",
         "anim.json: assets[0].fields.layers[0].transitions[0].from: no state \"B\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "speed", "mode": "Greater"}]}]})",
         "anim.json: assets[0].fields.layers[0].transitions[0].conditions[0]: no parameter \"speed\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "on", "mode": "Greater"}]}]})",
         "anim.json: assets[0].fields.layers[0].transitions[0].conditions[0]: a Bool parameter is tested "
         "with If or IfNot"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "on", "mode": "Maybe"}]}]})",
         "anim.json: assets[0].fields.layers[0].transitions[0].conditions[0].mode: expected one of "
         "AnimConditionMode"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})",
         "anim.json: assets[0].fields.layers[0].states[1]: the state \"A\" is declared twice"},
        {R"({"entry": "B", "states": [{"name": "A"}]})",
         "anim.json: assets[0].fields.layers[0].entry: no state \"B\" in this layer"},
        {R"({"states": [{"name": "A", "moveParameter": "on"}]})",
         "anim.json: assets[0].fields.layers[0].states[0].moveParameter: no Float parameter \"on\""},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"path": "Lamp", "property": "positon", "keys": [{"t": 0, "v": 1}]}]}}]})",
         "anim.json: assets[0].fields.layers[0].states[0].clip.tracks[0]: unknown property \"positon\""},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "localPosition", "keys": [{"t": 0, "v": [0, 1]}]}]}}]})",
         "anim.json: assets[0].fields.layers[0].states[0].clip.tracks[0].keys[0]: expected 3 number(s) for "
         "\"localPosition\", got 2"},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"component": "Glower", "field": "intensity", "keys": [{"t": 0, "v": 1}]}]}}]})",
         "anim.json: assets[0].fields.layers[0].states[0].clip.tracks[0]: no registered component class "
         "\"Glower\""},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"component": "AnimTestGlow", "field": "brightness", "keys": [{"t": 0, "v": 1}]}]}}]})",
         "anim.json: assets[0].fields.layers[0].states[0].clip.tracks[0]: AnimTestGlow has no field "
         "\"brightness\""},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "active", "keys": []}]}}]})",
         "anim.json: assets[0].fields.layers[0].states[0].clip.tracks[0]: a track needs at least one key"},
        {R"({"states": [{"name": "A", "clip": "#nowhere"}]})",
         "anim.json: assets[0].fields.layers[0].states[0].clip: no object with id \"nowhere\""},
    };
    for (auto& c : cases) {
        TestWorld w;
        std::string error = loadScene(w, sceneWithLayer(c.layer));
        // rfind with position 0 matches only at the start of the text, so this is a prefix test.
        // The message may go on after the expected part, for example with the names an enum
        // allows.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
        // A refused scene adds nothing: no node, not even one that was built before the error, may
        // end up under the scene root.
        EXPECT_TRUE(w->sceneRoot()->children().empty());
    }
}

// Both layers animate the lamp's position and only the first animates its glow. The later layer
// has to win for the property they share and leave the others to the first.
TEST(AnimatorController, ClipsAnimateRegisteredFieldsAndLaterLayersOverrideEarlierOnes) {
    registerGlow();
    // The tint's keys mix a hex string with a list of numbers, so one track has to accept both
    // forms of a colour.
    const std::string layers =
        R"({"name": "Base", "states": [{"name": "Glow", "clip": {"length": 1, "tracks": [
          {"path": "Lamp", "component": "AnimTestGlow", "field": "intensity", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 10}]},
          {"path": "Lamp", "component": "AnimTestGlow", "field": "tint", "keys": [{"t": 0, "v": "#000000"}, {"t": 1, "v": [1, 0.5, 0]}]},
          {"path": "Lamp", "component": "AnimTestGlow", "field": "lit", "keys": [{"t": 0, "v": false}, {"t": 0.5, "v": true}]},
          {"path": "Lamp", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [4, 0, 0]}]}]}}]},
        {"name": "Override", "entry": "Lift", "states": [{"name": "Lift", "clip": {"tracks": [
          {"path": "Lamp", "property": "localPosition", "keys": [{"t": 0, "v": [0, 3, 0]}]}]}}]})";
    TestWorld w;
    ASSERT_EQ(loadScene(w, sceneWithLayer(layers)), "");
    auto* glow = w->find("Lamp")->getComponent<AnimTestGlow>();
    auto* anim = w->find("N")->getComponent<Animator>();
    EXPECT_EQ(anim->layerCount(), 2);
    // At 0.4 s the intensity is 0.4 x 10 = 4 and the tint's green 0.4 x 0.5 = 0.2, while the
    // flag's second key at 0.5 s is still ahead. The first layer alone would have put the lamp at
    // x 1.6.
    w.frames(24); // 0.4 s
    EXPECT_NEAR(glow->intensity, 4, 1e-3);
    EXPECT_NEAR(glow->tint.g, 0.2f, 1e-3);
    EXPECT_FALSE(glow->lit);
    EXPECT_EQ(w->find("Lamp")->localPosition(), Vector3(0, 3, 0)) << "the second layer wins";
    w.frames(6);
    EXPECT_TRUE(glow->lit) << "flags step at their key";
    // 90 frames in all, 1.5 s: past the end of the 1 s clip, which does not loop, so the last
    // key's value is held exactly.
    w.frames(60);
    EXPECT_EQ(glow->intensity, 10) << "held at the end";
    EXPECT_NEAR(anim->currentStateInfo(1).normalizedTime, 1.5f, 1e-4) << "a zero-length clip counts as 1 s";
}

// Both nodes refer to the same controller asset. States and parameters are declared once there,
// but the current state and the parameter values have to belong to each animator, or A's trigger
// would move B as well.
TEST(AnimatorController, OneControllerDrivesManyCharactersIndependently) {
    const char* scene = R"({"assets": [{"id": "c", "class": "AnimatorController", "fields": {
        "parameters": [{"name": "go", "type": "Trigger"}],
        "layers": [{"states": [{"name": "Rest"}, {"name": "Go"}],
                    "transitions": [{"from": "Rest", "to": "Go", "conditions": [{"parameter": "go", "mode": "If"}]}]}]}}],
      "nodes": [{"name": "A", "components": [{"class": "Animator", "fields": {"controller": "#c"}}]},
                {"name": "B", "components": [{"class": "Animator", "fields": {"controller": "#c"}}]}]})";
    TestWorld w;
    ASSERT_EQ(loadScene(w, scene), "");
    auto* a = w->find("A")->getComponent<Animator>();
    auto* b = w->find("B")->getComponent<Animator>();
    a->setTrigger("go");
    w.frames(1);
    EXPECT_EQ(a->currentStateName(), "Go");
    EXPECT_EQ(b->currentStateName(), "Rest") << "entry defaults to the first state";
    // B does know the trigger, so it stays in Rest because its own copy was not set and not
    // because the parameter is absent.
    EXPECT_TRUE(b->hasParameter("go"));
}

// The short property names each stand for a field of a particular component: "color" reaches the
// Image and "textColor" the Text, whose field is itself called "color".
TEST(AnimatorController, UserInterfaceShorthandsReachTheRegisteredUiFields) {
    const char* scene = R"({"assets": [{"id": "c", "class": "AnimatorController", "fields": {
        "layers": [{"states": [{"name": "FadeIn", "clip": {"length": 1, "tracks": [
          {"path": "Panel", "property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 1}]},
          {"path": "Panel", "property": "color", "keys": [{"t": 0, "v": [1, 0, 0]}, {"t": 1, "v": [0, 0, 1]}]},
          {"path": "Panel", "property": "anchoredPosition", "keys": [{"t": 0, "v": [0, 0]}, {"t": 1, "v": [100, -40]}]},
          {"path": "Panel/Label", "property": "textColor", "keys": [{"t": 0, "v": "#000000"}, {"t": 1, "v": "#ffffff"}]}]}}]}]}}],
      "nodes": [{"name": "N", "components": [{"class": "Animator", "fields": {"controller": "#c"}}],
                 "children": [{"name": "Panel", "components": [{"class": "RectLayout"}, {"class": "CanvasGroup"}, {"class": "Image"}],
                               "children": [{"name": "Label", "components": [{"class": "Text"}]}]}]}]})";
    TestWorld w;
    ASSERT_EQ(loadScene(w, scene), "");
    // Half of the 1 s clip, so each value read below lies midway between its two keys; for the
    // anchored y that is -40 x 0.5 = -20.
    w.frames(30);
    // Looks the component up by class name and reads the field through the registry as JSON, so
    // the check sees the same registered fields that scene data uses. The predicate accepts
    // whichever component of that class is found. A lambda that returns a value cannot use ASSERT,
    // so a missing component is reported and an empty value returned.
    auto read = [&](const char* path, const char* cls, const char* field) {
        Object* comp = findComponentOn(*w->find(path), cls, [](Behaviour*) { return true; });
        EXPECT_NE(comp, nullptr) << cls;
        return comp ? comp->classInfo()->field(field)->read(comp->classInfo()->fromObject(comp)) : Json();
    };
    EXPECT_NEAR(read("Panel", "CanvasGroup", "alpha").get<float>(), 0.5f, 1e-3);
    EXPECT_NEAR(read("Panel", "Image", "color")[2].get<float>(), 0.5f, 1e-3);
    EXPECT_NEAR(read("Panel", "RectLayout", "anchoredPosition")[1].get<float>(), -20, 1e-3);
    EXPECT_NEAR(read("Label", "Text", "color")[0].get<float>(), 0.5f, 1e-3);
}
