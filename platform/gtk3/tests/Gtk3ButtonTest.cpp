/*
 * Drives the GTK button controls from both sides, by simulated clicks and keys on the widget and
 * by calls on the control, and compares what the listener hears with what GTK holds. A control
 * from make() already has the listener connected; tests that send pointer or key input first put
 * up a window and embed the control in it. Callbacks are kept as lines of text in one log per
 * test, so counts add up over the controls of that test. Other tests attach to bare containers,
 * emit a click without a window, or go through the factory.
 */
#include "platform/gtk3/Gtk3Button.h"
#include "platform/gtk3/Gtk3ChildWindow.h"
#include "platform/gtk3/Gtk3ControlFactory.h"
#include "platform/gtk3/Gtk3View.h"
#include "platform/gtk3/tests/Gtk3ControlTestSupport.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3ButtonTesting {

using std::chrono::milliseconds;

class RecordingButtonListener : public CountedPlatformObject<IButtonListener>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == FUnknown::iid)
			return answer(static_cast<FUnknown*>(this), object);
		return refuse(object);
	}
	void onFocusChanged(IPlugView*, bool focused) override { heard.add(focused ? "focus 1" : "focus 0"); }
	// The number is the raw enum value: a box that has just been switched on is heard as "state
	// 0", one switched off as "state 1".
	void onStateChanged(IButton*, ButtonState state) override { heard.add("state " + std::to_string(int(state))); }

	Gtk3Testing::Heard heard;
};

class Gtk3ButtonTest : public Gtk3Testing::Gtk3ControlTest
{
protected:
	// The control comes back with the listener set but without a parent; owned() takes over the
	// reference that new created.
	template <class Button>
	IPtr<Button> make()
	{
		IPtr<Button> made = owned(new Button);
		made->setListener(listener);
		return made;
	}

	IPtr<RecordingButtonListener> listener = owned(new RecordingButtonListener);
};

} // namespace Gtk3ButtonTesting

using namespace Gtk3ButtonTesting;

TEST_F(Gtk3ButtonTest, ACheckBoxReportsClicksButNotTheStatesTheToolkitSets)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_TRUE(openWindow());
	IPtr<Gtk3CheckBox> box = make<Gtk3CheckBox>();
	const std::u16string title = u"Wrap lines \u00e9";
	box->setTitle(title.data(), uint32(title.size()));
	EXPECT_EQ(box->getTitle(), title);
	ASSERT_NE(embed(box, {{20, 20}, {160, 30}}), nullptr);
	GtkWidget* widget = box->getWidget();

	// The position counts from the widget's own corner: in window coordinates (10, 15) would miss
	// a box placed at (20, 20).
	clickAt(widget, 10, 15);
	EXPECT_EQ(listener->heard.count("state 0"), 1);
	// Starts as the opposite of the expected answer, so the check fails if getState does not write
	// it.
	ButtonState state = kOff;
	EXPECT_EQ(box->getState(state), ResultOk);
	EXPECT_EQ(state, kOn);
	shot("check-box-on");
	clickAt(widget, 10, 15);
	EXPECT_EQ(listener->heard.last(), "state 1");

	// A value set elsewhere changes the box and tells nobody.
	const size_t told = listener->heard.lines.size();
	EXPECT_EQ(box->setState(kOn), ResultOk);
	EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)));
	// A value that is neither kOn nor kOff is accepted without an error; the box was on already
	// and must stay on.
	EXPECT_EQ(box->setState(ButtonState(2)), ResultOk);
	EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)));
	EXPECT_EQ(box->setState(kOff), ResultOk);
	EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)));
	EXPECT_EQ(listener->heard.lines.size(), told);

	// The mixed state answers 4 and leaves the state as it was.
	gtk_toggle_button_set_inconsistent(GTK_TOGGLE_BUTTON(widget), true);
	// The box is off underneath the mixed state, so kOn here would be overwritten if getState
	// wrote the toggle's value despite its error.
	state = kOn;
	EXPECT_EQ(box->getState(state), ResultInternalError);
	EXPECT_EQ(state, kOn);
	// Setting a definite state ends the mixed one, and getState answers again.
	box->setState(kOn);
	EXPECT_EQ(box->getState(state), ResultOk);

	// Hidden buttons are disabled natively: clicks do nothing.
	box->setEnabled(false);
	EXPECT_FALSE(gtk_widget_get_sensitive(widget));
	const size_t before = listener->heard.lines.size();
	clickAt(widget, 10, 15);
	EXPECT_EQ(listener->heard.lines.size(), before);
	// Enabled again first, so that the silence below comes from the missing listener and not from
	// an insensitive widget.
	box->setEnabled(true);

	// Without listener the clicks tell nobody, focus changes included.
	box->setListener(nullptr);
	clickAt(widget, 10, 15);
	EXPECT_EQ(listener->heard.lines.size(), before);
}

TEST_F(Gtk3ButtonTest, PushAndRadioButtonsAndTheFocusAction)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_TRUE(openWindow());
	IPtr<Gtk3TextButton> push = make<Gtk3TextButton>();
	IPtr<Gtk3RadioButton> radio = make<Gtk3RadioButton>();
	ASSERT_NE(embed(push, {{20, 20}, {120, 34}}), nullptr);
	ASSERT_NE(embed(radio, {{20, 80}, {120, 30}}), nullptr);

	clickAt(push->getWidget(), 30, 15);
	clickAt(push->getWidget(), 30, 15);
	// A push button has no off: both clicks report the on state.
	EXPECT_EQ(listener->heard.count("state 0"), 2);
	// Accepted without effect: the button still answers kOn afterwards.
	push->setState(kOff);
	ButtonState state = kOff;
	EXPECT_EQ(push->getState(state), ResultOk);
	EXPECT_EQ(state, kOn);

	// A radio alone in its group stays on when clicked again.
	clickAt(radio->getWidget(), 10, 15);
	clickAt(radio->getWidget(), 10, 15);
	// Two clicks of the push button and two of the radio, all in the same log. The second radio
	// click changes no value and is still reported, so the report follows the click, not the
	// toggle.
	EXPECT_EQ(listener->heard.count("state 0"), 4);
	// Unlike a click, setState can switch off a radio that is alone in its group.
	radio->setState(kOff);
	EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(radio->getWidget())));

	uint32 count = 0;
	// Asked in two steps: a null array yields the number of actions, then an array of that size is
	// filled.
	EXPECT_EQ(push->getFocusActions(nullptr, count), ResultOk);
	EXPECT_EQ(count, 1u);
	uint32 actions[1] = {0};
	EXPECT_EQ(push->getFocusActions(actions, count), ResultOk);
	EXPECT_EQ(actions[0], kFocusActionPress);
	const size_t told = listener->heard.count("state 0");
	// An action the button did not list is refused and must not press it.
	EXPECT_EQ(push->performFocusAction(2), ResultInvalidArgument);
	EXPECT_EQ(size_t(listener->heard.count("state 0")), told);
	// The action is heard by the listener just as a click is.
	EXPECT_EQ(push->performFocusAction(kFocusActionPress), ResultOk);
	EXPECT_EQ(size_t(listener->heard.count("state 0")), told + 1);

	PlugViewRect optimal;
	EXPECT_EQ(push->getOptimalSize(optimal), ResultOk);
	EXPECT_EQ(optimal.left, 0);
	// Only lower bounds, since the natural size of a button depends on the theme and the font.
	EXPECT_GT(optimal.right, 20);
	EXPECT_GT(optimal.bottom, 10);
}

TEST_F(Gtk3ButtonTest, TheDefaultButtonIsClickedByReturnWhenTheViewLeavesTheKey)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_TRUE(openWindow());
	IPtr<Gtk3TextButton> ok = make<Gtk3TextButton>();
	ok->setTitle(u"OK", 2);
	// Starts at 1 so that the 0 expected below must have been written by the call.
	int32 isDefault = 1;
	EXPECT_EQ(ok->isDefault(isDefault), ResultOk);
	EXPECT_EQ(isDefault, 0);
	// Made the default before it is in a window: the window learns it at the attach.
	ok->setDefault(true);
	ASSERT_NE(embed(ok, {{250, 240}, {120, 34}}), nullptr);
	GtkWidget* button = ok->getWidget();
	EXPECT_EQ(gtk_window_get_default_widget(window->getNativeWindow()), button);
	EXPECT_TRUE(gtk_style_context_has_class(gtk_widget_get_style_context(button), "suggested-action"));
	ok->isDefault(isDefault);
	EXPECT_EQ(isDefault, 1);
	shot("default-button");

	// The view has the key and leaves Return alone (the peer does not consume it).
	peer->keyAnswer = ResultFalse;
	// The focus has to be away from the button: a focused GTK button reacts to Return by itself,
	// which would prove nothing about the window's default.
	gtk_widget_grab_focus(window->getView()->getWidget());
	typeKey(GDK_KEY_Return);
	EXPECT_TRUE(Gtk3Testing::pumpUntil([&] { return listener->heard.count("state 0") == 1; }));

	// Withdrawn while attached, the default leaves the window and the style class goes too, before
	// any further event is handled.
	ok->setDefault(false);
	EXPECT_EQ(gtk_window_get_default_widget(window->getNativeWindow()), nullptr);
	EXPECT_FALSE(gtk_style_context_has_class(gtk_widget_get_style_context(button), "suggested-action"));
	typeKey(GDK_KEY_Return);
	EXPECT_EQ(listener->heard.count("state 0"), 1);
}

TEST_F(Gtk3ButtonTest, FocusFollowsPressesTheWindowsActivityAndTheRemoval)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_TRUE(openWindow());
	IPtr<Gtk3CheckBox> box = make<Gtk3CheckBox>();
	Gtk3PlugViewWrapper* wrapper = embed(box, {{20, 20}, {160, 30}});
	ASSERT_NE(wrapper, nullptr);
	clickAt(box->getWidget(), 10, 15);
	// The press takes the focus before the click reports a state, so the focus line comes first in
	// the log.
	EXPECT_EQ(listener->heard.lines.front(), "focus 1");
	EXPECT_TRUE(box->isFocused());

	// Another window comes to the front: the focus leaves; ours again: it comes back.
	GtkWidget* other = Gtk3Testing::showWindow("other", 200, 100, 700, 100);
	// Activation is settled with the window system, so the change arrives through the main loop
	// and has to be waited for.
	EXPECT_TRUE(Gtk3Testing::pumpUntil([&] { return listener->heard.last() == "focus 0"; }));
	gtk_window_present(window->getNativeWindow());
	EXPECT_TRUE(Gtk3Testing::pumpUntil([&] { return listener->heard.last() == "focus 1"; }));
	// Destroyed only after the focus has returned; earlier, its going could be what brought the
	// focus back.
	gtk_widget_destroy(other);

	// Removed with the focus, the control hands it to the window's view.
	EXPECT_EQ(box->detachFromParent(), ResultOk);
	// Checked without pumping: the loss of focus is reported before detachFromParent returns.
	EXPECT_EQ(listener->heard.last(), "focus 0");
	EXPECT_EQ(gtk_window_get_focus(window->getNativeWindow()), window->getView()->getWidget());
	EXPECT_FALSE(box->isAttached());
}

TEST_F(Gtk3ButtonTest, AttachingChecksTheTypeTheParentAndASecondAttach)
{
	SW_GTK3_REQUIRE_DISPLAY();
	IPtr<Gtk3CheckBox> box = make<Gtk3CheckBox>();
	GtkWidget* ours = gtk_event_box_new();
	// Takes over the floating reference, so the container stays valid until the unref at the end,
	// even after gtk_widget_destroy.
	g_object_ref_sink(ours);
	GtkWidget* foreign = gtk_event_box_new();
	g_object_ref_sink(foreign);
	// The two containers are alike except for this registration, so it alone decides which of them
	// is accepted as a parent.
	Gtk3ChildWindow::registerHostContainer(ours);

	EXPECT_EQ(box->supportsPlatformType("NSView"), ResultOk);
	EXPECT_EQ(box->supportsPlatformType("HIView"), ResultFalse);
	EXPECT_EQ(box->attachToParent(ours, "HIView"), ResultInvalidArgument);
	EXPECT_EQ(box->attachToParent(foreign, "NSView"), ResultInvalidArgument);
	// A refused attach must not leave the widget behind in the container.
	EXPECT_EQ(gtk_bin_get_child(GTK_BIN(foreign)), nullptr);
	EXPECT_EQ(box->attachToParent(ours, "NSView"), ResultOk);
	// A second attach answers ResultFalse, not the invalid argument of a bad parent, and the first
	// one stays in force.
	EXPECT_EQ(box->attachToParent(ours, "NSView"), ResultFalse);
	EXPECT_EQ(gtk_bin_get_child(GTK_BIN(ours)), box->getWidget());

	// Edges, not a size: 105 - 5 gives the width 100 and 37 - 7 the height 30. The left and top
	// edges become the widget's margins.
	PlugViewRect rect{5, 7, 105, 37};
	EXPECT_EQ(box->applySize(nullptr), ResultInvalidArgument);
	EXPECT_EQ(box->applySize(&rect), ResultOk);
	PlugViewRect told;
	EXPECT_EQ(box->querySize(&told), ResultOk);
	EXPECT_EQ(told.right, 105);
	EXPECT_EQ(gtk_widget_get_margin_start(box->getWidget()), 5);
	EXPECT_EQ(gtk_widget_get_margin_top(box->getWidget()), 7);
	int width = 0;
	int height = 0;
	gtk_widget_get_size_request(box->getWidget(), &width, &height);
	EXPECT_EQ(width, 100);
	EXPECT_EQ(height, 30);
	EXPECT_EQ(box->detachFromParent(), ResultOk);

	Gtk3ChildWindow::unregisterHostContainer(ours);
	gtk_widget_destroy(ours);
	g_object_unref(ours);
	gtk_widget_destroy(foreign);
	g_object_unref(foreign);
}

TEST_F(Gtk3ButtonTest, NoSignalReachesAControlThatIsGone)
{
	SW_GTK3_REQUIRE_DISPLAY();
	IPtr<Gtk3CheckBox> box = make<Gtk3CheckBox>();
	GtkWidget* widget = box->getWidget();
	// Keeps the widget alive once the control has dropped its own reference.
	g_object_ref(widget);
	// Emits the signal directly, so neither a window nor an event is needed.
	gtk_button_clicked(GTK_BUTTON(widget));
	EXPECT_EQ(listener->heard.count("state 0"), 1);
	// Drops the test's reference to the control. A signal handler still connected after its end
	// would run on freed memory at the next click.
	box = nullptr;
	// The widget outlives the control here; its click reaches no dead control.
	gtk_button_clicked(GTK_BUTTON(widget));
	// The total is compared, not the "state 0" count: the second click switches the box off and
	// would be heard as "state 1".
	EXPECT_EQ(listener->heard.lines.size(), 1u);
	g_object_unref(widget);
}

TEST_F(Gtk3ButtonTest, TheFactoryMakesTheButtonsByKind)
{
	SW_GTK3_REQUIRE_DISPLAY();
	IControlFactory* controls = factory->getControlFactory();
	ASSERT_NE(controls, nullptr);
	IPtr<ICheckBox> box = owned(controls->createCheckBox());
	ASSERT_NE(box, nullptr);
	IButton* button = nullptr;
	ASSERT_EQ(box->queryInterface(IButton::iid, reinterpret_cast<void**>(&button)), ResultOk);
	// Both are cast to concrete classes before comparing, because two interfaces of one object may
	// have different addresses.
	EXPECT_EQ(static_cast<Gtk3Button*>(button), static_cast<Gtk3CheckBox*>(box.get()));
	// queryInterface handed out a reference of its own, which is given back here.
	button->release();
	// Not null on purpose: a refused query has to clear the pointer.
	void* none = reinterpret_cast<void*>(1);
	EXPECT_EQ(box->queryInterface(ITextButton::iid, &none), ResultNoInterface);
	EXPECT_EQ(none, nullptr);

	// The controls live on without the factory that made them.
	IPtr<IControlFactory> own = owned(createGtk3ControlFactory());
	IPtr<ITextButton> push = owned(own->createTextButton());
	IPtr<IRadioButton> radio = owned(own->createRadioButton());
	own = nullptr;
	int32 isDefault = 1;
	EXPECT_EQ(push->isDefault(isDefault), ResultOk);
	EXPECT_EQ(isDefault, 0);
	IPlugView* plug = nullptr;
	ASSERT_EQ(radio->queryInterface(IPlugView::iid, reinterpret_cast<void**>(&plug)), ResultOk);
	EXPECT_EQ(plug->supportsPlatformType("NSView"), ResultOk);
	plug->release();
	EXPECT_EQ(controls->reserved(), ResultNotImplemented);
}

} // namespace Quillmark::UI::Platform::Gtk3
