// Member-function callbacks the scheduler, actions and menus call on game objects.
#pragma once

#include "engine/Ref.h"

namespace engine {

class Node;

// A game class passes `&PuzzleScene::removeBlock`; the engine stores it as a member of Ref and calls it on
// the object it was given with, which must be of the member's class.
using SEL_SCHEDULE = void (Ref::*)(float);
using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node*);
using SEL_CallFuncND = void (Ref::*)(Node*, void*);
using SEL_MenuHandler = void (Ref::*)(Ref*);

template <class T> SEL_SCHEDULE schedule_selector(void (T::*fn)(float)) { return static_cast<SEL_SCHEDULE>(fn); }
template <class T> SEL_CallFunc callfunc_selector(void (T::*fn)()) { return static_cast<SEL_CallFunc>(fn); }
template <class T> SEL_CallFuncN callfuncN_selector(void (T::*fn)(Node*)) { return static_cast<SEL_CallFuncN>(fn); }
template <class T> SEL_CallFuncND callfuncND_selector(void (T::*fn)(Node*, void*))
{
    return static_cast<SEL_CallFuncND>(fn);
}
template <class T> SEL_MenuHandler menu_selector(void (T::*fn)(Ref*)) { return static_cast<SEL_MenuHandler>(fn); }

} // namespace engine
