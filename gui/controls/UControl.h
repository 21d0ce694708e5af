#pragma once
// The base of every control: a view bound to exactly one value (never null; a placeholder takes
// the place of a value that dies) and a 32-bit style word whose bits each control defines. The
// control is a dependent of its value and follows the value's enabled flag. It edits the value
// with the mouse wheel, resets it to its default on the reset modifier, asks its controller or
// its assigned command for tool tips, tells hosts which value it edits, and takes keyboard focus
// through its own focusable adapter, off after construction.

#include "base/values/Value.h"
#include "gui/view/UView.h"
#include "ui/context/Focusable.h"

namespace Quillmark {

class UKeyCode;

class UControl : public UView, public UI::FocusableAdapter
{
public:
	SW_OBJECT_CLASS(UControl, UView)
	SW_CLASS_RECORD

	// The maximum of the placeholder that replaces a destroyed value: below its minimum when
	// read as a signed number.
	static constexpr uint32 kPlaceholderMaximum = 0xBADDC0DE;

	// The edit-modifier set and action through which users assign the reset modifier.
	static constexpr const char8* kModifierSetName = "Controls";
	static constexpr const char8* kResetActionName = "Reset to Default Value";

	// Not bound: the value is a fresh IntValue 0..100 that the control does not watch.
	UControl();
	// A null value is replaced by an IntValue 0..100; the control keeps its own reference to the
	// value it binds and becomes its dependent.
	UControl(const Rect& rect, const char16* name, Binding::Value* value, int32 style);
	UControl(const UControl& other);
	~UControl() override;

	CmObject* clone() const override { return new UControl(*this); }

	// Never null.
	Binding::Value* getValue() const { return value.get(); }
	// Rebinds the control; null binds a new IntValue 0..100. In a realised window the new value
	// announces a change so that its dependents refresh.
	virtual void setValue(Binding::Value* newValue);

	// Message 2 from the value binds a placeholder; message 1 follows its enabled flag and
	// redraws. Other senders and messages do nothing.
	void update(CmObject* changed, int32 message) override;
	// Changes of the bound value reach the one above without asking the sender what it is.
	void update(FUnknown* changed, int32 message) override;
	// Follows the value's enabled flag; a disabled value takes the window's focus from the
	// control.
	void updateFromValue();

	// "Wheel" messages edit the value; every other message is left unhandled (0).
	int32 notify(FMessage* message) override;
	// True when the wheel message edited the value.
	bool handleWheel(FMessage* message);

	// ---- the default-button protocol; the base answers "not a default button" ----
	// Only redraws.
	virtual void setDefaultControl(bool isDefault);
	virtual bool isDefaultControl() const { return false; }
	virtual bool canBeDefaultControl() const { return false; }
	virtual bool getShortcutKey(UKeyCode& key) const { return false; }
	virtual bool setShortcutKey(const UKeyCode& key) { return false; }

	virtual void setStyle(int32 newStyle) { style = newStyle; }
	virtual int32 getStyle() const { return style; }
	void addStyle(int32 bits);
	void removeStyle(int32 bits);

	// The bound value is enabled, and so is the parent.
	bool isEnabled() const override;

	virtual bool acceptsHorizontalWheel() const { return false; }
	// False for controls that only show their value: hosts then skip them when they look for
	// values to plug.
	virtual bool isPluggable() const { return true; }

	// The dialog's standard default control; only controls that can be default take the mark.
	void setStdDefControl(bool on);
	bool isStdDefControl() const;

	// The current modifiers equal the assigned reset modifiers and the left button alone is down.
	static bool isResetToDefaultModifier();
	// Resets the value when the reset modifier is held; true when it did.
	bool handleResetToDefault();
	// Registers the "Controls" edit-modifier set with its reset action (Command); the start-up
	// procedure calls it, and a set already there is kept.
	static bool registerEditModifiers();

	UI::IFocusable* getFocusable() override { return this; }
	bool hasTooltip() const override;
	// The controller's answer to "GetToolTip", else the assigned command's tool tip, else the
	// view's own text. The tooltip handler asks at the mouse's point; the plain form asks at
	// the control's corner.
	bool getTooltip(String& text) const override;
	virtual bool getTooltip(const Point& where, String& text) const;
	bool getAssignedCommand(String& category, String& commandName) const override;
	bool getPlugValue(const Point& where, bool candidatesOnly, Binding::Value** value, String& name) override;

private:
	IPtr<Binding::Value> value;
	int32 style = 0;

	void bind(Binding::Value* newValue);
	void followEnabledFlag();
	// The window's controller as an object, else null.
	CmObject* windowController() const;
};

} // namespace Quillmark
