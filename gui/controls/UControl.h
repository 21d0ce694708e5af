#pragma once
// The base of every control: a view bound to exactly one value (never null; a placeholder takes
// the place of a value that dies) and a 32-bit tag word whose bits each control defines. The
// control is a dependent of its value and follows the value's enabled flag. It takes keyboard
// focus through its own focusable adapter, off after construction.

#include "gui/values/Value.h"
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

	// Not bound: the value is a fresh IntValue 0..100 that the control does not watch.
	UControl();
	// A null value is replaced by an IntValue 0..100; the control keeps its own reference to the
	// value it binds and becomes its dependent.
	UControl(const Rect& rect, const char16* title, Binding::Value* value, int32 tag);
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
	// Follows the value's enabled flag; a disabled value takes the window's focus from the
	// control.
	void updateFromValue();

	// ---- the default-button protocol; the base answers "not a default button" ----
	// Only redraws.
	virtual void setDefaultControl(bool isDefault);
	virtual bool isDefaultControl() const { return false; }
	virtual bool canBeDefaultControl() const { return false; }
	virtual bool getShortcutKey(UKeyCode& key) const { return false; }
	virtual bool setShortcutKey(const UKeyCode& key) { return false; }

	// Whether the user can change the value through the control; displays answer false.
	virtual bool takesUserInput() const { return true; }

	virtual void setTag(int32 newTag) { tag = newTag; }
	virtual int32 getTag() const { return tag; }

	UI::IFocusable* getFocusable() override { return this; }

private:
	IPtr<Binding::Value> value;
	int32 tag = 0;

	void bind(Binding::Value* newValue);
	void followEnabledFlag();
};

} // namespace Quillmark
