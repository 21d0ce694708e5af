#pragma once
// The floating palette of one tool's options ("Open as Palette"): a row (or rows of up to six) of
// icon switches in a radio group, the current option switched on. A choice there makes the option
// current and tells the controller. While the tool's button is off, an invisible switch far
// outside the panel stands for "none", so that no visible option shows on.

#include "core/WeakAddressRef.h"
#include "gui/views/UPanel.h"

namespace Quillmark {

class GTool;
class URadioGroup;
class UValueContainer;

namespace Binding {
class Value;
}

class GToolPanel : public UPanel
{
public:
	SW_OBJECT_CLASS(GToolPanel, UPanel)

	static constexpr int32 kFirstOptionTag = 1000;
	static constexpr uint32 kPanelStyle = 0x20020D0;
	// The switch that stands for no option lies here.
	static constexpr int32 kNoneSwitchPosition = 10000;
	static constexpr int32 kMaxColumnsPerRow = 6;

	// Holds the tool while the palette is open, so that the tool outlives its palette. The
	// controller is reached through its weak guard when it has one, else held. The first
	// document window takes the palette as its child window.
	GToolPanel(GTool* tool, CmObject* controller);
	GToolPanel(const GToolPanel&) = delete;
	~GToolPanel() override;
	// A copy would share the tool, the controller and the group.
	CmObject* clone() const override { return nullptr; }

	// An option switch turned on makes its option the tool's current one.
	using UPanel::update;
	void update(CmObject* sender, int32 message) override;
	// The application's scheme, not the parent window's.
	UScheme* getScheme() const override;

	virtual void rebuild();
	// Active: the current option's switch is on; otherwise the invisible one.
	virtual void setActive(bool active);
	virtual void build();

	GTool* getTool() const { return tool; }
	URadioGroup* getGroup() const { return group; }
	// The radio group's value (the chosen switch's index); null before build.
	Binding::Value* getGroupValue() const;
	// The controller; null once a guarded one has gone.
	CmObject* getPaletteController() const;

private:
	IPtr<UValueContainer> values;
	IPtr<GTool> tool;
	CmObject* controller = nullptr;
	Core::ReferencePtr<Core::WeakAddressRef> controllerAlive;
	IPtr<CmObject> heldController; // a controller without a weak guard
	IPtr<URadioGroup> group;

	FUnknown* listenerFace() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }
};

} // namespace Quillmark
