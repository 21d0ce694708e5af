/*
 * Wraps GTK's push, check and radio buttons behind the toolkit's button interfaces. A click
 * arrives as a GTK signal, the state is read back from the widget and the listener is told; a
 * state set by the program changes the widget with that handler blocked. The base class does the
 * shared work, while each kind answers for its own interface and overrides only what differs.
 */
#include "platform/gtk3/Gtk3Button.h"

#include "platform/gtk3/Gtk3TextUnits.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>

namespace Quillmark::UI::Platform::Gtk3 {

struct Gtk3ButtonSignals
{
	static void clicked(GtkButton*, gpointer self) { static_cast<Gtk3Button*>(self)->clicked(); }
	static void moved(GtkWidget*, GtkWidget*, gpointer self) { static_cast<Gtk3TextButton*>(self)->applyDefault(); }
};

Gtk3Button::Gtk3Button(GtkWidget* button)
{
	setWidget(button);
	clickHandler = connectSignal(button, "clicked", G_CALLBACK(Gtk3ButtonSignals::clicked));
}

Gtk3Button::~Gtk3Button()
{
	// The handlers go before the listener: a click during teardown tells nobody.
	disconnectSignals();
	listener = nullptr;
}

tresult Gtk3Button::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	// The kind comes first: it also answers FUnknown, so the object's identity is its own button
	// interface rather than one of the base class.
	if(FUnknown* face = kindInterface(iid))
	{
		face->addRef();
		*object = face;
		return ResultOk;
	}
	if(iid == IButton::iid)
		return answer(static_cast<IButton*>(this), object);
	if(iid == IOptimalControlSize::iid)
		return answer(static_cast<IOptimalControlSize*>(this), object);
	if(iid == IFocusSupport::iid)
		return answer(static_cast<IFocusSupport*>(this), object);
	return Gtk3ControlBase::queryInterface(iid, object);
}

tresult Gtk3Button::setTitle(const char16* text, uint32 length)
{
	const std::string title = utf8FromUnits(text, length);
	gtk_button_set_label(GTK_BUTTON(getWidget()), title.c_str());
	return ResultOk;
}

std::u16string Gtk3Button::getTitle() const
{
	const char* label = gtk_button_get_label(GTK_BUTTON(getWidget()));
	return label ? unitsFromUtf8(label, std::strlen(label)) : std::u16string();
}

tresult Gtk3Button::setEnabled(bool enabled)
{
	gtk_widget_set_sensitive(getWidget(), enabled);
	return ResultOk;
}

tresult Gtk3Button::setState(ButtonState state)
{
	// Other states are accepted without effect, as is any state on a button that can't toggle.
	if(state != kOn && state != kOff)
		return ResultOk;
	GtkWidget* button = getWidget();
	if(!GTK_IS_TOGGLE_BUTTON(button))
		return ResultOk;
	// GTK reports a state set here as a click: the toolkit set it and hears nothing back.
	quietly([&] {
		// getState fails while the inconsistent mark is set, so it is cleared along with setting
		// the new state.
		gtk_toggle_button_set_inconsistent(GTK_TOGGLE_BUTTON(button), false);
		gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), state == kOn);
	});
	return ResultOk;
}

template <class Change>
void Gtk3Button::quietly(Change change)
{
	GtkWidget* button = getWidget();
	g_signal_handler_block(button, clickHandler);
	change();
	g_signal_handler_unblock(button, clickHandler);
}

tresult Gtk3Button::getState(ButtonState& state)
{
	GtkWidget* button = getWidget();
	if(!GTK_IS_TOGGLE_BUTTON(button))
	{
		state = kOn;
		return ResultOk;
	}
	// Neither on nor off: the output is left alone, and clicked, which asks here, then tells the
	// listener nothing.
	if(gtk_toggle_button_get_inconsistent(GTK_TOGGLE_BUTTON(button)))
		return ResultInternalError;
	state = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(button)) ? kOn : kOff;
	return ResultOk;
}

tresult Gtk3Button::setListener(IButtonListener* newListener)
{
	listener = newListener;
	setControlListener(newListener);
	return ResultOk;
}

void Gtk3Button::clicked()
{
	if(!listener)
		return;
	// The listener may release the button.
	IPtr<IPlugView> held(static_cast<IPlugView*>(this));
	// Held as well, because the listener may replace itself through setListener during the call.
	IPtr<IButtonListener> told(listener);
	ButtonState state = kOn;
	// GTK has flipped a toggle button before this handler runs, so the new state is read; a push
	// button reports kOn for each click.
	if(getState(state) == ResultOk)
		told->onStateChanged(this, state);
}

tresult Gtk3Button::getOptimalSize(PlugViewRect& rect)
{
	GtkRequisition natural{0, 0};
	gtk_widget_get_preferred_size(getWidget(), nullptr, &natural);
	rect = {0, 0, std::max(0, natural.width), std::max(0, natural.height)};
	return ResultOk;
}

tresult Gtk3Button::getFocusActions(uint32* actions, uint32& count)
{
	// On entry count is the room in the array; a null array or a count of 0 just asks how many
	// actions there are.
	if(actions && count != 0)
		actions[0] = kFocusActionPress;
	count = 1;
	return ResultOk;
}

tresult Gtk3Button::performFocusAction(uint32 action)
{
	if(action != kFocusActionPress)
		return ResultInvalidArgument;
	// Emits the same signal as a user's click, so a toggle button flips and the listener hears of
	// it.
	gtk_button_clicked(GTK_BUTTON(getWidget()));
	return ResultOk;
}

// ---------------------------------------------------------------------------------------------

Gtk3TextButton::Gtk3TextButton() : Gtk3Button(gtk_button_new_with_label("Button"))
{
	// The default widget belongs to the top-level window, so setDefault on a button not yet in one
	// can't take full effect; it is applied again when the button's place in the hierarchy
	// changes.
	connectSignal(getWidget(), "hierarchy-changed", G_CALLBACK(Gtk3ButtonSignals::moved));
}

FUnknown* Gtk3TextButton::kindInterface(const FUID& iid)
{
	return iid == ITextButton::iid || iid == FUnknown::iid ? static_cast<ITextButton*>(this) : nullptr;
}

tresult Gtk3TextButton::getState(ButtonState& state)
{
	state = kOn;
	return ResultOk;
}

tresult Gtk3TextButton::setDefault(bool isDefault)
{
	// Only the flag 1 makes the default; anything else takes it away.
	defaultButton = isDefault;
	applyDefault();
	return ResultOk;
}

tresult Gtk3TextButton::isDefault(int32& isDefault)
{
	isDefault = defaultButton ? 1 : 0;
	return ResultOk;
}

void Gtk3TextButton::applyDefault()
{
	GtkWidget* button = getWidget();
	GtkStyleContext* style = gtk_widget_get_style_context(button);
	GtkWidget* top = topLevel();
	if(defaultButton)
	{
		gtk_style_context_add_class(style, "suggested-action");
		// GTK requires this before the window takes the button as its default.
		gtk_widget_set_can_default(button, true);
		if(top)
			gtk_window_set_default(GTK_WINDOW(top), button);
		return;
	}
	gtk_style_context_remove_class(style, "suggested-action");
	// The window's default is cleared only when it is this button, so another button's claim
	// stays.
	if(top && gtk_window_get_default_widget(GTK_WINDOW(top)) == button)
		gtk_window_set_default(GTK_WINDOW(top), nullptr);
	gtk_widget_set_can_default(button, false);
}

// ---------------------------------------------------------------------------------------------

Gtk3CheckBox::Gtk3CheckBox() : Gtk3Button(gtk_check_button_new_with_label("Checkbox")) {}

FUnknown* Gtk3CheckBox::kindInterface(const FUID& iid)
{
	return iid == ICheckBox::iid || iid == FUnknown::iid ? static_cast<ICheckBox*>(this) : nullptr;
}

// ---------------------------------------------------------------------------------------------

Gtk3RadioButton::Gtk3RadioButton() : Gtk3Button(gtk_radio_button_new_with_label(nullptr, "Radio"))
{
	// GTK doesn't let the active button of a radio group be turned off by itself. The partner is
	// in the group but in no container, and turning it on turns the visible button off.
	offPartner = gtk_radio_button_new_from_widget(GTK_RADIO_BUTTON(getWidget()));
	// No container adopts the partner, so its floating reference is taken here and given back in
	// the destructor.
	g_object_ref_sink(offPartner);
}

Gtk3RadioButton::~Gtk3RadioButton()
{
	// Done before the partner goes, so that a change in the group can't reach an object already
	// being destroyed.
	disconnectSignals();
	gtk_widget_destroy(offPartner);
	g_object_unref(offPartner);
}

tresult Gtk3RadioButton::setState(ButtonState state)
{
	if(state != kOff)
		return Gtk3Button::setState(state);
	// Turning the partner on makes GTK click the visible button off, hence the blocked handler.
	quietly([&] { gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(offPartner), true); });
	return ResultOk;
}

FUnknown* Gtk3RadioButton::kindInterface(const FUID& iid)
{
	return iid == IRadioButton::iid || iid == FUnknown::iid ? static_cast<IRadioButton*>(this) : nullptr;
}

} // namespace Quillmark::UI::Platform::Gtk3
