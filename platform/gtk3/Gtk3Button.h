#pragma once
// The GTK buttons: a text push button (GtkButton), a check box (GtkCheckButton) and a radio
// button (GtkRadioButton, each alone in its group: the toolkit's values make radios
// exclusive). A click reads the state after it and tells the listener; states set by the
// toolkit are not reported back, because GTK announces them as clicks too. The default text
// button is the window's default widget with the "suggested-action" style, so Return clicks
// it whenever the view leaves the key alone. GTK has no small control size: the theme's size
// holds.

#include "platform/gtk3/Gtk3ControlBase.h"

#include <string>

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3Button : public Gtk3ControlBase, public IButton, public IOptimalControlSize, public IFocusSupport
{
public:
	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return Gtk3ControlBase::addRef(); }
	uint32 release() override { return Gtk3ControlBase::release(); }

	// ---- IButton ----
	tresult setTitle(const char16* text, uint32 length) override;
	tresult reserved() override { return ResultNotImplemented; }
	tresult setEnabled(bool enabled) override;
	// kOn and kOff only; others do nothing and answer 0.
	tresult setState(ButtonState state) override;
	// 4 for a mixed ("inconsistent") check box.
	tresult getState(ButtonState& state) override;
	tresult setListener(IButtonListener* listener) override;

	// ---- IOptimalControlSize: the preferred size ----
	tresult getOptimalSize(PlugViewRect& size) override;

	// ---- IFocusSupport: the press ----
	tresult getFocusActions(uint32* actions, uint32& count) override;
	tresult performFocusAction(uint32 action) override;

	IButtonListener* getListener() const { return listener.get(); }
	std::u16string getTitle() const;

protected:
	explicit Gtk3Button(GtkWidget* button);
	~Gtk3Button() override;
	// The interface the kind adds (answered first, also for FUnknown).
	virtual FUnknown* kindInterface(const FUID& iid) = 0;

	// Runs the change with the click handler blocked: GTK reports it as a click.
	template <class Change>
	void quietly(Change change);

private:
	void clicked();

	friend struct Gtk3ButtonSignals;

	IPtr<IButtonListener> listener;
	unsigned long clickHandler = 0;
};

class Gtk3TextButton : public Gtk3Button, public ITextButton
{
public:
	Gtk3TextButton();

	tresult queryInterface(const FUID& iid, void** object) override { return Gtk3Button::queryInterface(iid, object); }
	uint32 addRef() override { return Gtk3ControlBase::addRef(); }
	uint32 release() override { return Gtk3ControlBase::release(); }

	// A push button has no state of its own: always kOn.
	tresult getState(ButtonState& state) override;

	// ---- ITextButton: only 1 makes it the default ----
	tresult setDefault(bool isDefault) override;
	tresult isDefault(int32& isDefault) override;

protected:
	FUnknown* kindInterface(const FUID& iid) override;

private:
	// The window's default widget follows the button into whatever window it is in.
	void applyDefault();

	friend struct Gtk3ButtonSignals;

	bool defaultButton = false;
};

class Gtk3CheckBox : public Gtk3Button, public ICheckBox
{
public:
	Gtk3CheckBox();

	tresult queryInterface(const FUID& iid, void** object) override { return Gtk3Button::queryInterface(iid, object); }
	uint32 addRef() override { return Gtk3ControlBase::addRef(); }
	uint32 release() override { return Gtk3ControlBase::release(); }

protected:
	FUnknown* kindInterface(const FUID& iid) override;
};

// A GTK radio button alone in its group cannot be turned off: a hidden partner in the group
// takes the on state when the toolkit turns the button off.
class Gtk3RadioButton : public Gtk3Button, public IRadioButton
{
public:
	Gtk3RadioButton();

	tresult queryInterface(const FUID& iid, void** object) override { return Gtk3Button::queryInterface(iid, object); }
	uint32 addRef() override { return Gtk3ControlBase::addRef(); }
	uint32 release() override { return Gtk3ControlBase::release(); }

	tresult setState(ButtonState state) override;

protected:
	~Gtk3RadioButton() override;
	FUnknown* kindInterface(const FUID& iid) override;

private:
	GtkWidget* offPartner = nullptr; // one reference, never shown
};

} // namespace Quillmark::UI::Platform::Gtk3
