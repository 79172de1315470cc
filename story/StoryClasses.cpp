/*
 * Enters the story types in the shared class registry under text names, so that level data can
 * refer to them. Enums get a table of member names, plain structs go in as records, and behaviours
 * and the StoryPath asset go in as classes. Value types come before the classes shown to hold
 * them: NPCAction before NPCActions, and that before NPCActionsManger and StoryWalk.
 */
#include "story/StoryClasses.hpp"

#include "engine/scene/ClassRegistry.hpp"
#include "story/AskerFacesCamera.hpp"
#include "story/Candy.hpp"
#include "story/CandyChecker.hpp"
#include "story/CandyType.hpp"
#include "story/CharacterLook.hpp"
#include "story/DirectorLevel1.hpp"
#include "story/DonutProcess.hpp"
#include "story/FKMYIK.hpp"
#include "story/JobCounter.hpp"
#include "story/LD8.hpp"
#include "story/Level2Complete.hpp"
#include "story/Level5Director.hpp"
#include "story/LevelDirector2.hpp"
#include "story/NPCAction.hpp"
#include "story/NPCActions.hpp"
#include "story/NPCActionsManger.hpp"
#include "story/ProcessNode.hpp"
#include "story/PutBack.hpp"
#include "story/RequestPicture.hpp"
#include "story/StationGuide.hpp"
#include "story/StoryPath.hpp"
#include "story/WrongCandyShake.hpp"
#include "story/giveCandytoCustomers.hpp"
#include "story/ld10.hpp"
#include "story/ld6.hpp"
#include "story/leve5candyChecker.hpp"
#include "story/levelDirector3.hpp"

namespace candy {

// A new story class needs its header included above and a line here. The strings are separate from
// the C++ names, so renaming a class in code does not rename it for the data.
void registerStoryClasses() {
    auto& r = ClassRegistry::instance();
    // Each text is paired with its own enumerator, so the order of the rows does not affect the
    // values. A new action needs a row here and, if it drives a bool parameter, an answer from
    // boolParameterOf; otherwise PerformeAct skips it.
    r.addEnum<NPCAction>("NPCAction", {{"Move", NPCAction::Move},
                                       {"Custom", NPCAction::Custom},
                                       {"Idle", NPCAction::Idle},
                                       {"Rotate", NPCAction::Rotate},
                                       {"Sit", NPCAction::Sit},
                                       {"WipeMouth", NPCAction::WipeMouth},
                                       {"CheckTime", NPCAction::CheckTime},
                                       {"Wave", NPCAction::Wave},
                                       {"LeaningWall", NPCAction::LeaningWall},
                                       {"Smoke", NPCAction::Smoke},
                                       {"Dance", NPCAction::Dance}});
    // A record has no node or asset of its own: these are held by value, as in the ActingNode
    // queue and the steps of a walk.
    r.addRecord<NPCActions>("NPCActions");
    r.add<NPCActionsManger>("NPCActionsManger");
    r.addRecord<StoryWalk>("StoryWalk");
    // An asset rather than a behaviour, which lets a director hold it by reference and look up its
    // walks by name.
    r.add<StoryPath>("StoryPath");
    // blockyNone is a member like the others and is also what Level5Director starts with as its
    // expected candy, so it needs a name too.
    r.addEnum<CandyType>("CandyType", {{"White", CandyType::White},
                                       {"Donut", CandyType::Donut},
                                       {"PurplePop", CandyType::PurplePop},
                                       {"blockyNone", CandyType::blockyNone},
                                       {"Purple", CandyType::Purple},
                                       {"Red", CandyType::Red},
                                       {"Blue", CandyType::Blue},
                                       {"Green", CandyType::Green}});
    r.add<Candy>("Candy");
    r.add<CandyChecker>("CandyChecker");
    r.add<DirectorLevel1>("DirectorLevel1");
    r.add<LevelDirector2>("LevelDirector2");
    r.add<Level2Complete>("Level2Complete");
    r.add<levelDirector3>("levelDirector3");
    r.add<PutBack>("PutBack");
    r.add<RequestPicture>("RequestPicture");
    r.add<AskerFacesCamera>("AskerFacesCamera");
    r.add<WrongCandyShake>("WrongCandyShake");
    r.add<CharacterLook>("CharacterLook");
    r.add<Level5Director>("Level5Director");
    r.add<leve5candyChecker>("leve5candyChecker");
    // StationGuide uses the numeric value of a step as an index into its five arrow slots, so a
    // sixth member would also need a larger array there. The text "TakeOder" follows the
    // enumerator's spelling, and data has to use it in exactly that form.
    r.addEnum<DonutProcess>("DonutProcess", {{"TakeOder", DonutProcess::TakeOder},
                                             {"PickDough", DonutProcess::PickDough},
                                             {"Blender", DonutProcess::Blender},
                                             {"Oven", DonutProcess::Oven},
                                             {"Serving", DonutProcess::Serving}});
    r.add<FKMYIK>("FKMYIK");
    r.add<LD8>("LD8");
    r.add<ProcessNode>("ProcessNode");
    r.add<StationGuide>("StationGuide");
    r.add<ld10>("ld10");
    r.add<giveCandytoCustomers>("giveCandytoCustomers");
    r.add<ld6>("ld6");
    r.add<JobCounter>("JobCounter");
}

} // namespace candy
