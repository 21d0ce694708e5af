#pragma once
// The GTK progress bar and scroll bar, the native controls that never take the keyboard focus.
// An indeterminate progress bar pulses on a 100 ms main-loop timer while it is on screen. The
// scroll bar's adjustment runs from 0 to (maximum - minimum) + visible, a page being the
// visible amount; the user's gestures go to the listener and GTK does not move the bar itself
// (the toolkit pushes the range back). The toolkit's own range changes tell nobody.

#include "platform/gtk3/Gtk3ControlBase.h"

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3ProgressBar : public Gtk3ControlBase,
                        public IProgressBar,
                        public IOptimalControlSize,
                        public IControlNoKeyboardFocusTag
{
public:
	static constexpr uint32 kPulsePeriod = 100; // milliseconds

	Gtk3ProgressBar();

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return Gtk3ControlBase::addRef(); }
	uint32 release() override { return Gtk3ControlBase::release(); }

	// ---- IProgressBar ----
	tresult setMode(int32 mode) override;
	tresult getMode(int32& mode) override;
	// Clamped to 0..1 (anything not a number counts as 0).
	tresult setValue(double value) override;
	tresult getValue(double& value) override;

	// ---- IOptimalControlSize ----
	tresult getOptimalSize(PlugViewRect& size) override;

	bool isPulsing() const { return pulseTimer != 0; }
	int32 getPulseCount() const { return pulses; }

protected:
	~Gtk3ProgressBar() override;

private:
	void updatePulse();

	friend struct Gtk3ProgressBarSignals;

	bool indeterminate = false;
	unsigned int pulseTimer = 0;
	int32 pulses = 0;
};

class Gtk3ScrollBar : public Gtk3ControlBase, public IScrollBar, public IControlNoKeyboardFocusTag
{
public:
	explicit Gtk3ScrollBar(Orientation orientation);

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return Gtk3ControlBase::addRef(); }
	uint32 release() override { return Gtk3ControlBase::release(); }

	// ---- IScrollBar ----
	// A negative visible amount counts as 0; minimum at or above maximum disables the bar
	// (equal ones keep the knob where it was).
	tresult setScrollRange(int32 minimum, int32 maximum, int32 visible, int32 position) override;
	tresult setListener(IScrollBarListener* listener) override;

	// The position a thumb at that adjustment value stands for, rounded half away from zero.
	int32 thumbPosition(double value) const;
	bool isEnabled() const;

protected:
	~Gtk3ScrollBar() override;

private:
	bool changeValue(int scroll, double value);

	friend struct Gtk3ScrollBarSignals;

	IPtr<IScrollBarListener> listener;
	int32 minimum = 0;
	int32 maximum = 0;
	unsigned long changeHandler = 0;
};

} // namespace Quillmark::UI::Platform::Gtk3
