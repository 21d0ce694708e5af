#pragma once
// The behaviour of a switch that selects an editing tool: its bound value says whether the tool
// is the current one, and its symbol shows the icon of the tool's current option. A press on an
// unselected switch selects the tool; a press on the selected one opens the tool's option menu
// instead of deselecting it. The wheel steps the control's "auxValue0", and the tooltip names
// the tool's key command. No focus actions: the default flash state and focus frame.

#include "base/FUnknown.h"
#include "gui/appui/controls/BehaviorCommon.h"
#include "gui/appui/controls/CaptureStateBase.h"

namespace Quillmark {
class GTool;
}

namespace Quillmark::AppUI::Symbols {
class SymbolDataBase;
}

namespace Quillmark::AppUI::Controls::Behaviors {

class ToolSwitchBehavior : public BehaviorCommon
{
public:
	class NeutralState : public CaptureStateBase
	{
	public:
		void mouseDown(Behavior& behavior, Event& event) override;
		void mouseWheel(Behavior& behavior, Event& event) override;
	};
	class TouchedState : public StateBase
	{
	public:
		// A tool that is not current becomes current at once, during the press.
		void stateOpened(Behavior& behavior, Event& event) override;
		void mouseUp(Behavior& behavior, Event& event) override;
	};

	// Either may be null. Only a tool with two options or more is listened to: a tool with one
	// option keeps the symbol shown at attach.
	ToolSwitchBehavior(GTool* tool, Symbols::SymbolDataBase* symbolData);
	~ToolSwitchBehavior() override;

	bool isInteractive() override { return true; }
	void initState() override;
	void resetState() override;
	void attach() override;
	bool hasTooltip() override { return true; }
	// The tool's title, with " (" key ")" when its command in "Tool" has a key; true with any tool.
	bool getTooltip(String& text, const Point& where) override;
	void mouseDown(UI::MouseEvent& event) override;
	void handleMouseWheel(UI::MouseEvent& event) override;

	// The tool's notices: 1 its option changed, 2 it goes away.
	void update(FUnknown* changed, int32 message);
	// IDependent (with a reference of the behaviour's), nothing else.
	tresult queryInterface(const FUID& iid, void** obj);

	GTool* getTool() const { return tool.get(); }

private:
	class Dependent : public IDependent
	{
	public:
		explicit Dependent(ToolSwitchBehavior& owner) : owner(owner) {}
		tresult queryInterface(const FUID& iid, void** obj) override { return owner.queryInterface(iid, obj); }
		uint32 addRef() override { return uint32(owner.retain()); }
		uint32 release() override { return uint32(owner.release()); }
		void update(FUnknown* changed, int32 message) override { owner.update(changed, message); }

	private:
		ToolSwitchBehavior& owner;
	};

	void showOptionSymbol();
	void stopListening();

	IPtr<GTool> tool;
	Core::ReferencePtr<Symbols::SymbolDataBase> symbolData;
	Dependent dependent{*this};
	// Whether the behaviour is the tool's dependent now: a tool whose options shrank below two
	// still has to let it go.
	bool listening = false;
};

} // namespace Quillmark::AppUI::Controls::Behaviors
