#pragma once
// What every switch shares: it is interactive, draws its own focus frame around the gadget and
// flashes the pressed look when worked from the keyboard. The value operations are what a
// switch does to its bound value; each takes the connect's value when it runs (a deferred
// action that runs after the control lost its value does nothing) and forms one edit.
#include "gui/appui/controls/BehaviorCommon.h"

namespace Quillmark::AppUI::Controls::Behaviors {

class CommonSwitchBase : public BehaviorCommon
{
public:
	bool isInteractive() override { return true; }
	int32 drawFocus(Graphics::IGraphicsPathSink* sink) override;
	int32 getFocusFlashState() override { return 16; }
};

// The maximum as a committed edit, then the minimum as a plain set.
void pushValue(const IConnect& connect);
void switchValueOn(const IConnect& connect);
void switchValueOff(const IConnect& connect);
// Anything but the maximum counts as off.
void toggleValue(const IConnect& connect);
void incrementValue(const IConnect& connect);
void decrementValue(const IConnect& connect);
// From the maximum back to the minimum.
void incrementValueWrapped(const IConnect& connect);
void noAction(const IConnect& connect);

// The bound value, or null.
Binding::Value* valueOf(const IConnect& connect);

// The switches' transitions: each one to a new state object.
template <class State>
void changeTo(BehaviorCommon& behavior, UI::MouseEvent& event)
{
	behavior.changeState(Core::ReferencePtr<State>::adopt(new State), event);
}

template <class State>
void changeToSynthetic(BehaviorCommon& behavior)
{
	UI::MouseEvent event = BehaviorCommon::makeSyntheticEvent();
	changeTo<State>(behavior, event);
}

} // namespace Quillmark::AppUI::Controls::Behaviors
