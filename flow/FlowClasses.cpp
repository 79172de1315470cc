/*
 * Ties the C++ classes of the game's flow to the names they go by in the shared ClassRegistry. One
 * function fetches the registry and adds the types in turn, components with add and value types
 * with addRecord. The fields, operations and checks of a type are described in its own static
 * bind, so this list settles names and nothing else.
 */
#include "flow/FlowClasses.hpp"

#include "engine/scene/ClassRegistry.hpp"
#include "flow/AsyncLevelLoad.hpp"
#include "flow/CameraManager.hpp"
#include "flow/Finale.hpp"
#include "flow/GamePauseManagment.hpp"
#include "flow/GrownUpsCorner.hpp"
#include "flow/HintGesture.hpp"
#include "flow/IdleHelp.hpp"
#include "flow/IdleWatch.hpp"
#include "flow/ImageManagment.hpp"
#include "flow/InGameUIManager.hpp"
#include "flow/IntroCamera.hpp"
#include "flow/LanguageFlag.hpp"
#include "flow/LevelCompleteManager.hpp"
#include "flow/LevelPicture.hpp"
#include "flow/LevelSelectionManager.hpp"
#include "flow/LevelStars.hpp"
#include "flow/LoadingShow.hpp"
#include "flow/LookAtCamera.hpp"
#include "flow/Mission.hpp"
#include "flow/MissionAI.hpp"
#include "flow/NewBehaviourScript.hpp"
#include "flow/NotificationSystem.hpp"
#include "flow/OnLevelStart.hpp"
#include "flow/OtherReference.hpp"
#include "flow/PlayTime.hpp"
#include "flow/Rotate.hpp"
#include "flow/StayAwake.hpp"
#include "flow/TapLabel.hpp"
#include "flow/TapName.hpp"
#include "flow/TapSurprise.hpp"
#include "flow/ThoughtBouble.hpp"
#include "flow/TimeForABreak.hpp"
#include "flow/Tutorial.hpp"
#include "flow/VolumeSlider.hpp"
#include "flow/WinCelebration.hpp"
#include "flow/checkifUnlocked.hpp"
#include "flow/fadeOnCall.hpp"
#include "flow/mainMenuManager.hpp"

namespace candy {

// A new flow class needs its include above and a line here. The name is a string written by hand,
// so renaming the C++ class leaves the registered name as it was.
void registerFlowClasses() {
    auto& r = ClassRegistry::instance();
    // String and type are spelled alike, down to the small first letter here and spellings such as
    // GamePauseManagment further on.
    r.add<mainMenuManager>("mainMenuManager");
    r.add<LevelSelectionManager>("LevelSelectionManager");
    r.add<checkifUnlocked>("checkifUnlocked");
    r.add<LevelPicture>("LevelPicture");
    r.add<LevelStars>("LevelStars");
    r.add<AsyncLevelLoad>("AsyncLevelLoad");
    r.add<LoadingShow>("LoadingShow");
    r.add<InGameUIManager>("InGameUIManager");
    r.add<GamePauseManagment>("GamePauseManagment");
    r.add<LevelCompleteManager>("LevelCompleteManager");
    r.add<WinCelebration>("WinCelebration");
    r.add<Finale>("Finale");
    r.add<StayAwake>("StayAwake");
    r.add<NotificationSystem>("NotificationSystem");
    r.add<Tutorial>("Tutorial");
    r.add<HintGesture>("HintGesture");
    // IdleWatch has no Behaviour base: IdleHelp holds it by value in its when and watch lists,
    // hence a record and not a component.
    r.addRecord<IdleWatch>("IdleWatch");
    r.add<IdleHelp>("IdleHelp");
    r.add<IntroCamera>("IntroCamera");
    r.add<ThoughtBouble>("ThoughtBouble");
    r.add<fadeOnCall>("fadeOnCall");
    r.add<ImageManagment>("ImageManagment");
    r.add<CameraManager>("CameraManager");
    r.add<LookAtCamera>("LookAtCamera");
    r.add<Rotate>("Rotate");
    r.add<OnLevelStart>("OnLevelStart");
    r.addRecord<Mission>("Mission");
    r.add<MissionAI>("MissionAI");
    r.add<OtherReference>("OtherReference");
    r.add<NewBehaviourScript>("NewBehaviourScript");
    r.add<TapName>("TapName");
    r.add<TapSurprise>("TapSurprise");
    r.add<TapLabel>("TapLabel");
    // The one entry whose string differs from its type: "PlayTime" names PlayTimeView here, while
    // PlayTime in C++ is the service that GrownUpsCorner asks for the break reminder.
    r.addRecord<PlayTimeView>("PlayTime");
    r.add<GrownUpsCorner>("GrownUpsCorner");
    r.add<VolumeSlider>("VolumeSlider");
    r.add<LanguageFlag>("LanguageFlag");
    r.add<TimeForABreak>("TimeForABreak");
}

} // namespace candy
