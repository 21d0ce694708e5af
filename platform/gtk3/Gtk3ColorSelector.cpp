/*
 * Runs one colour-picking session at a time around a GTK chooser dialog, and maps system-colour
 * numbers to scheme colours. Opening stores the callback and builds a dialog; a change of its rgba
 * property goes through picked to that callback as packed ARGB. A session ends through close,
 * called from outside, by the dialog's response or by the next open. The dialog and callback
 * members hold the session's state, and the signal handlers compare their sender with the dialog
 * before acting.
 */
#include "platform/gtk3/Gtk3ColorSelector.h"

#include "platform/gtk3/Gtk3Factory.h"
#include "platform/gtk3/Gtk3Scheme.h"
#include "platform/gtk3/Gtk3Window.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3ColorSelectorDetail {

// Turns a 0 to 1 channel into a byte: 0.5 becomes 127.5, so 128 when rounding and 127 when
// truncating. NaN and infinities give 0, and the clamp keeps the result within 0 to 255, so packed
// channels cannot spill into each other.
uint32 channel(double value, bool round)
{
	if(!std::isfinite(value))
		return 0;
	value = std::clamp(value, 0.0, 1.0) * 255;
	return uint32(round ? std::lround(value) : std::trunc(value));
}

// The style colours by number; empty entries take the text colour.
const char8* const kSystemColorNames[] = {
    nullptr,
    "alternateSelectedControlColor",
    "alternateSelectedControlTextColor",
    "selectedControlColor", // the control tint
    "controlBackgroundColor",
    "controlColor",
    "controlAccentColor",
    "controlHighlightColor",
    "controlLightHighlightColor",
    "controlShadowColor",
    "controlDarkShadowColor",
    "controlTextColor",
    "controlColor",
    "disabledControlTextColor",
    "separatorColor",
    "gridColor",
    "headerColor",
    "headerTextColor",
    "highlightColor",
    "keyboardFocusIndicatorColor",
    "knobColor",
    "scrollBarColor",
    "secondarySelectedControlColor",
    "selectedControlColor",
    "selectedControlTextColor",
    "selectedMenuItemColor",
    "selectedMenuItemTextColor",
    "selectedTextBackgroundColor",
    "selectedTextColor",
    "selectedKnobColor",
    "shadowColor",
    "textBackgroundColor",
    "textColor",
    "windowBackgroundColor",
    "windowFrameColor",
    "windowFrameTextColor",
    "controlBackgroundColor",
    "controlTextColor",
    "selectedRodaridBackgroundColor",
    "alternateSelectedControlTextColor",
    "separatorColor",
    "separatorColor",
    "separatorColor",
    // The two theme brushes are the selection colours.
    "selectedTextBackgroundColor",
    "selectedControlColor",
    "linkColor",
};

void picked(GObject* chooser, GParamSpec*, gpointer self)
{
	auto* selector = static_cast<Gtk3ColorSelector*>(self);
	// close empties the selector's dialog member before destroying the widget, so a notification
	// from a dialog on its way out fails this test and reports no pick.
	if(selector->getDialog() != GTK_WIDGET(chooser))
		return;
	GdkRGBA rgba{};
	gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(chooser), &rgba);
	if(IColorSelectorCallback* callback = selector->currentCallback())
		callback->colorPicked(Gtk3ColorSelector::pickedColor(rgba.red, rgba.green, rgba.blue, rgba.alpha));
}

} // namespace Gtk3ColorSelectorDetail

using namespace Gtk3ColorSelectorDetail;

Gtk3ColorSelector::~Gtk3ColorSelector()
{
	if(dialog)
	{
		GtkWidget* doomed = dialog;
		// Emptied first, so that handlers run by the destruction no longer match this dialog.
		dialog = nullptr;
		gtk_widget_destroy(doomed);
	}
	callback = nullptr;
}

tresult Gtk3ColorSelector::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IColorSelector::iid || iid == FUnknown::iid)
	{
		*object = static_cast<IColorSelector*>(this);
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

uint32 Gtk3ColorSelector::pickedColor(double red, double green, double blue, double alpha)
{
	return channel(alpha, false) << 24 | channel(red, false) << 16 | channel(green, false) << 8 | channel(blue, false);
}

tresult Gtk3ColorSelector::open(IColorSelectorCallback* newCallback, uint32 initialArgb)
{
	if(!newCallback)
		return ResultInvalidArgument;
	// The earlier session gets its sessionEnded before the new callback is stored, even when both
	// callbacks are the same object.
	if(callback)
		close(callback);
	callback = newCallback;
	Gtk3Factory* factory = Gtk3Factory::get();
	Gtk3Window* modal = factory && factory->getGtk3EventHandler().isInModalMode() ? Gtk3Window::frontModalWindow() : nullptr;
	dialog = gtk_color_chooser_dialog_new(nullptr, modal ? modal->getNativeWindow() : nullptr);
	gtk_window_set_modal(GTK_WINDOW(dialog), FALSE);
	gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(dialog), TRUE);
	const GdkRGBA start{((initialArgb >> 16) & 0xFF) / 255.0, ((initialArgb >> 8) & 0xFF) / 255.0,
	                    (initialArgb & 0xFF) / 255.0, ((initialArgb >> 24) & 0xFF) / 255.0};
	// Set before the handlers are connected, so the starting colour is not reported as a pick.
	// 0x80FF0000 starts as red 1.0, green and blue 0, alpha 128/255.
	gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &start);
	g_signal_connect(dialog, "notify::rgba", G_CALLBACK(picked), this);
	// Closing the dialog, by either of its buttons or its frame, ends the session.
	g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* closed, gint, gpointer self) {
		                 auto* selector = static_cast<Gtk3ColorSelector*>(self);
		                 if(selector->getDialog() == GTK_WIDGET(closed) && selector->currentCallback())
			                 selector->close(selector->currentCallback());
	                 }),
	                 this);
	gtk_window_present(GTK_WINDOW(dialog));
	return ResultOk;
}

tresult Gtk3ColorSelector::close(IColorSelectorCallback* ending)
{
	if(!ending)
		return ResultInvalidArgument;
	if(ending != callback.get())
		return ResultOk;
	// The callback lives through its last call.
	IPtr<IColorSelectorCallback> held = callback;
	// Both members are emptied before sessionEnded is called, so the callback may open a new
	// session from inside that call and nothing here clears it afterwards.
	callback = nullptr;
	if(GtkWidget* doomed = dialog)
	{
		dialog = nullptr;
		gtk_widget_destroy(doomed);
	}
	held->sessionEnded();
	return ResultOk;
}

uint32 systemColor(Gtk3Scheme& scheme, int32 number)
{
	const int32 count = int32(sizeof(kSystemColorNames) / sizeof(kSystemColorNames[0]));
	// Zero, negative numbers and numbers past the table give no name and fall to the text colour,
	// as does a name the scheme cannot resolve.
	const char8* name = number > 0 && number < count ? kSystemColorNames[number] : nullptr;
	uint32 argb = 0;
	if(name && scheme.styleColor(name, argb))
		return argb;
	if(scheme.styleColor("textColor", argb))
		return argb;
	return 0xFFFF0000;
}

} // namespace Quillmark::UI::Platform::Gtk3
