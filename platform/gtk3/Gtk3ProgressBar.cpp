/*
 * Wraps a GtkProgressBar and a GtkScrollbar as toolkit controls. On the progress bar, mode changes
 * and the map and unmap signals all end in updatePulse(), which compares the wanted state with the
 * timer it has and starts or stops it. The scroll bar shifts the toolkit's range so that it starts
 * at zero in the GtkAdjustment, and thumbPosition() shifts a dragged value back before the
 * listener hears of it. Signals and timer ticks arrive through static functions that get the
 * control as a bare pointer, so both destructors cut these ties first.
 */
#include "platform/gtk3/Gtk3ProgressBar.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

namespace Quillmark::UI::Platform::Gtk3 {

struct Gtk3ProgressBarSignals
{
	// Serves both map and unmap: updatePulse() asks the widget for its state, so it does not
	// matter which signal came.
	static void mapped(GtkWidget*, gpointer self) { static_cast<Gtk3ProgressBar*>(self)->updatePulse(); }
	static gboolean pulse(gpointer self)
	{
		auto* bar = static_cast<Gtk3ProgressBar*>(self);
		gtk_progress_bar_pulse(GTK_PROGRESS_BAR(bar->getWidget()));
		bar->pulses++;
		// The source lives on until g_source_remove(), so a non-zero pulseTimer names a live
		// source.
		return G_SOURCE_CONTINUE;
	}
};

struct Gtk3ScrollBarSignals
{
	static gboolean changeValue(GtkRange*, GtkScrollType scroll, gdouble value, gpointer self)
	{
		return static_cast<Gtk3ScrollBar*>(self)->changeValue(int(scroll), value);
	}
};

Gtk3ProgressBar::Gtk3ProgressBar()
{
	GtkWidget* bar = gtk_progress_bar_new();
	gtk_progress_bar_set_pulse_step(GTK_PROGRESS_BAR(bar), 0.1);
	setWidget(bar);
	disableFocusOnClick();
	// Pulsing costs nothing while the bar is not on screen.
	connectSignal(bar, "map", G_CALLBACK(Gtk3ProgressBarSignals::mapped));
	// updatePulse() reads the mapped flag, so this call has to find it already cleared; otherwise
	// the timer would run on.
	connectSignal(bar, "unmap", G_CALLBACK(Gtk3ProgressBarSignals::mapped), true);
}

Gtk3ProgressBar::~Gtk3ProgressBar()
{
	// The timer holds a bare pointer to this object; a tick after destruction would use freed
	// memory.
	if(pulseTimer)
		g_source_remove(pulseTimer);
	pulseTimer = 0;
	disconnectSignals();
}

tresult Gtk3ProgressBar::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IProgressBar::iid || iid == FUnknown::iid)
		return answer(static_cast<IProgressBar*>(this), object);
	if(iid == IOptimalControlSize::iid)
		return answer(static_cast<IOptimalControlSize*>(this), object);
	if(iid == IControlNoKeyboardFocusTag::iid)
		return answer(static_cast<IControlNoKeyboardFocusTag*>(this), object);
	return Gtk3ControlBase::queryInterface(iid, object);
}

void Gtk3ProgressBar::updatePulse()
{
	// May be called at any time and repeatedly: when the timer already matches the wanted state,
	// neither branch runs.
	const bool wanted = indeterminate && gtk_widget_get_mapped(getWidget());
	if(wanted && !pulseTimer)
		pulseTimer = g_timeout_add(kPulsePeriod, Gtk3ProgressBarSignals::pulse, this);
	else if(!wanted && pulseTimer)
	{
		g_source_remove(pulseTimer);
		pulseTimer = 0;
	}
}

tresult Gtk3ProgressBar::setMode(int32 mode)
{
	indeterminate = mode == kIndeterminate;
	// Writing the fraction back unchanged looks idle, but setting a fraction is what takes GTK out
	// of the activity mode that pulsing put it in.
	if(!indeterminate)
		gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(getWidget()), gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(getWidget())));
	updatePulse();
	return ResultOk;
}

tresult Gtk3ProgressBar::getMode(int32& mode)
{
	mode = indeterminate ? kIndeterminate : kDeterminate;
	return ResultOk;
}

tresult Gtk3ProgressBar::setValue(double value)
{
	// std::clamp() would let a NaN through, hence the check first. 1.7 becomes 1, while infinity
	// becomes 0, not 1.
	const double fraction = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
	gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(getWidget()), fraction);
	return ResultOk;
}

tresult Gtk3ProgressBar::getValue(double& value)
{
	value = gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(getWidget()));
	return ResultOk;
}

tresult Gtk3ProgressBar::getOptimalSize(PlugViewRect& rect)
{
	GtkRequisition natural{0, 0};
	gtk_widget_get_preferred_size(getWidget(), nullptr, &natural);
	rect = {0, 0, std::max(0, natural.width), std::max(0, natural.height)};
	return ResultOk;
}

// ---------------------------------------------------------------------------------------------

Gtk3ScrollBar::Gtk3ScrollBar(Orientation orientation)
{
	// The page size of 1 fills the whole range 0 to 1, so there is nothing to scroll until
	// setScrollRange() is called.
	GtkAdjustment* adjustment = gtk_adjustment_new(0, 0, 1, 1, 1, 1);
	GtkWidget* bar = gtk_scrollbar_new(orientation == kHorizontal ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL,
	                                   adjustment);
	setWidget(bar);
	gtk_widget_set_can_focus(bar, false);
	// The handler's id is kept so that setScrollRange() can block it during its own changes.
	changeHandler = connectSignal(bar, "change-value", G_CALLBACK(Gtk3ScrollBarSignals::changeValue));
	gtk_widget_set_sensitive(bar, false);
}

Gtk3ScrollBar::~Gtk3ScrollBar()
{
	disconnectSignals();
	listener = nullptr;
}

tresult Gtk3ScrollBar::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IScrollBar::iid || iid == FUnknown::iid)
		return answer(static_cast<IScrollBar*>(this), object);
	if(iid == IControlNoKeyboardFocusTag::iid)
		return answer(static_cast<IControlNoKeyboardFocusTag*>(this), object);
	return Gtk3ControlBase::queryInterface(iid, object);
}

bool Gtk3ScrollBar::isEnabled() const
{
	return gtk_widget_get_sensitive(getWidget());
}

tresult Gtk3ScrollBar::setScrollRange(int32 newMinimum, int32 newMaximum, int32 visible, int32 position)
{
	minimum = newMinimum;
	maximum = newMaximum;
	GtkWidget* bar = getWidget();
	if(newMinimum >= newMaximum)
	{
		// Equal: nothing to scroll, the knob stays; reversed: no range at all.
		gtk_widget_set_sensitive(bar, false);
		return ResultOk;
	}
	// Subtracted in 64 bits: the full int32 range spans 4294967295, which an int32 cannot hold.
	const double span = double(int64(newMaximum) - int64(newMinimum));
	const double page = double(std::max(visible, 0));
	const double value = std::clamp(double(int64(position) - int64(newMinimum)), 0.0, span);
	// What GTK announces of our own change is not the user's.
	g_signal_handler_block(bar, changeHandler);
	// GTK stops the value at upper minus page, so the page is added to the span. For 10 to 110
	// with 20 visible and position 50, the value is 40 and upper is 120; the value can then reach
	// 100, which stands for 110.
	gtk_adjustment_configure(gtk_range_get_adjustment(GTK_RANGE(bar)), value, 0, span + page, 1, std::max(page, 1.0), page);
	g_signal_handler_unblock(bar, changeHandler);
	gtk_widget_set_sensitive(bar, true);
	return ResultOk;
}

tresult Gtk3ScrollBar::setListener(IScrollBarListener* newListener)
{
	listener = newListener;
	return ResultOk;
}

int32 Gtk3ScrollBar::thumbPosition(double value) const
{
	// The inverse of the shift in setScrollRange(): with a minimum of 10, a value of 39.6 rounds
	// to 40 and gives 50. A reversed range has a negative span, which is raised to 0 because
	// std::clamp() needs its bounds in order.
	const double span = double(int64(maximum) - int64(minimum));
	const double clamped = std::isfinite(value) ? std::clamp(value, 0.0, std::max(span, 0.0)) : 0.0;
	return int32(std::clamp<int64>(int64(std::round(clamped)) + minimum, INT32_MIN, INT32_MAX));
}

bool Gtk3ScrollBar::changeValue(int scroll, double value)
{
	// A reference of its own, since the listener may be replaced from inside onScroll().
	IPtr<IScrollBarListener> told = listener;
	// Without a listener the bar moves as GTK moves it.
	if(!told)
		return false;
	ScrollBarGesture gesture;
	// Stays 0 for everything but a thumb drag; the other gestures carry no position.
	int32 position = 0;
	switch(GtkScrollType(scroll))
	{
	case GTK_SCROLL_JUMP:
		gesture = kThumbTrack;
		position = thumbPosition(value);
		break;
	case GTK_SCROLL_STEP_BACKWARD:
	case GTK_SCROLL_STEP_UP:
	case GTK_SCROLL_STEP_LEFT: gesture = kLineUp; break;
	case GTK_SCROLL_STEP_FORWARD:
	case GTK_SCROLL_STEP_DOWN:
	case GTK_SCROLL_STEP_RIGHT: gesture = kLineDown; break;
	case GTK_SCROLL_PAGE_BACKWARD:
	case GTK_SCROLL_PAGE_UP:
	case GTK_SCROLL_PAGE_LEFT: gesture = kPageUp; break;
	case GTK_SCROLL_PAGE_FORWARD:
	case GTK_SCROLL_PAGE_DOWN:
	case GTK_SCROLL_PAGE_RIGHT: gesture = kPageDown; break;
	case GTK_SCROLL_START: gesture = kToStart; break;
	case GTK_SCROLL_END: gesture = kToEnd; break;
	// Other scroll types are swallowed: the listener is not told and the bar does not move.
	default: return true;
	}
	// Keeps the control alive until onScroll() returns, even if the listener lets go of it.
	IPtr<IPlugView> held(static_cast<IPlugView*>(this));
	told->onScroll(this, gesture, position);
	// The toolkit pushes the range it took back; GTK leaves the bar alone.
	return true;
}

} // namespace Quillmark::UI::Platform::Gtk3
