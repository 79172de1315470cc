#pragma once
// Pieces of the level scenes that timeline tests build: a character template with its walks,
// gestures and speech bubble, the instruction panel and the hint, as the shared prefabs give
// them (without their looks).

#include "engine/scene/TypeInfo.hpp"

#include <fmt/format.h>

#include <fstream>
#include <string>

namespace candy::test {

// The level's own walks, as the level build writes them into its scene: the asset "walks" (a
// StoryPath) from the table levels/src/parts/<table>.
inline std::string storyPathAsset(const char* table) {
    std::ifstream f(std::string(CANDY_SOURCE_DIR "/levels/src/parts/") + table);
    return fmt::format(R"({{"id": "walks", "class": "StoryPath", "fields": {{"walks": {}}}}})",
                       Json::parse(f).at("walks").dump());
}

// Assets: "walker" (the character's parameters), "bubbleCtl" and "panelCtl".
inline const char* kTimelineAssets = R"(
    {"id": "walker", "class": "AnimatorController", "fields": {
      "parameters": [{"name": "Speed_f", "type": "Float"}, {"name": "isWaving", "type": "Bool"},
                     {"name": "IsWipingMouth", "type": "Bool"}, {"name": "isCheckingTime", "type": "Bool"},
                     {"name": "isSitting", "type": "Bool"}],
      "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]}},
    {"id": "bubbleCtl", "class": "AnimatorController", "fields": {
      "parameters": [{"name": "show", "type": "Trigger"}, {"name": "hide", "type": "Trigger"}],
      "layers": [{"name": "Base", "states": [{"name": "Closed"}, {"name": "Open"}],
        "transitions": [{"from": "Closed", "to": "Open", "conditions": [{"parameter": "show", "mode": "If"}]},
                        {"from": "Open", "to": "Open", "conditions": [{"parameter": "show", "mode": "If"}]},
                        {"from": "Open", "to": "Closed", "conditions": [{"parameter": "hide", "mode": "If"}]}]}]}},
    {"id": "panelCtl", "class": "AnimatorController", "fields": {
      "parameters": [{"name": "show", "type": "Trigger"}],
      "layers": [{"name": "Base", "states": [{"name": "Hidden"}, {"name": "Shown", "clip": {"length": 0.5, "tracks": []}}],
        "transitions": [{"from": "Hidden", "to": "Shown", "conditions": [{"parameter": "show", "mode": "If"}]},
                        {"from": "Shown", "to": "Hidden", "hasExitTime": true, "exitTime": 1}]}]}})";

// A character node with id `id` and name `name`: its animation machine, its action queue and its
// bubble (Bubble/Line), then `components` and `children` of its own (each ", " first).
inline std::string timelineCharacter(const std::string& id, const std::string& name,
                                     const std::string& components = "", const std::string& children = "") {
    return fmt::format(R"({{"id": "{0}", "name": "{1}", "components": [
        {{"class": "Animator", "fields": {{"controller": "#walker"}}}},
        {{"class": "NPCActionsManger", "fields": {{"tb": "#{0}b/ThoughtBouble"}}}}{2}],
      "children": [{{"id": "{0}b", "name": "Bubble", "components": [
          {{"class": "Animator", "fields": {{"controller": "#bubbleCtl"}}}},
          {{"class": "ThoughtBouble", "fields": {{"RefernceOfOBJTEX": "#{0}t/Text"}}}}],
        "children": [{{"id": "{0}t", "name": "Line", "components": [{{"class": "Text"}}]}}]}}{3}]}})",
                       id, name, components, children);
}

// The instruction panel (id "panel", its text "#panelText/Text") and the hint's hand ("Hand").
inline const char* kTimelinePanelAndHint = R"(
    {"id": "panel", "name": "Panel", "components": [
      {"class": "Animator", "fields": {"controller": "#panelCtl"}}, {"class": "NotificationSystem"}],
     "children": [{"id": "panelText", "name": "Text", "components": [{"class": "Text"}]}]},
    {"name": "Hand", "components": [{"class": "Tutorial"}]})";

} // namespace candy::test
