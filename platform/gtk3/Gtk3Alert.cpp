#include "platform/gtk3/Gtk3Alert.h"

#include "platform/gtk3/Gtk3ChildWindow.h"
#include "platform/gtk3/Gtk3EventHandler.h"
#include "platform/gtk3/Gtk3TextUnits.h"
#include "platform/gtk3/Gtk3Window.h"
#include "ui/platform/IPlugView.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3AlertDetail {

constexpr int kFirstButtonResponse = 1000;

GtkWidget* runningDialog = nullptr;

std::string textOf(const Alert::AlertText& text)
{
	if(!text.isPresent())
		return {};
	return utf8FromUnits(text.text, size_t(std::min<uint64>(text.length, 1u << 20)));
}

// The window the alert stays above: our active window, else the frontmost modal one, else the
// frontmost of ours.
GtkWindow* parentWindow()
{
	const std::vector<Gtk3Window*> windows = Gtk3BaseWindow::windowsFrontToBack();
	for(Gtk3Window* window : windows)
		if(window->getNativeWindow() && gtk_window_is_active(window->getNativeWindow()))
			return window->getNativeWindow();
	if(Gtk3Window* modal = Gtk3Window::frontModalWindow())
		return modal->getNativeWindow();
	for(Gtk3Window* window : windows)
		if(window->getNativeWindow() && gtk_widget_get_visible(GTK_WIDGET(window->getNativeWindow())))
			return window->getNativeWindow();
	return nullptr;
}

// The options of a command the text names ("-installHelper", a word that starts with a hyphen
// and a letter) are kept on one line: Pango may break a line after a hyphen, which leaves an
// option that reads as two words. The break before the option, at the blank, stays.
void keepOptionsWhole(PangoAttrList* attributes, const std::string& text)
{
	for(size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 1))
	{
		const bool startsWord = at == 0 || std::isspace(static_cast<unsigned char>(text[at - 1]));
		if(!startsWord || at + 1 >= text.size() || !std::isalpha(static_cast<unsigned char>(text[at + 1])))
			continue;
		size_t end = text.find_first_of(" \t\n", at);
		if(end == std::string::npos)
			end = text.size();
		PangoAttribute* whole = pango_attr_allow_breaks_new(false);
		whole->start_index = guint(at);
		whole->end_index = guint(end);
		pango_attr_list_insert(attributes, whole);
		at = end;
		if(at >= text.size())
			break;
	}
}

GtkWidget* labelOf(const std::string& text, bool bold)
{
	GtkWidget* label = gtk_label_new(text.c_str());
	gtk_label_set_line_wrap(GTK_LABEL(label), true);
	gtk_label_set_max_width_chars(GTK_LABEL(label), 60);
	gtk_label_set_xalign(GTK_LABEL(label), 0);
	gtk_label_set_selectable(GTK_LABEL(label), false);
	PangoAttrList* attributes = pango_attr_list_new();
	if(bold)
		pango_attr_list_insert(attributes, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
	keepOptionsWhole(attributes, text);
	gtk_label_set_attributes(GTK_LABEL(label), attributes);
	pango_attr_list_unref(attributes);
	return label;
}

// Room for the window manager's title bar and borders around an alert, which the alert cannot
// measure before it is shown: the same in every run, so that an alert comes up alike wherever
// it is shown.
constexpr int kWindowManagerFrame = 40;
// An accessory view gives up room for the alert to fit its screen down to this size.
constexpr int kLeastAccessoryWidth = 120;
constexpr int kLeastAccessoryHeight = 48;

// The work area of the monitor the alert comes up on: its parent's, else the one under the
// pointer, else the primary one. False when there is none.
bool workAreaFor(GtkWindow* parent, GdkRectangle& area)
{
	GdkDisplay* display = gdk_display_get_default();
	if(!display)
		return false;
	GdkMonitor* monitor = nullptr;
	if(GdkWindow* window = parent ? gtk_widget_get_window(GTK_WIDGET(parent)) : nullptr)
		monitor = gdk_display_get_monitor_at_window(display, window);
	if(!monitor)
		if(GdkSeat* seat = gdk_display_get_default_seat(display))
			if(GdkDevice* pointer = gdk_seat_get_pointer(seat))
			{
				int x = 0, y = 0;
				gdk_device_get_position(pointer, nullptr, &x, &y);
				monitor = gdk_display_get_monitor_at_point(display, x, y);
			}
	if(!monitor)
		monitor = gdk_display_get_primary_monitor(display);
	if(!monitor)
		return false;
	gdk_monitor_get_workarea(monitor, &area);
	return area.width > 0 && area.height > 0;
}

// An alert larger than the work area of its monitor would have its buttons off the screen: the
// accessory view gives up the difference (scrolling within what it keeps), as far as it can;
// size follows it.
void fitToWorkArea(GtkWidget* dialog, GtkWindow* parent, IPlugView& accessory, GtkWidget* accessoryBox,
                   PlugViewRect& size)
{
	GdkRectangle area{};
	if(!workAreaFor(parent, area))
		return;
	gtk_widget_show_all(gtk_dialog_get_content_area(GTK_DIALOG(dialog)));
	GtkRequisition natural{};
	gtk_widget_get_preferred_size(dialog, nullptr, &natural);
	const int width = size.right - size.left, height = size.bottom - size.top;
	const int wider = natural.width + kWindowManagerFrame - area.width;
	const int taller = natural.height + kWindowManagerFrame - area.height;
	const int fitWidth = wider > 0 ? std::max(std::min(width, kLeastAccessoryWidth), width - wider) : width;
	const int fitHeight = taller > 0 ? std::max(std::min(height, kLeastAccessoryHeight), height - taller) : height;
	if(fitWidth == width && fitHeight == height)
		return;
	PlugViewRect fitted{size.left, size.top, size.left + fitWidth, size.top + fitHeight};
	if(accessory.applySize(&fitted) != ResultOk)
		return;
	size = fitted;
	gtk_widget_set_size_request(accessoryBox, fitWidth, fitHeight);
}

struct AlertRun
{
	bool answered = false;
	int response = GTK_RESPONSE_NONE;
};

void noteResponse(GtkDialog*, gint response, gpointer data)
{
	auto* run = static_cast<AlertRun*>(data);
	run->answered = true;
	run->response = response;
}

} // namespace Gtk3AlertDetail

using namespace Gtk3AlertDetail;

Gtk3Alert::Gtk3Alert(Gtk3EventHandler* handler) : eventHandler(handler) {}

tresult Gtk3Alert::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == Alert::IDialog::iid || iid == FUnknown::iid)
	{
		*object = static_cast<Alert::IDialog*>(this);
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

GtkWidget* Gtk3Alert::getRunningDialog()
{
	return runningDialog;
}

const char* Gtk3Alert::titleOf(int32 style)
{
	switch(style)
	{
	case Alert::AlertDescription::kWarning: return "Warning";
	case Alert::AlertDescription::kInformation: return "Information";
	default: return "Error";
	}
}

const char* Gtk3Alert::iconNameOf(int32 style)
{
	switch(style)
	{
	case Alert::AlertDescription::kWarning: return "dialog-warning";
	case Alert::AlertDescription::kInformation: return "dialog-information";
	default: return "dialog-error";
	}
}

tresult Gtk3Alert::run(const Alert::AlertDescription& description)
{
	// Outside the contract: without a callback nobody would hear the answer.
	if(!description.callback)
		return ResultInvalidArgument;
	IPtr<Alert::ICallback> callback(description.callback);

	GtkWidget* dialog = gtk_dialog_new();
	g_object_ref_sink(dialog);
	// The title says what kind of message it is (window lists and the window manager show it).
	gtk_window_set_title(GTK_WINDOW(dialog), titleOf(description.style));
	gtk_window_set_resizable(GTK_WINDOW(dialog), false);
	gtk_window_set_modal(GTK_WINDOW(dialog), true);
	if(GtkWindow* parent = parentWindow())
	{
		gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
		gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
	}

	GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
	GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 16);
	gtk_container_set_border_width(GTK_CONTAINER(row), 12);
	gtk_box_pack_start(GTK_BOX(content), row, true, true, 0);
	GtkWidget* icon = gtk_image_new_from_icon_name(iconNameOf(description.style), GTK_ICON_SIZE_DIALOG);
	gtk_widget_set_valign(icon, GTK_ALIGN_START);
	gtk_box_pack_start(GTK_BOX(row), icon, false, false, 0);
	GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
	gtk_box_pack_start(GTK_BOX(row), column, true, true, 0);
	gtk_box_pack_start(GTK_BOX(column), labelOf(textOf(description.message), true), false, false, 0);
	if(description.informativeText.isPresent())
		gtk_box_pack_start(GTK_BOX(column), labelOf(textOf(description.informativeText), false), false, false, 0);

	// The accessory view goes into a box of its own, at the size it asks for as far as the
	// alert fits its screen.
	GtkWidget* accessoryBox = nullptr;
	IPtr<IPlugView> accessory(description.accessoryView);
	bool accessoryAttached = false;
	PlugViewRect accessorySize;
	if(accessory && accessory->querySize(&accessorySize) == ResultOk)
	{
		accessoryBox = gtk_event_box_new();
		g_object_ref_sink(accessoryBox);
		gtk_widget_set_size_request(accessoryBox, std::clamp(accessorySize.right - accessorySize.left, 0, 4000),
		                            std::clamp(accessorySize.bottom - accessorySize.top, 0, 4000));
		gtk_widget_set_halign(accessoryBox, GTK_ALIGN_START);
		Gtk3ChildWindow::registerHostContainer(accessoryBox);
		if(accessory->attachToParent(accessoryBox, kPlatformTypeNSView) == ResultOk)
		{
			accessoryAttached = true;
			gtk_box_pack_start(GTK_BOX(column), accessoryBox, false, false, 0);
		}
	}

	GtkWidget* suppression = nullptr;
	if(description.showSuppressionBox)
	{
		suppression = gtk_check_button_new_with_label("Do not show this message again");
		gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(suppression), description.suppressionChecked);
		gtk_box_pack_start(GTK_BOX(column), suppression, false, false, 0);
	}

	// The buttons given, in order; a title left out moves the following ones up.
	int32 buttonCount = 0;
	for(const Alert::AlertText& title : description.buttons)
		if(title.isPresent())
		{
			gtk_dialog_add_button(GTK_DIALOG(dialog), textOf(title).c_str(), kFirstButtonResponse + buttonCount);
			buttonCount++;
		}
	if(buttonCount == 0)
	{
		gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", kFirstButtonResponse);
		buttonCount = 1;
	}
	gtk_dialog_set_default_response(GTK_DIALOG(dialog), kFirstButtonResponse);
	if(accessoryAttached)
		fitToWorkArea(dialog, gtk_window_get_transient_for(GTK_WINDOW(dialog)), *accessory, accessoryBox, accessorySize);
	// Escape answers the Esc button when the alert has that many buttons.
	int32 escapeIndex = -1;
	if(description.escapeButton != 0)
	{
		const int32 index = description.escapeButton == 3 ? 2 : description.escapeButton == 2 ? 1 : 0;
		if(index < buttonCount)
			escapeIndex = index;
	}

	AlertRun run;
	const gulong responseHandler = g_signal_connect(dialog, "response", G_CALLBACK(noteResponse), &run);
	if(eventHandler)
		eventHandler->modalStateChanged(nullptr, true);
	GtkWidget* previousDialog = runningDialog;
	runningDialog = dialog;
	gtk_widget_show_all(dialog);
	if(GtkWidget* first = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), kFirstButtonResponse))
		gtk_widget_grab_focus(first);
	Gtk3Application::runModalForWindow(eventHandler, dialog, [this, &run] {
		if(eventHandler)
			eventHandler->runNestedLoop([&run] { return run.answered; });
		else if(nestedLoop)
		{
			// Its own copy: an alert shown from inside the loop sets the loop of its own.
			const NestedLoop loop = nestedLoop;
			loop([&run] { return run.answered; });
		}
		else
			while(!run.answered)
				g_main_context_iteration(nullptr, true);
		return 0;
	});
	runningDialog = previousDialog;
	// Escape closes the alert by destroying it, which takes the handler with it.
	if(g_signal_handler_is_connected(dialog, responseHandler))
		g_signal_handler_disconnect(dialog, responseHandler);

	if(accessoryAttached)
		accessory->detachFromParent();
	const bool suppressed = suppression && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(suppression));
	int32 button = 0;
	if(run.response >= kFirstButtonResponse && run.response < kFirstButtonResponse + buttonCount)
		button = run.response - kFirstButtonResponse + 1;
	else if(escapeIndex >= 0 && (run.response == GTK_RESPONSE_DELETE_EVENT || run.response == GTK_RESPONSE_CANCEL))
		button = escapeIndex + 1;

	gtk_widget_destroy(dialog);
	g_object_unref(dialog);
	if(accessoryBox)
	{
		Gtk3ChildWindow::unregisterHostContainer(accessoryBox);
		gtk_widget_destroy(accessoryBox);
		g_object_unref(accessoryBox);
	}
	callback->onResult(button, suppressed);
	if(eventHandler)
		eventHandler->modalStateChanged(nullptr, false);
	return ResultOk;
}

} // namespace Quillmark::UI::Platform::Gtk3
