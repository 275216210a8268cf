// Leaving a scene: the transitions the game's scene changes use.
#include "Classes/SceneChange.h"

#include "engine/Transition.h"

// Wraps the incoming scene in the chosen engine transition, lasting the given seconds. None leaves
// the switch and hands back the scene itself, so replaceSceneWith can pass either result straight
// to the director.
engine::RefPtr<engine::Scene> makeTransition(SceneTransition transition, float seconds, engine::Scene* in)
{
    switch (transition) {
    case SceneTransition::Fade:
        return engine::TransitionFade::create(seconds, in);
    case SceneTransition::RadialCCW:
        return engine::TransitionProgressRadialCCW::create(seconds, in);
    case SceneTransition::InOut:
        return engine::TransitionProgressInOut::create(seconds, in);
    case SceneTransition::MoveInL:
        return engine::TransitionMoveInL::create(seconds, in);
    case SceneTransition::MoveInR:
        return engine::TransitionMoveInR::create(seconds, in);
    case SceneTransition::None:
        break;
    }
    return engine::RefPtr<engine::Scene>(in);
}
