/*
 * Exercises the modal alert on a real display. An alert blocks its caller in a nested main loop,
 * so a GLib timeout set beforehand finds the running dialog and hands it to the test's own
 * function, which clicks or types while the alert is still waiting. The answer travels back
 * through a recording callback, or as the return value of the alert service, and is checked once
 * the dialog has gone. Further fixtures put a different application object under the platform, to
 * see the modal run recorded and to let a stopping program end its alert.
 */
#include "platform/gtk3/Gtk3Alert.h"

#include "gui/app/UAppServices.h"
#include "platform/gtk3/Gtk3Button.h"
#include "platform/gtk3/tests/Gtk3ControlTestSupport.h"
#include "ui/platform/IEventHandler.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <functional>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3AlertTesting {

using std::chrono::milliseconds;

// Keeps what the alert reports, so that a test can check it after the blocking run has returned.
class RecordingCallback : public CountedPlatformObject<Alert::ICallback>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == Alert::ICallback::iid || iid == FUnknown::iid)
			return answer(static_cast<Alert::ICallback*>(this), object);
		return refuse(object);
	}
	void onResult(int32 button, bool suppressed) override
	{
		results.push_back(button);
		this->suppressed = suppressed;
		// Read at the moment of the call: 1 shows that the modal phase is still open, 0 that it
		// had already ended.
		modalDepthWhenTold = Gtk3Factory::get()->getGtk3EventHandler().getModalDepth();
	}

	// Grows over all runs of one test, so the newest answer is at the back and the size tells how
	// often the callback was called.
	std::vector<int32> results;
	bool suppressed = false;
	int32 modalDepthWhenTold = -1;
};

// Meant to live on the stack: the reference counts are constants and nothing deletes it. It must
// therefore be taken off the event handler before its scope ends.
class RecordingModalListener : public IModalModeListener
{
public:
	tresult queryInterface(const FUID&, void** object) override
	{
		*object = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	void modalModeChanged(IWindow* window, bool entering) override { heard.add(entering ? "enter" : "leave"); }

	Gtk3Testing::Heard heard;
};

// A plug view whose attach a test may refuse, counting its detaches.
class AccessoryView : public CountedPlatformObject<IPlugView>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == IPlugView::iid || iid == FUnknown::iid)
			return answer(static_cast<IPlugView*>(this), object);
		return refuse(object);
	}
	tresult supportsPlatformType(const char8*) override { return ResultOk; }
	tresult attachToParent(void* parent, const char8* type) override
	{
		// Counted before the refusal, so a refused attach reads as one attach and no detach.
		attaches++;
		if(refusing)
			return ResultFalse;
		area = gtk_drawing_area_new();
		gtk_widget_set_size_request(area, width, height);
		// The plus sign turns the captureless lambda into a plain function pointer, which
		// G_CALLBACK can cast. Returning true stops further draw handlers.
		g_signal_connect(area, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer) -> gboolean {
			                 // Full red and blue without green, the 0xFF00FF that the test looks
			                 // for on the screen.
			                 cairo_set_source_rgb(cr, 1, 0, 1);
			                 cairo_paint(cr);
			                 return true;
		                 }),
		                 nullptr);
		gtk_container_add(GTK_CONTAINER(parent), area);
		gtk_widget_show(area);
		return ResultOk;
	}
	tresult detachFromParent() override
	{
		detaches++;
		// Destroying the widget also takes it out of its parent. The pointer is cleared
		// afterwards, so a second detach or a later resize does not touch a dead widget.
		if(area)
			gtk_widget_destroy(area);
		area = nullptr;
		return ResultOk;
	}
	tresult handleWheel(float) override { return ResultOk; }
	tresult handleKeyDown(char16, int16, int16) override { return ResultOk; }
	tresult handleKeyUp(char16, int16, int16) override { return ResultOk; }
	tresult querySize(PlugViewRect* size) override
	{
		*size = {0, 0, width, height};
		return ResultOk;
	}
	// The size is stored even while nothing is attached, so a test can read from width and height
	// what room the alert finally granted.
	tresult applySize(PlugViewRect* size) override
	{
		width = size->right - size->left;
		height = size->bottom - size->top;
		if(area)
			gtk_widget_set_size_request(area, width, height);
		return ResultOk;
	}
	tresult focusChanged(bool) override { return ResultOk; }
	tresult assignFrame(IPlugFrame*) override { return ResultOk; }
	tresult allowsResize() override { return ResultOk; }
	tresult constrainSize(PlugViewRect*) override { return ResultOk; }

	bool refusing = false;
	int32 width = 120;
	int32 height = 40;
	int32 attaches = 0;
	int32 detaches = 0;
	// Borrowed: the container took over the floating reference when the area was added. It is set
	// between a successful attach and the detach.
	GtkWidget* area = nullptr;
};

// A null text gets length 0 without being measured, since char_traits must not be given null. The
// button cases use this for a title that is left out.
Alert::AlertText textOf(const char16* text)
{
	return {text, text ? std::char_traits<char16>::length(text) : 0};
}

// Runs an alert and answers it from within. One callback serves all runs of a test, while the
// waiting action and its flag are set anew for each run.
class Gtk3AlertTest : public Gtk3Testing::Gtk3ControlTest
{
protected:
	// Runs the alert; once its dialog is on screen, `act` answers it as the user would.
	void run(Alert::AlertDescription description, std::function<void(GtkWidget* dialog)> act)
	{
		// The description is a copy, so filling in the fixture's callback leaves the caller's one
		// unchanged. A callback the test has set itself is kept.
		description.callback = description.callback ? description.callback : callback.get();
		acted = false;
		pending = std::move(act);
		// Has to be in place before the alert runs, because that call does not return until the
		// dialog is answered.
		const guint poll = g_timeout_add(30, &Gtk3AlertTest::poll, this);
		EXPECT_EQ(factory->getAlert().run(description), ResultOk);
		// The poll never removes itself, so its source still exists here and the id is valid. Left
		// in place, it would go on using the fixture after the test.
		g_source_remove(poll);
		EXPECT_TRUE(acted);
		EXPECT_EQ(Gtk3Alert::getRunningDialog(), nullptr);
	}
	static gboolean poll(gpointer self)
	{
		auto* test = static_cast<Gtk3AlertTest*>(self);
		GtkWidget* dialog = Gtk3Alert::getRunningDialog();
		// Waits for the active window as well as a mapped one, because typed keys go to the window
		// that has the focus.
		if(test->acted || !dialog || !gtk_widget_get_mapped(dialog) || !gtk_window_is_active(GTK_WINDOW(dialog)))
			return G_SOURCE_CONTINUE;
		// Set so that a later tick which still finds the dialog does not answer it a second time.
		test->acted = true;
		// Gives the dialog a moment to settle before positions in it are clicked.
		Gtk3Testing::pumpFor(milliseconds(100));
		test->pending(dialog);
		return G_SOURCE_CONTINUE;
	}
	// The same through the application's alert service on this platform; its answer.
	int32 runThroughService(const ::Quillmark::Alert::Configuration& configuration, std::function<void(GtkWidget* dialog)> act)
	{
		// No callback is involved here: the service returns the button's number directly, while
		// the same poll answers the dialog.
		acted = false;
		pending = std::move(act);
		const guint poll = g_timeout_add(30, &Gtk3AlertTest::poll, this);
		Alert::AlertBinding service;
		const int32 answer = service.run(configuration).answer;
		g_source_remove(poll);
		EXPECT_TRUE(acted);
		EXPECT_EQ(Gtk3Alert::getRunningDialog(), nullptr);
		return answer;
	}
	static void collectLabels(GtkWidget* widget, std::vector<std::string>& texts)
	{
		// Goes depth first and takes any label it meets, so button titles can be among the texts
		// too.
		if(GTK_IS_LABEL(widget))
			texts.push_back(gtk_label_get_text(GTK_LABEL(widget)));
		else if(GTK_IS_CONTAINER(widget))
		{
			GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
			for(GList* child = children; child; child = child->next)
				collectLabels(GTK_WIDGET(child->data), texts);
			// Frees the list cells alone; the widgets still belong to their container.
			g_list_free(children);
		}
	}
	// The button of the response, clicked through the X server.
	void clickButton(GtkWidget* dialog, int32 index)
	{
		// Responses count from 1000 by index, while the alert's answer counts from 1: index 1 is
		// response 1001 and is reported as 2.
		GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), 1000 + index);
		ASSERT_NE(button, nullptr);
		clickAt(button, 10, 10);
	}
	static int32 buttonCount(GtkWidget* dialog)
	{
		// Tries 1000, 1001 and so on up to the first response without a widget, so the count
		// relies on the responses having no gaps.
		int32 count = 0;
		while(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), 1000 + count))
			count++;
		return count;
	}

	IPtr<RecordingCallback> callback = owned(new RecordingCallback);
	std::function<void(GtkWidget*)> pending;
	bool acted = false;
};

} // namespace Gtk3AlertTesting

using namespace Gtk3AlertTesting;

// Each case runs one alert and compares the number of buttons on screen and the reported answer.
// With "Save", "Don't Save" and "Cancel", clicking index 1 must report 2.
TEST_F(Gtk3AlertTest, ButtonsInTheOrderGivenClickedOrEscaped)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_TRUE(openWindow());
	struct Case
	{
		const char16* titles[3];
		// Counted from 1, with 0 for no such button. Naming button 2 of two makes Escape answer 2.
		int32 escapeButton;
		bool escape; // Escape pressed, else the button clicked
		// Counted from 0, unlike the result, and ignored when Escape is pressed.
		int32 click;
		int32 shown;
		int32 result;
	};
	const Case cases[] = {
	    // No titles: one "OK".
	    {{nullptr, nullptr, nullptr}, 0, false, 0, 1, 1},
	    {{u"Save", u"Don't Save", u"Cancel"}, 0, false, 1, 3, 2},
	    // Titles 1 and 3: two buttons, the second answers 2.
	    {{u"Yes", nullptr, u"No"}, 0, false, 1, 2, 2},
	    {{u"Yes", u"No", nullptr}, 2, true, 0, 2, 2},
	    // Esc button 3 of two buttons: none, Escape ends with 0.
	    {{u"Yes", u"No", nullptr}, 3, true, 0, 2, 0},
	    {{u"OK", nullptr, nullptr}, 0, true, 0, 1, 0},
	    {{u"A", u"B", u"C"}, 1, true, 0, 3, 1},
	};
	for(const Case& test : cases)
	{
		Alert::AlertDescription description;
		description.style = Alert::AlertDescription::kWarning;
		description.message = textOf(u"The document has changes");
		for(int i = 0; i < 3; i++)
			description.buttons[i] = textOf(test.titles[i]);
		description.escapeButton = test.escapeButton;
		// Filled in while the dialog exists, because its buttons can no longer be counted after
		// the run.
		int32 shown = -1;
		run(description, [&](GtkWidget* dialog) {
			shown = buttonCount(dialog);
			if(test.escape)
				typeKey(GDK_KEY_Escape);
			else
				clickButton(dialog, test.click);
		});
		EXPECT_EQ(shown, test.shown) << test.escapeButton << " " << test.click;
		// Stops the test here if nothing was reported, since back() on an empty vector is
		// undefined.
		ASSERT_FALSE(callback->results.empty());
		EXPECT_EQ(callback->results.back(), test.result) << test.escapeButton << " " << test.click;
	}
	// One answer for each run: a callback that was told twice would make the total too large.
	EXPECT_EQ(callback->results.size(), std::size(cases));
}

// The application's alert service counts as the skin-drawn box and the headless platform do:
// 1, 2, 3 for the first, second, third button, 0 for Escape. Texts are shown as given.
TEST_F(Gtk3AlertTest, TheAlertServiceAnswersTheButtonsNumberFromOne)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_TRUE(openWindow());
	struct Case
	{
		int32 buttons;
		int32 pressed; // 0: Escape
	};
	// Covers each button of a one, two and three button alert, and then Escape with two buttons,
	// which must answer 0.
	const Case cases[] = {{1, 1}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {3, 3}, {2, 0}};
	for(const Case& test : cases)
	{
		::Quillmark::Alert::Configuration configuration;
		configuration.kind = 1;
		// The percent signs are there to show that the text is not used as a format: "%s" and "%n"
		// would be taken as conversions instead of being displayed.
		configuration.message = u"Install the libraries? %s %n";
		configuration.firstButton = u"%s %n";
		if(test.buttons > 1)
			configuration.secondButton = u"Skip";
		if(test.buttons > 2)
			configuration.thirdButton = u"Cancel";
		std::vector<std::string> labels;
		std::string firstTitle;
		const int32 answer = runThroughService(configuration, [&](GtkWidget* dialog) {
			collectLabels(dialog, labels);
			if(GtkWidget* first = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), 1000))
				firstTitle = gtk_button_get_label(GTK_BUTTON(first));
			if(test.pressed == 0)
				typeKey(GDK_KEY_Escape);
			else
				clickButton(dialog, test.pressed - 1);
		});
		EXPECT_EQ(answer, test.pressed) << test.buttons << " buttons";
		EXPECT_NE(std::find(labels.begin(), labels.end(), "Install the libraries? %s %n"), labels.end());
		EXPECT_EQ(firstTitle, "%s %n");
	}
}

// A command's option that the text names stays whole at the end of a wrapped line: Pango would
// break the line after its hyphen. Paths of every length up to past the label's width put the
// option at every place of its line.
TEST_F(Gtk3AlertTest, ACommandsOptionIsNotBrokenAfterItsHyphen)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_TRUE(openWindow());
	std::u16string text;
	// Lengths 30, 32 and so on up to 70 make 21 source lines, each moving the option two
	// characters further along.
	for(int length = 30; length <= 70; length += 2)
		text += u"As root: /opt/" + std::u16string(size_t(length), u'x') + u"/Shelfwright -installHelper\n";
	Alert::AlertDescription description;
	description.message = textOf(u"The privileged helper refuses this program!");
	description.informativeText = textOf(text.c_str());
	std::vector<std::string> broken;
	int32 lines = 0;
	run(description, [&](GtkWidget* dialog) {
		// Held in a std::function so that it can call itself. GTK's child walk takes a plain C
		// callback, so the function's address travels through the data pointer and is called from
		// there.
		std::function<void(GtkWidget*)> look = [&](GtkWidget* widget) {
			if(GTK_IS_LABEL(widget))
			{
				PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(widget));
				// Taken from the layout and not from the test's string, because the lines' start
				// indices are byte offsets into this text.
				const std::string shown = pango_layout_get_text(layout);
				for(GSList* line = pango_layout_get_lines_readonly(layout); line; line = line->next)
				{
					const auto* one = static_cast<PangoLayoutLine*>(line->data);
					lines++;
					// A displayed line that starts with these 13 characters has left the hyphen at
					// the end of the line before.
					if(shown.compare(size_t(one->start_index), 13, "installHelper") == 0)
						broken.push_back(shown.substr(size_t(std::max(0, one->start_index - 40)), 60));
				}
			}
			else if(GTK_IS_CONTAINER(widget))
				gtk_container_foreach(GTK_CONTAINER(widget), [](GtkWidget* child, gpointer data) {
					(*static_cast<std::function<void(GtkWidget*)>*>(data))(child);
				}, &look);
		};
		look(dialog);
		clickButton(dialog, 0);
	});
	EXPECT_GT(lines, 21) << "no line was wrapped";
	// front() is evaluated just when the expectation fails, so it is not called on an empty
	// vector.
	EXPECT_TRUE(broken.empty()) << broken.size() << " lines broken after the hyphen, the first: " << broken.front();
}

// Checks the fixed names first, then runs four alerts that vary the suppression box. Each run also
// looks at the dialog's parent window, the idle work and the modal depth before, during and after.
TEST_F(Gtk3AlertTest, MessageIconSuppressionAndTheModalPhase)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_TRUE(openWindow());
	EXPECT_STREQ(Gtk3Alert::iconNameOf(0), "dialog-error");
	EXPECT_STREQ(Gtk3Alert::iconNameOf(1), "dialog-warning");
	EXPECT_STREQ(Gtk3Alert::iconNameOf(2), "dialog-information");
	// A style outside the known ones falls back to the error icon.
	EXPECT_STREQ(Gtk3Alert::iconNameOf(7), "dialog-error");
	EXPECT_STREQ(Gtk3Alert::titleOf(1), "Warning");
	RecordingModalListener modal;
	Gtk3EventHandler& handler = factory->getGtk3EventHandler();
	handler.addModalModeListener(&modal);
	struct Case
	{
		bool shown;
		bool checked;
		bool toggle;
		bool suppressed;
	};
	// The expected answer is the box's final state, and false when no box is shown. Checked and
	// then clicked gives false; checked but hidden gives false as well.
	const Case cases[] = {{true, true, false, true}, {false, true, false, false}, {true, false, true, true}, {true, true, true, false}};
	for(const Case& test : cases)
	{
		Alert::AlertDescription description;
		description.message = textOf(u"It did not work");
		description.informativeText = textOf(u"The disk is full.");
		description.showSuppressionBox = test.shown;
		description.suppressionChecked = test.checked;
		// Idle turns are compared as a difference, since the counter keeps running from one case
		// to the next.
		const int32 idleBefore = context.idleTurns;
		bool transient = false;
		int32 idleDuring = 0;
		run(description, [&](GtkWidget* dialog) {
			transient = gtk_window_get_transient_for(GTK_WINDOW(dialog)) == window->getNativeWindow();
			// The description sets no style, so this is the title of the default one.
			EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Error");
			EXPECT_EQ(handler.getModalDepth(), 1);
			Gtk3Testing::pumpFor(milliseconds(200));
			idleDuring = context.idleTurns - idleBefore;
			if(test.toggle)
			{
				GtkWidget* box = nullptr;
				// Searches the dialog's widget tree for the check button, by the same detour
				// through the data pointer.
				std::function<void(GtkWidget*)> find = [&](GtkWidget* widget) {
					if(GTK_IS_CHECK_BUTTON(widget))
						box = widget;
					else if(GTK_IS_CONTAINER(widget))
						gtk_container_foreach(GTK_CONTAINER(widget), [](GtkWidget* child, gpointer data) {
							(*static_cast<std::function<void(GtkWidget*)>*>(data))(child);
						}, &find);
				};
				find(dialog);
				ASSERT_NE(box, nullptr);
				clickAt(box, 8, 8);
			}
			if(test.shown && !test.toggle)
				Gtk3Testing::screenshot(dialog, "alert-suppression");
			clickButton(dialog, 0);
		});
		EXPECT_TRUE(transient);
		// Idle work goes on while the alert waits.
		EXPECT_GT(idleDuring, 3);
		EXPECT_EQ(callback->suppressed, test.suppressed) << test.shown << test.checked << test.toggle;
		// The callback hears the answer inside the modal phase, which ends afterwards.
		EXPECT_EQ(callback->modalDepthWhenTold, 1);
		EXPECT_EQ(handler.getModalDepth(), 0);
	}
	// One entry and one exit for each of the four alerts.
	EXPECT_EQ(modal.heard.count("enter"), 4);
	EXPECT_EQ(modal.heard.count("leave"), 4);
	// The listener is a local object, so it has to be unregistered before the test returns.
	handler.removeModalModeListener(&modal);

	// Without a callback nothing is shown.
	Alert::AlertDescription none;
	none.message = textOf(u"Nobody hears this");
	// The refused call must not leave a modal phase open, hence the depth check that follows.
	EXPECT_EQ(factory->getAlert().run(none), ResultInvalidArgument);
	EXPECT_EQ(handler.getModalDepth(), 0);
	void* service = factory->getPlatformService(Alert::IDialog::iid);
	// The service comes back as a void pointer, which compares by address. The cast picks the
	// IDialog part of the alert, whose address may differ from that of the whole object.
	EXPECT_EQ(service, static_cast<Alert::IDialog*>(&factory->getAlert()));
}

// Three accessories in turn: one that draws itself, one that refuses to attach, and a native check
// box. The description is reused, with just the view exchanged.
TEST_F(Gtk3AlertTest, TheAccessoryViewAttachesIntoTheAlert)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_TRUE(openWindow());
	IPtr<AccessoryView> accessory = owned(new AccessoryView);
	Alert::AlertDescription description;
	description.message = textOf(u"With a view of its own");
	description.accessoryView = accessory;
	bool magenta = false;
	run(description, [&](GtkWidget* dialog) {
		ASSERT_NE(accessory->area, nullptr);
		Gtk3Testing::pumpFor(milliseconds(200));
		Gtk3Testing::screenshot(dialog, "alert-accessory");
		// The middle of the 120 by 40 view, away from its edges. Read before the click, as the
		// area is destroyed on detaching.
		magenta = pixelOf(accessory->area, 60, 20) == 0xFF00FF;
		clickButton(dialog, 0);
	});
	EXPECT_TRUE(magenta);
	EXPECT_EQ(accessory->attaches, 1);
	EXPECT_EQ(accessory->detaches, 1);

	// One that does not attach is neither shown nor detached; a native control attaches too.
	IPtr<AccessoryView> refusing = owned(new AccessoryView);
	refusing->refusing = true;
	description.accessoryView = refusing;
	run(description, [&](GtkWidget* dialog) { clickButton(dialog, 0); });
	EXPECT_EQ(refusing->attaches, 1);
	EXPECT_EQ(refusing->detaches, 0);
	IPtr<Gtk3CheckBox> box = owned(new Gtk3CheckBox);
	PlugViewRect size{0, 0, 150, 24};
	box->applySize(&size);
	description.accessoryView = box;
	bool inside = false;
	run(description, [&](GtkWidget* dialog) {
		// Asked while the alert is up, because the box is detached again by the time the run
		// returns.
		inside = gtk_widget_get_toplevel(box->getWidget()) == dialog;
		clickButton(dialog, 0);
	});
	EXPECT_TRUE(inside);
	EXPECT_FALSE(box->isAttached());
}

// An accessory view taller and wider than the screen gives up room, so that the whole alert
// with its buttons lies within the work area of its monitor.
TEST_F(Gtk3AlertTest, AnAlertWithALargeAccessoryFitsItsScreen)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_TRUE(openWindow());
	IPtr<AccessoryView> accessory = owned(new AccessoryView);
	accessory->width = 2200;
	accessory->height = 1400;
	Alert::AlertDescription description;
	description.message = textOf(u"A long report below");
	description.accessoryView = accessory;
	// This test calls the alert directly and not through the fixture's helper, so it has to supply
	// the callback itself; without one the alert is refused.
	description.callback = callback.get();
	// Looked at once it has been on the screen for a moment (it may never be the active window
	// when it does not fit), then answered with its first button.
	struct Look
	{
		GdkRectangle work{}, shown{};
		int polls = 0;
	} look;
	const guint poll = g_timeout_add(
	    50,
	    +[](gpointer data) -> gboolean {
		    auto* seen = static_cast<Look*>(data);
		    GtkWidget* dialog = Gtk3Alert::getRunningDialog();
		    // The counter comes last in the condition, so ticks without a mapped dialog do not
		    // count. At 50 ms a tick, the tenth one comes after about half a second on screen.
		    if(!dialog || !gtk_widget_get_mapped(dialog) || ++seen->polls < 10)
			    return G_SOURCE_CONTINUE;
		    Gtk3Testing::screenshot(dialog, "alert-fitted");
		    GdkWindow* window = gtk_widget_get_window(dialog);
		    // The frame extents include the window manager's title bar and borders, which must fit
		    // on the screen too.
		    gdk_window_get_frame_extents(window, &seen->shown);
		    gdk_monitor_get_workarea(gdk_display_get_monitor_at_window(gdk_display_get_default(), window), &seen->work);
		    // Answers by response and not by a click, so the run ends even if the button cannot be
		    // reached with the pointer.
		    gtk_dialog_response(GTK_DIALOG(dialog), 1000);
		    return G_SOURCE_CONTINUE;
	    },
	    &look);
	EXPECT_EQ(factory->getAlert().run(description), ResultOk);
	g_source_remove(poll);
	// The alert passes the reduced size to the view, which stores it; smaller values here show
	// that room was given up in both directions.
	EXPECT_LT(accessory->height, 1400);
	EXPECT_LT(accessory->width, 2200);
	EXPECT_GE(look.shown.y, look.work.y);
	EXPECT_LE(look.shown.y + look.shown.height, look.work.y + look.work.height)
	    << look.shown.height << " of " << look.work.height;
	EXPECT_LE(look.shown.x + look.shown.width, look.work.x + look.work.width) << look.shown.width << " of " << look.work.width;
}

class Gtk3AlertRecordsTest : public Gtk3Testing::WithModalRecords<Gtk3AlertTest>
{
};

// An alert's modal run reaches the program's application object, inside the platform's own
// modal phase, with the alert's dialog as its window.
TEST_F(Gtk3AlertRecordsTest, TheAlertsRunIsRecordedByTheProgramsApplicationObject)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_NE(principal, nullptr);
	ASSERT_TRUE(openWindow());
	Alert::AlertDescription description;
	description.message = textOf(u"Recorded");
	std::vector<Gtk3Testing::ModalRecordingPrincipal::Record> inside;
	const void* shown = nullptr;
	run(description, [&](GtkWidget* dialog) {
		// Copied while the alert is up, because the record is closed when the run ends, as the
		// empty list below confirms.
		inside = principal->open;
		shown = dialog;
		clickButton(dialog, 0);
	});
	ASSERT_EQ(inside.size(), 1u);
	// The dialog is gone by now, so its address is compared but not followed.
	EXPECT_EQ(inside[0].window, shown);
	EXPECT_EQ(inside[0].session, nullptr);
	// Exactly one run was begun, and at depth 1, so the platform had entered its modal phase
	// before telling the application object.
	EXPECT_EQ(principal->depthsAtBegin, std::vector<int32>{1});
	EXPECT_TRUE(principal->open.empty());
	EXPECT_EQ(factory->getGtk3EventHandler().getModalDepth(), 0);
}

} // namespace Quillmark::UI::Platform::Gtk3

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3AlertTesting {

// A program that catches its stop signals itself, stopping once the test says so.
class StoppingPrincipal : public IPrincipalApplication
{
public:
	bool catchesStopSignals() const override { return true; }
	bool isStopping() const override { return stopping; }
	bool stopping = false;
};

// Puts the stoppable application object under the platform for the length of one test.
class Gtk3AlertStopTest : public Gtk3AlertTest
{
protected:
	void SetUp() override
	{
		// Set before the base set-up, so that the platform finds the factory when it makes its
		// application object.
		Gtk3Application::setPrincipalFactory([this] {
			auto made = std::make_unique<StoppingPrincipal>();
			// A borrowed pointer for the test; ownership goes to the caller with the returned
			// unique_ptr.
			principal = made.get();
			return std::unique_ptr<IPrincipalApplication>(std::move(made));
		});
		Gtk3AlertTest::SetUp();
	}
	void TearDown() override
	{
		Gtk3AlertTest::TearDown();
		// The factory captured this fixture, so it is cleared before the fixture goes and a later
		// test could call it.
		Gtk3Application::setPrincipalFactory(nullptr);
		principal = nullptr;
	}

	StoppingPrincipal* principal = nullptr;
};

} // namespace Gtk3AlertTesting

// Once the program that catches its stop signals is stopping, the alert that waits for the user
// closes within a moment, as the window manager's close would: no button is the answer.
TEST_F(Gtk3AlertStopTest, AStoppingProgramsAlertClosesUnanswered)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_NE(principal, nullptr);
	ASSERT_TRUE(openWindow());
	Alert::AlertDescription description;
	description.message = textOf(u"Waiting for an answer");
	description.buttons[0] = textOf(u"OK");
	const auto began = std::chrono::steady_clock::now();
	// Nothing is clicked or typed: the run can return just because the alert notices the flag by
	// itself.
	run(description, [&](GtkWidget*) { principal->stopping = true; });
	EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
	ASSERT_EQ(callback->results.size(), 1u);
	// The same 0 that Escape gives when no escape button is named.
	EXPECT_EQ(callback->results[0], 0);
}

} // namespace Quillmark::UI::Platform::Gtk3
