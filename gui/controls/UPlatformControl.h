#pragma once
// Controls whose visible part is a native control of the platform: the view embeds the native
// control through a plug-view host view (its only child, always filling it), pushes its value
// into the native control when the value changes and turns the user's actions on the native
// control into edits of the value. Without native controls (the null platform) the view is a
// plain control without children that never pushes anything.

#include "gui/controls/UControl.h"
#include "gui/menus/UKeyCode.h"
#include "ui/platform/IControlFactory.h"

#include <functional>
#include <memory>

namespace Quillmark {

class UPlatformControl : public UControl
{
public:
	SW_OBJECT_CLASS(UPlatformControl, UControl)
	SW_CLASS_RECORD

	// Takes over the caller's reference to the native control (which may be null).
	UPlatformControl(const Rect& rect, const char16* title, Binding::Value* value, FUnknown* nativeControl);
	~UPlatformControl() override;

	CmObject* clone() const override { return new UControl(*this); }

	// Not a new reference; null without native control.
	FUnknown* getPlatformControl() const;
	// The plug-view host view; null when none could be made.
	UView* getHostView() const;
	virtual void setFocusable(bool focusable);
	virtual int32 reservedControlOperation() { return 1; }

	UView* getFocusableView() override;
	void sizeToFit(int32 extraRight, int32 extraBottom) override;
	bool attached(UView* parent) override;
	void update(CmObject* changed, int32 message) override;

protected:
	// Pushes the bound value into the native control after a change of the value.
	virtual void pushValue() {}
	// The native control as the interface, null without; not a new reference.
	template <class I>
	I* nativeAs() const;
	// The focus callback of buttons and list boxes: the desktop's focus follows the native one.
	void onNativeFocusChanged(bool focused);

private:
	struct Impl;
	std::unique_ptr<Impl> impl;
};

// Buttons of every kind; the class keeps its base's name.
class UPlatformButton : public UPlatformControl
{
public:
	// Without a value the button binds a plain on/off value of its own.
	UPlatformButton(const Rect& rect, const char16* title, Binding::Value* value, FUnknown* nativeControl);
	~UPlatformButton() override;

	void setName(const char16* text) override;
	// A hidden button is disabled natively.
	void setVisible(bool visible) override;
	// The value's enabled flag reaches the native button too.
	void setEnabled(bool enabled) override;

protected:
	void pushValue() override;

private:
	struct Record;
	std::unique_ptr<Record> record;
};

class UPlatformTextButton : public UPlatformButton
{
public:
	SW_OBJECT_CLASS(UPlatformTextButton, UPlatformControl)
	SW_CLASS_RECORD

	UPlatformTextButton(const Rect& rect, Binding::Value* value, const char16* title);

	CmObject* clone() const override { return nullptr; }

	void setDefaultControl(bool isDefault) override;
	bool isDefaultControl() const override;
	bool canBeDefaultControl() const override { return true; }
	bool getShortcutKey(UKeyCode& key) const override;
	bool setShortcutKey(const UKeyCode& key) override;

private:
	UKeyCode shortcut;
};

class UPlatformCheckBox : public UPlatformButton
{
public:
	SW_OBJECT_CLASS(UPlatformCheckBox, UPlatformControl)
	SW_CLASS_RECORD

	UPlatformCheckBox(const Rect& rect, Binding::Value* value, const char16* title);

	CmObject* clone() const override { return nullptr; }
};

class UPlatformRadioButton : public UPlatformButton
{
public:
	SW_OBJECT_CLASS(UPlatformRadioButton, UPlatformControl)
	SW_CLASS_RECORD

	UPlatformRadioButton(const Rect& rect, Binding::Value* value, const char16* title);

	CmObject* clone() const override { return nullptr; }
};

class UPlatformProgressBar : public UPlatformControl
{
public:
	SW_OBJECT_CLASS(UPlatformProgressBar, UPlatformControl)
	SW_CLASS_RECORD

	// The style's bit 4 asks for an indeterminate bar.
	static constexpr int32 kIndeterminateStyle = 4;

	UPlatformProgressBar(const Rect& rect, Binding::Value* value, int32 style);
	UPlatformProgressBar(const Rect& rect, int32 style);

	CmObject* clone() const override { return nullptr; }
	void setStyle(int32 style) override;

protected:
	void pushValue() override;
};

class UPlatformScrollBar : public UPlatformControl
{
public:
	SW_OBJECT_CLASS(UPlatformScrollBar, UPlatformControl)
	SW_CLASS_RECORD

	// Orientation 0 is horizontal, any other vertical. Without a value the bar binds a
	// UScrollValue of its own.
	UPlatformScrollBar(const Rect& rect, uint32 orientation, Binding::Value* value);
	~UPlatformScrollBar() override;

	CmObject* clone() const override { return nullptr; }
	bool isHorizontal() const;

protected:
	void pushValue() override;

private:
	struct Record;
	std::unique_ptr<Record> record;

	void onGesture(UI::Platform::ScrollBarGesture gesture, int32 position);
	void onGestureBoundary(bool begin);
};

// Shows the texts of a string-list value; the value's current value is the selected entry.
class UPlatformListBox : public UPlatformControl
{
public:
	SW_OBJECT_CLASS(UPlatformListBox, UPlatformControl)
	SW_CLASS_RECORD

	// Without a value the list binds an empty string list of its own.
	UPlatformListBox(const Rect& rect, Binding::Value* value);
	~UPlatformListBox() override;

	CmObject* clone() const override { return nullptr; }
	void setDoubleClickHandler(std::function<void(int32 row)> handler);

protected:
	void pushValue() override;

private:
	struct Record;
	std::unique_ptr<Record> record;
};

template <class I>
I* UPlatformControl::nativeAs() const
{
	FUnknown* control = getPlatformControl();
	if(!control)
		return nullptr;
	void* object = nullptr;
	if(control->queryInterface(I::iid, &object) != ResultOk || !object)
		return nullptr;
	// The native control holds the interface as long as the view holds the control.
	static_cast<I*>(object)->release();
	return static_cast<I*>(object);
}

} // namespace Quillmark
