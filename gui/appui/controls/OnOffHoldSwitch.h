#pragma once
// Switches that give a long press a meaning of its own. The two three-valued ones (0 off, 1 on,
// 2 held) reach or leave the held value only by a hold, or at once with the Option key alone;
// the latch switch is a toggle on a click and a momentary button on a hold. A hold step
// changes the value at once, without an edit bracket.
#include "gui/appui/controls/CaptureStateBase.h"
#include "gui/appui/controls/ReleaseSwitchBase.h"

namespace Quillmark::AppUI::Controls::Behaviors {

// Toggles at the release; a hold jumps to or from the held value instead.
class OnOffHoldSwitch : public ReleaseSwitchBase
{
public:
	class NeutralState : public CaptureStateBase
	{
	public:
		void mouseDown(Behavior& behavior, Event& event) override;
	};
	class TouchedAndWaitState : public StateBase
	{
	public:
		void stateOpened(Behavior& behavior, Event& event) override;
		void stateClosed(Behavior& behavior, Event& event) override;
		void mouseDragged(Behavior& behavior, Event& event) override;
		void mouseHeld(Behavior& behavior) override;
		void mouseUp(Behavior& behavior, Event& event) override;
	};
	class TouchedHoldState : public StateBase
	{
	public:
		void stateOpened(Behavior& behavior, Event& event) override;
		void stateClosed(Behavior& behavior, Event& event) override;
		void mouseDragged(Behavior& behavior, Event& event) override;
		void mouseUp(Behavior& behavior, Event& event) override;
	};

	void initState() override;
	void resetState() override;
	bool wantsMotionListener() override { return true; }
	bool usesHoldTimer() override { return true; }
	void handleMousePress(UI::MouseEvent& event) override;
	void handleMouseRelease(UI::MouseEvent&) override {}
};

// Toggles at the press; a hold then jumps to or from the held value.
class OnOffImmediateHoldSwitch : public CommonSwitchBase
{
public:
	class NeutralState : public CaptureStateBase
	{
	public:
		void mouseDown(Behavior& behavior, Event& event) override;
	};
	class TouchedAndWaitState : public StateBase
	{
	public:
		void stateOpened(Behavior& behavior, Event& event) override;
		void stateClosed(Behavior& behavior, Event& event) override;
		void mouseHeld(Behavior& behavior) override;
		void mouseUp(Behavior& behavior, Event& event) override;
	};
	class TouchedHoldState : public StateBase
	{
	public:
		void stateOpened(Behavior& behavior, Event& event) override;
		void stateClosed(Behavior& behavior, Event& event) override;
		void mouseDragged(Behavior& behavior, Event& event) override;
		void mouseUp(Behavior& behavior, Event& event) override;
	};

	void initState() override;
	void resetState() override;
	bool wantsMotionListener() override { return true; }
	bool usesHoldTimer() override { return true; }
};

// Toggles at the press; after a hold the release switches off.
class OnOffImmediateHoldLatchSwitch : public CommonSwitchBase
{
public:
	class NeutralState : public CaptureStateBase
	{
	public:
		void mouseDown(Behavior& behavior, Event& event) override;
	};
	class TouchedAndWaitState : public StateBase
	{
	public:
		void stateOpened(Behavior& behavior, Event& event) override;
		void mouseHeld(Behavior& behavior) override;
		void mouseUp(Behavior& behavior, Event& event) override;
	};
	class TouchedHoldState : public StateBase
	{
	public:
		void stateClosed(Behavior& behavior, Event& event) override;
		void mouseUp(Behavior& behavior, Event& event) override;
	};

	void initState() override;
	void resetState() override;
	bool usesHoldTimer() override { return true; }
	void handleMousePress(UI::MouseEvent& event) override;
	void handleMouseRelease(UI::MouseEvent& event) override;
};

// The three-valued steps: 2 stays, else 1 and 0 swap; and into or out of 2.
void toggleUnlessHeld(const IConnect& connect);
void toggleHeld(const IConnect& connect);

} // namespace Quillmark::AppUI::Controls::Behaviors
