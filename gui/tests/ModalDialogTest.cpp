/*
 * Runs modal dialogs built from an inline skin description and checks how they are answered, laid
 * out and released. Most tests hand run() a list of steps, which are queued as controller jobs
 * before the dialog's blocking loop starts and so execute inside it, with the topmost dialog as
 * argument. Results come back through the bool of the run, the message log of the recording
 * controller and locals the steps capture by reference. A script that ends with its dialog still
 * open is closed by a last job, so no run waits for input. The final test uses a fixture where no
 * dialog can show and expects a refusal.
 */
#include "gui/tests/WindowTestSupport.h"

#include "base/ToUtf8String.h"
#include "base/values/IntValue.h"
#include "gui/app/UApplication.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UPlatformControl.h"
#include "gui/dialogs/UStandardDialog.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScrollView.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace Quillmark::WindowTesting {

namespace {

// A text button named after its skin node, bound to the controller's value of that name.
UView* makeDialogTestButton(FViewNode* node, IController* controller)
{
	// With no controller, or none that knows the name, the value is null and the button stays
	// unbound.
	Binding::Value* value = controller ? controller->getValue(node->getName()) : nullptr;
	String title(node->getName());
	return new UPlatformTextButton(node->getRect(), value, title.text16());
}

// Adds a table of named values to the recording controller. A test fills it to decide which
// controls are bound, and keeps its own reference to change or read a value while the dialog runs
// or after it has gone.
class DialogController : public RecordingController
{
public:
	// A null name is looked up as the empty string, because std::string cannot be built from null.
	// The pointer handed out is borrowed: the map keeps its reference, so an entry must stay while
	// a dialog may still use it.
	Binding::Value* getValue(const char8* name) override
	{
		auto found = values.find(name ? name : "");
		return found == values.end() ? nullptr : found->second.get();
	}
	// Entries survive from one run() to the next within a test, so a test that runs several
	// dialogs replaces or clears them itself.
	std::map<std::string, IPtr<Binding::Value>> values;
};

// The arguments are character, virtual key and modifiers. These keys carry no character, so the
// virtual key alone identifies them.
constexpr UKeyCode kReturn(0, 4, 0);
constexpr UKeyCode kEscape(0, 6, 0);

class ModalDialogTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		// SetUp runs before each test, but the registration is static to UIWizard; the
		// function-local static makes it happen once per process.
		static const bool registered = UIWizard::registerControlCreator("DialogTestButton", makeDialogTestButton);
		(void)registered;
		dialogController = owned(new DialogController);
		// Without the templates a run would return false just as a cancelled dialog does, so a
		// parse failure stops the test here. Sizes are left, top, width, height. In 'Tall' the
		// long list spans 10 to 300, Between 310 to 330, the short list 340 to 540 and Below 550
		// to 570; the gaps of 10 are what the fitting test measures.
		ASSERT_TRUE(wizard.parseDescription(
		    "<skin><templates>"
		    "<template name='Ask' title='Ask' buttons='ok cancel' size='0,0,200,80'><view size='0,0,200,80'/></template>"
		    "<template name='Tell' buttons='ok' size='0,0,200,80'><view size='0,0,200,80'/></template>"
		    "<template name='Careful' buttons='ok cancel cancel-is-default' size='0,0,200,80'/>"
		    "<template name='Choose' buttons='ok' size='0,0,300,80'>"
		    "<control class='DialogTestButton' name='Open' size='10,10,80,30'/>"
		    "<control class='DialogTestButton' name='Options' size='90,10,160,30'/>"
		    "</template>"
		    "<template name='Limited' buttons='ok cancel' sizelimit='100,50,900,700' style='sizable' size='0,0,200,80'/>"
		    "<template name='Tall' buttons='ok cancel' size='0,0,600,651'>"
		    "<scrollview size='10,10,580,290' style='vscroll' child='Rows'/>"
		    "<control class='DialogTestButton' name='Between' size='10,310,90,20'/>"
		    "<scrollview size='10,340,580,200' style='vscroll' child='Rows'/>"
		    "<control class='DialogTestButton' name='Below' size='10,550,90,20'/>"
		    "</template>"
		    "<template name='Rows' size='0,0,560,2000'/>"
		    "<template name='Options' buttons='ok cancel' size='0,0,300,80'>"
		    "<checkbox name='First' title='First' size='10,10,200,20'/>"
		    "<checkbox name='Second' title='Second' size='10,40,200,20'/>"
		    "</template>"
		    "</templates></skin>"));
	}
	void TearDown() override
	{
		// A loop left running by a failed test ends here.
		while(!desktop->getModalStack().empty())
			desktop->getModalStack().back()->closeAndRelease();
		// Released before the base TearDown, and after the loop above has closed the dialogs that
		// may still refer to it.
		dialogController.reset();
		WindowCoreTest::TearDown();
	}

	// Runs the template with the given steps posted into its loop; each step gets the dialog
	// then on top of the modal stack (null when none).
	bool run(const char8* name, std::vector<std::function<void(UModalDialog*)>> steps)
	{
		// The jobs are queued first because runTemplate does not return until the dialog is
		// answered, and its loop is what works through them. Each job holds a copy of its step and
		// looks up the top dialog when it runs, not when it is posted, since no dialog exists yet
		// at this point.
		for(auto& step : steps)
			controller->postJob([this, step] {
				const auto& stack = desktop->getModalStack();
				step(stack.empty() ? nullptr : castTo<UModalDialog>(stack.back()));
			});
		// Whatever the steps left open closes as cancelled.
		controller->postJob([this] {
			// A step such as Return may already have closed the dialog; the stack is then empty
			// and there is nothing to ask.
			if(!desktop->getModalStack().empty())
				desktop->getModalStack().back()->requestClose();
		});
		// Steps may capture the caller's locals by reference, because both this call and the flush
		// below finish before run() returns.
		const bool confirmed = UModalDialog::runTemplate(name, dialogController, 0, nullptr, &wizard);
		// Steps left behind by a dialog that closed early must not reach the next one.
		controller->processAll();
		return confirmed;
	}

	// Builds a step that gives the key straight to the dialog's onKeyDown. Tests that depend on
	// which control has the focus call UController::keyDown instead.
	static std::function<void(UModalDialog*)> press(UKeyCode key)
	{
		return [key](UModalDialog* dialog) {
			// The dialog is null when an earlier step closed it and this one runs in the flush at
			// the end of run(). The assertion leaves only this lambda; later steps still execute.
			ASSERT_NE(dialog, nullptr);
			dialog->onKeyDown(key);
		};
	}

	// Handed explicitly to the runTemplate calls, so the templates come from the description
	// parsed in SetUp.
	UIWizard wizard;
	IPtr<DialogController> dialogController;
};

} // namespace

// Each row runs one dialog with a single key and checks both the result and the message by which
// the controller learns of it. The two are separate questions: Escape on 'Tell' arrives as a close
// request, as it does on 'Ask', yet the run counts as confirmed.
TEST_F(ModalDialogTest, KeysConfirmOrCancelAsTheTemplatesButtonsSay)
{
	struct Case
	{
		const char* name;
		const char8* templateName;
		UKeyCode key;
		bool confirmed;
		// A message that must be logged exactly once; it tells a pressed button from a close
		// request where the bool alone could not.
		const char* controllerHears;
	};
	const std::vector<Case> cases{
	    {"Return presses OK", "Ask", kReturn, true, "modal apply"},
	    {"Enter presses OK", "Ask", UKeyCode(0, 19, 0), true, "modal apply"},
	    {"Escape cancels", "Ask", kEscape, false, "MsgCloseRequest"},
	    {"Command-W cancels", "Ask", UKeyCode(u'w', 0, UKeyCode::kCommand), false, "MsgCloseRequest"},
	    {"Command-period cancels", "Ask", UKeyCode(u'.', 0, UKeyCode::kCommand), false, "MsgCloseRequest"},
	    {"without Cancel, Escape still confirms", "Tell", kEscape, true, "MsgCloseRequest"},
	    {"Cancel as the default", "Careful", kReturn, false, "modal cancel"},
	};
	for(const Case& c : cases)
	{
		// The rows share one controller, so its log is emptied to let the counts of 1 hold for
		// each row.
		dialogController->log.clear();
		EXPECT_EQ(run(c.templateName, {press(c.key)}), c.confirmed) << c.name;
		EXPECT_EQ(dialogController->count(c.controllerHears), 1) << c.name;
		EXPECT_EQ(dialogController->count("Window beginModal"), 1) << c.name;
		// A dialog left here would be on the stack when the next row starts.
		EXPECT_TRUE(desktop->getModalStack().empty()) << c.name;
	}

	// Command-Shift-W is no close key; the dialog stays until the final Escape.
	dialogController->log.clear();
	// The final Escape gives false whether or not the shifted key closed the dialog, so the result
	// alone proves nothing. The step between the two keys records whether a dialog was still
	// there.
	bool stillOpen = false;
	EXPECT_FALSE(run("Ask", {press(UKeyCode(u'w', 0, UKeyCode::kCommand | UKeyCode::kShift)),
	                         [&](UModalDialog* dialog) { stillOpen = dialog != nullptr; }, press(kEscape)}));
	EXPECT_TRUE(stillOpen);
}

// The first Return meets a disabled OK, then a later step of the same loop enables the value and
// the second Return confirms. The single "modal apply" shows that the first key never got as far
// as the controller.
TEST_F(ModalDialogTest, ADisabledOkIsNotPressedByReturn)
{
	// The controller's "ok" value is the OK button's: disabled while the input is not acceptable.
	IPtr<Binding::Value> ok = owned(new Binding::Value);
	ok->setEnabled(false);
	dialogController->values["ok"] = ok;
	bool stillOpen = false;
	EXPECT_TRUE(run("Ask", {press(kReturn), [&](UModalDialog* dialog) { stillOpen = dialog != nullptr; },
	                        [&](UModalDialog*) { ok->setEnabled(true); }, press(kReturn)}));
	EXPECT_TRUE(stillOpen);
	EXPECT_EQ(dialogController->count("modal apply"), 1);
}

TEST_F(ModalDialogTest, AControllerRefusingTheApplyKeepsTheDialogOpen)
{
	// A reply of -1 to "modal apply" vetoes the confirmation. The controller is asked once, the
	// dialog stays, and Escape then ends it as cancelled.
	dialogController->answers["modal apply"] = -1;
	bool stillOpen = false;
	EXPECT_FALSE(run("Ask", {press(kReturn), [&](UModalDialog* dialog) { stillOpen = dialog != nullptr; }, press(kEscape)}));
	EXPECT_TRUE(stillOpen);
	EXPECT_EQ(dialogController->count("modal apply"), 1);

	// "modal ok" sets the result without closing.
	dialogController->answers.clear();
	// The last key is Escape on a dialog with a Cancel button, yet the result is true: "modal ok"
	// has set it, and closing afterwards does not take it back.
	EXPECT_TRUE(run("Ask", {[](UModalDialog* dialog) {
		                        IPtr<FMessage> ok = owned(new FMessage("modal ok"));
		                        EXPECT_EQ(dialog->notify(ok), 1);
		                    },
	                        [](UModalDialog* dialog) { EXPECT_NE(dialog, nullptr); }, press(kEscape)}));
}

// All measurements are taken in the first step, while the dialog is alive, and compared after the
// run. The two later steps check that a command letter presses its button without closing the
// dialog, so that Return can still confirm it.
TEST_F(ModalDialogTest, ButtonsGetCommandLettersAndTheDefaultMarkFollowsTheFocus)
{
	std::vector<std::u16string> keys;
	// In order: Open once it has the focus, OK at that same moment, OK after the content view took
	// the focus, and Open after the message that it lost the focus.
	bool marks[4] = {};
	EXPECT_TRUE(run("Choose", {[&](UModalDialog* dialog) {
		                           ASSERT_NE(dialog, nullptr);
		                           std::vector<UPlatformTextButton*> buttons;
		                           // A lambda can only call itself through a name it captures,
		                           // hence the std::function. The walk is depth first in child
		                           // order, so the two buttons of the content come before OK, and
		                           // the fixed indexes below rely on that.
		                           std::function<void(UView*)> collect = [&](UView* view) {
			                           for(int32 i = 0; i < view->getChildCount(); i++)
			                           {
				                           if(auto* button = castTo<UPlatformTextButton>(view->getChild(i)))
					                           buttons.push_back(button);
				                           collect(view->getChild(i));
			                           }
		                           };
		                           collect(dialog);
		                           // Guards the indexes 0 and 2 used below.
		                           ASSERT_EQ(buttons.size(), 3u);
		                           for(auto* button : buttons)
		                           {
			                           UKeyCode key;
			                           button->getShortcutKey(key);
			                           EXPECT_EQ(key.modifiers, UKeyCode::kCommand);
			                           keys.push_back(std::u16string(1, key.character));
		                           }
		                           UControl* ok = dialog->getDefaultButton();
		                           ASSERT_EQ(ok, buttons[2]);
		                           // The focus change is played by sending the dialog its message
		                           // directly; the same message object is then used again with
		                           // another view.
		                           IPtr<FMessage> take = owned(new FMessage("OnViewTakeFocus"));
		                           take->setObject("View", buttons[0], 0);
		                           dialog->notify(take);
		                           marks[0] = buttons[0]->isDefaultControl();
		                           marks[1] = ok->isDefaultControl();
		                           // A view that cannot be default gives the mark back.
		                           take->setObject("View", dialog->getContentView(), 0);
		                           dialog->notify(take);
		                           marks[2] = ok->isDefaultControl();
		                           // Open has already given the mark to OK in the step before; the
		                           // loss message must not hand it back.
		                           IPtr<FMessage> loose = owned(new FMessage("OnViewLooseFocus"));
		                           loose->setObject("View", buttons[0], 0);
		                           dialog->notify(loose);
		                           marks[3] = buttons[0]->isDefaultControl();
	                           },
	                           // Command-P presses Options: its value goes to the maximum and back.
	                           press(UKeyCode(u'p', 0, UKeyCode::kCommand)), press(kReturn)}));
	// Each button takes the first letter of its title that is still free. Open gets o; Options
	// finds o taken and gets p; OK finds o taken and gets k.
	EXPECT_EQ(keys, (std::vector<std::u16string>{u"o", u"p", u"k"}));
	EXPECT_TRUE(marks[0]);
	EXPECT_FALSE(marks[1]);
	EXPECT_TRUE(marks[2]);
	EXPECT_FALSE(marks[3]);
}

// As in the desktop's dialogs: the focus starts on the first control, Tab and Shift-Tab move it
// through every control, Space acts on the focused one only and Return answers the default
// button unless a push button has the focus.
TEST_F(ModalDialogTest, TheKeyboardActsOnTheFocusedControlAndReturnOnTheDefault)
{
	const UKeyCode tab(0, UKeyCode::kTab, 0);
	const UKeyCode backTab(0, UKeyCode::kTab, UKeyCode::kShift);
	const UKeyCode space(u' ', UKeyCode::kSpace, 0);
	struct Case
	{
		const char* name;
		std::vector<UKeyCode> keys;
		bool confirmed;
		// Expected values of the two boxes after the run, 0 for clear and 1 for ticked. They are
		// checked on cancelled runs too: a cancelled dialog does not undo a toggle.
		int32 first;
		int32 second;
	};
	// The rows imply the focus order First, Second, Cancel, OK and then First again. Three Tabs
	// therefore reach OK, and a fourth comes back to the first box.
	const std::vector<Case> cases{
	    {"Space toggles the first box, which has the focus at first", {space, kEscape}, false, 1, 0},
	    {"Return on a check box answers OK and leaves the box", {kReturn}, true, 0, 0},
	    {"Tab, Space toggles the second box", {tab, space, kReturn}, true, 0, 1},
	    {"Tab and Shift-Tab come back to the first box", {tab, backTab, space, kReturn}, true, 1, 0},
	    {"Space on Cancel cancels", {tab, tab, space}, false, 0, 0},
	    {"Return on the focused Cancel cancels", {tab, tab, kReturn}, false, 0, 0},
	    {"Space on OK confirms", {tab, tab, tab, space}, true, 0, 0},
	    {"Tab past OK comes round to the first box", {tab, tab, tab, tab, space, kReturn}, true, 1, 0},
	};
	for(const Case& c : cases)
	{
		// Fresh values for each row keep a toggle in one row from leaking into the next. The test
		// holds them itself, so they can be read after the dialog has gone.
		IPtr<Binding::IntValue> first = owned(new Binding::IntValue(0, 1));
		IPtr<Binding::IntValue> second = owned(new Binding::IntValue(0, 1));
		dialogController->values["First"] = IPtr<Binding::Value>(first.get());
		dialogController->values["Second"] = IPtr<Binding::Value>(second.get());
		std::string focusAtStart;
		// The first step only looks. It must come before the keys, which may move the focus.
		std::vector<std::function<void(UModalDialog*)>> steps{[&](UModalDialog*) {
			UView* focus = desktop->getDesktopFocusView();
			focusAtStart = focus ? toUtf8String(focus->getName()) : std::string();
		}};
		for(const UKeyCode& key : c.keys)
			steps.push_back([key](UModalDialog* dialog) {
				ASSERT_NE(dialog, nullptr);
				// Goes in through the controller rather than the dialog's onKeyDown, so that the
				// focused control gets its turn at the key.
				UController::instance().keyDown(key);
			});
		EXPECT_EQ(run("Options", steps), c.confirmed) << c.name;
		EXPECT_EQ(focusAtStart, "First") << c.name;
		EXPECT_EQ(first->getValue(), c.first) << c.name;
		EXPECT_EQ(second->getValue(), c.second) << c.name;
	}
	// The map still refers to the last row's values; they are let go here.
	dialogController->values.clear();
}

// The application's key commands (Quit among them) wait until the dialog is answered: the dialog
// takes the keys, as the desktop's dialogs do.
TEST_F(ModalDialogTest, TheApplicationsKeyCommandsWaitForTheDialog)
{
	// Constructing the object is enough for the controller to offer it key commands, as the
	// keyDown after the dialog shows.
	struct Recording : UApplication
	{
		Recording() : UApplication("Keys") {}
		// Claims whatever it is given, so a command that gets here is both counted and reported as
		// taken.
		bool handleKeyCommand(const UKeyCode&) override
		{
			heard++;
			return true;
		}
		int32 heard = 0;
	} application;
	const UKeyCode quit(u'q', 0, UKeyCode::kCommand);
	// Starts as the opposite of what is expected, so the check fails if the step never ran.
	bool taken = true;
	EXPECT_FALSE(run("Ask", {[&](UModalDialog* dialog) {
		                         ASSERT_NE(dialog, nullptr);
		                         taken = UController::instance().keyDown(quit);
	                         },
	                         press(kEscape)}));
	EXPECT_FALSE(taken);
	EXPECT_EQ(application.heard, 0);
	// The same key without a dialog reaches the application, which shows that it was the dialog
	// that held it back before.
	EXPECT_TRUE(UController::instance().keyDown(quit));
	EXPECT_EQ(application.heard, 1);
	// Detaches the application before this local object is destroyed, so the controller is not
	// left pointing at it.
	UController::instance().setApplication(nullptr);
}

// The content is made 900 high, beyond the template's height limit of 700, so the fit has to raise
// the limit. The extra width of -1 keeps the dialog's width although the content is now 150 wide,
// and the extra height of 0 puts the button row directly at 900.
TEST_F(ModalDialogTest, FittingWithoutExtraWidthKeepsTheWidthAndWidensTheLimits)
{
	// In limits, top is the smallest and bottom the largest height allowed; the last two checks
	// ask that the new height lie between them.
	Rect before, after, limits;
	int32 rowTop = 0, rowHeight = 0;
	EXPECT_FALSE(run("Limited", {[&](UModalDialog* dialog) {
		             ASSERT_NE(dialog, nullptr);
		             before = Rect(0, 0, dialog->getWidth(), dialog->getHeight());
		             UView* content = dialog->getContentView();
		             content->setFrameRect(Rect(0, 0, 150, 900));
		             dialog->sizeToFit(-1, 0);
		             after = Rect(0, 0, dialog->getWidth(), dialog->getHeight());
		             limits = dialog->getSizeConstraints();
		             // Starts as null, so the assertion after the search tells whether a button
		             // row was found.
		             UView* row = nullptr;
		             findChildViewOfClass(dialog, ViewClassFilter{"DialogButtonContainer"}, row);
		             ASSERT_NE(row, nullptr);
		             rowTop = row->getFrameRect().top;
		             rowHeight = row->getHeight();
	             },
	                             press(kEscape)}));
	EXPECT_EQ(after.right, before.right);
	EXPECT_EQ(rowTop, 900);
	EXPECT_EQ(after.bottom, 900 + rowHeight);
	EXPECT_GE(limits.bottom, after.bottom);
	EXPECT_LE(limits.top, after.bottom);
}

TEST_F(ModalDialogTest, TheStandardButtonsSitAtTheFarSideOfTheirRow)
{
	// The stand-in buttons' face; the dialog's own background is something else.
	constexpr uint32 kButtonFace = 0xFFE8E8E8;
	// Positions are in window coordinates, so they can be compared with the dialog's width
	// whatever the nesting of the views.
	struct Shot
	{
		int32 width = 0, okRight = 0, cancelRight = 0, okLeft = 0, rowMiddle = 0;
		uint32 farPixel = 0, nearPixel = 0;
	};
	// Makes a step that fills the given Shot, which lets one run measure the dialog before and
	// after it is widened. The Shot is captured by reference and has to outlive the run.
	auto look = [&](Shot& shot) {
		return [&shot, this](UModalDialog* dialog) {
			ASSERT_NE(dialog, nullptr);
			UControl* ok = dialog->getDefaultButton();
			ASSERT_NE(ok, nullptr);
			UView* row = ok->getParent();
			ASSERT_NE(row, nullptr);
			// The row's first child is taken to be Cancel; the later check that it ends left of OK
			// depends on this.
			UControl* cancel = castTo<UControl>(row->getChild(0));
			ASSERT_NE(cancel, nullptr);
			// The points start in each button's own coordinates and localToWindow rewrites them in
			// place. okCorner lies at half the button's height, so its y later serves as the line
			// on which the pixels are read.
			Point okCorner(ok->getWidth(), ok->getHeight() / 2), okStart(0, 0), cancelCorner(cancel->getWidth(), 0);
			ok->localToWindow(okCorner);
			ok->localToWindow(okStart);
			cancel->localToWindow(cancelCorner);
			shot.width = dialog->getWidth();
			shot.okRight = okCorner.x;
			shot.okLeft = okStart.x;
			shot.cancelRight = cancelCorner.x;
			shot.rowMiddle = okCorner.y;
			auto* platform = platformOf(*dialog);
			ASSERT_NE(platform, nullptr);
			// OK ends 8 from the right edge, so a point 12 from that edge is 4 inside the button.
			// The mirrored point at 12 would hit a button placed at the same inset on the left.
			shot.farPixel = platform->pixelAt(shot.width - 12, shot.rowMiddle);
			shot.nearPixel = platform->pixelAt(12, shot.rowMiddle);
		};
	};

	// As built, and after the user widened the dialog.
	Shot built, widened;
	EXPECT_FALSE(run("Limited", {look(built),
	                             [](UModalDialog* dialog) {
		                             ASSERT_NE(dialog, nullptr);
		                             dialog->setSize(Point(dialog->getWidth() + 150, dialog->getHeight()));
	                             },
	                             look(widened), press(kEscape)}));
	for(const Shot* shot : {&built, &widened})
	{
		SCOPED_TRACE(shot == &built ? "built" : "widened");
		EXPECT_EQ(shot->okRight, shot->width - 8) << "OK ends one inset before the right edge";
		EXPECT_LT(shot->cancelRight, shot->okLeft) << "Cancel before OK";
		EXPECT_EQ(shot->farPixel, kButtonFace);
		EXPECT_NE(shot->nearPixel, kButtonFace) << "nothing at the left of the row";
	}
	EXPECT_EQ(widened.width, built.width + 150);

	// A button added later, attached left, goes to the near side; OK stays at the far one.
	IPtr<UStandardDialog> dialog =
	    owned(new UStandardDialog(new UView(Rect(0, 0, 300, 80), u"content"), 0, true, u"Later", nullptr, nullptr));
	// The empty rectangle leaves the placing to addButton. This dialog never enters a modal loop,
	// so the layout has to be right as soon as the button is added.
	auto* extra = new UPlatformTextButton(Rect(), nullptr, u"More");
	dialog->addButton(extra, UView::kAttachLeft);
	Point extraStart(0, 0), okEnd(dialog->getDefaultButton()->getWidth(), 0);
	extra->localToWindow(extraStart);
	dialog->getDefaultButton()->localToWindow(okEnd);
	EXPECT_EQ(extraStart.x, 8);
	// The dialog is 300 wide and the inset is 8, so OK ends at 292.
	EXPECT_EQ(okEnd.x, 300 - 8);
}

// A dialog taller than the work area of a 1024 x 600 screen fits it before it shows: its lists
// give up the room, the taller first, the views below each move up by what it gave, the
// buttons stay inside the dialog, and Return still answers OK. On a screen that holds it, the
// same dialog keeps its template's size.
TEST_F(ModalDialogTest, ADialogTallerThanTheWorkAreaHasItsListsGiveUpTheRoom)
{
	// Each monitor is a frame and a work area, both given as origin and size. The work area leaves
	// 576 for a template that asks for 651.
	controller->setMonitors({{{{0, 0}, {1024, 600}}, {{0, 24}, {1024, 576}}}});
	struct Shot
	{
		Rect dialog, longList, shortList, between, below, ok;
	};
	// Stays empty when an assertion stops the measuring step early, so the checks after the run
	// can tell a missing measurement from a wrong one.
	std::optional<Shot> shot;
	// Lists and buttons sit in different parents, so their frames are brought to window
	// coordinates before they are compared.
	auto frameOf = [](UView* view) {
		Point topLeft(0, 0);
		view->localToWindow(topLeft);
		return Rect(topLeft.x, topLeft.y, topLeft.x + view->getWidth(), topLeft.y + view->getHeight());
	};
	// The content's views in the template's order: the long list, a button, the short list and
	// a button.
	auto look = [&](UModalDialog* dialog) {
		ASSERT_NE(dialog, nullptr);
		UView* content = dialog->getContentView();
		ASSERT_NE(content, nullptr);
		ASSERT_EQ(content->getChildCount(), 4);
		ASSERT_TRUE(castTo<UScrollView>(content->getChild(0)));
		ASSERT_TRUE(castTo<UScrollView>(content->getChild(2)));
		ASSERT_NE(dialog->getDefaultButton(), nullptr);
		// The values follow the order of Shot's members, not that of the children: both lists
		// first, then the two buttons, hence the child indexes 0, 2, 1, 3.
		shot = Shot{Rect(0, 0, dialog->getWidth(), dialog->getHeight()), frameOf(content->getChild(0)),
		            frameOf(content->getChild(2)), frameOf(content->getChild(1)), frameOf(content->getChild(3)),
		            frameOf(dialog->getDefaultButton())};
	};
	EXPECT_TRUE(run("Tall", {look, press(kReturn)})) << "Return answers OK";
	ASSERT_TRUE(shot);
	EXPECT_EQ(shot->dialog.getWidth(), 600);
	EXPECT_LE(shot->dialog.getHeight(), 576);
	// The long list alone gives up room down to the short one's height, then both in turns.
	const int32 givenByLong = 290 - shot->longList.getHeight(), givenByShort = 200 - shot->shortList.getHeight();
	// After giving 90 the long list is down from 290 to 200, the height of the short one. Only
	// beyond that do both shrink, so they end within one pixel of each other.
	EXPECT_GT(givenByLong, 90);
	EXPECT_GT(givenByShort, 0);
	EXPECT_LE(std::abs(shot->longList.getHeight() - shot->shortList.getHeight()), 1);
	EXPECT_EQ(shot->between.top, shot->longList.bottom + 10) << "the view below the long list moved up with it";
	// The button between the lists is 20 high with a gap of 10 on either side, which makes 40;
	// neither the button nor the gaps may shrink.
	EXPECT_EQ(shot->shortList.top, shot->longList.bottom + 40);
	EXPECT_EQ(shot->below.top, shot->shortList.bottom + 10);
	EXPECT_GE(shot->ok.top, shot->below.bottom) << "the buttons stay below the content";
	EXPECT_LE(shot->ok.bottom, shot->dialog.bottom) << "and inside the dialog";

	// On a screen that holds it, the template's size stays.
	controller->setMonitors({{{{0, 0}, {1920, 1080}}, {{0, 24}, {1920, 1056}}}});
	const int32 fitted = shot->dialog.getHeight();
	// Cleared so that the numbers from the small screen cannot pass for a second measurement.
	shot.reset();
	// No key is sent; the closing job in run() ends the dialog, hence the false result.
	EXPECT_FALSE(run("Tall", {look}));
	ASSERT_TRUE(shot);
	// The difference in height is exactly what the two lists gave, so no other part paid for the
	// fit.
	EXPECT_EQ(shot->dialog.getHeight(), fitted + givenByLong + givenByShort);
	EXPECT_EQ(shot->longList.getHeight(), 290);
	EXPECT_EQ(shot->shortList.getHeight(), 200);
	EXPECT_EQ(shot->below.top, 550);
}

TEST_F(ModalDialogTest, HoldersOfTheDialogAndOfItsValuesOutliveItQuietly)
{
	// The controller keeps the dialog past the call; its OK value outlives the dialog.
	IPtr<UWindow> kept;
	// The begin message carries the window, and the reference taken here keeps the dialog alive
	// after runTemplate returns its bool.
	dialogController->onMessage = [&](FMessage* message) {
		if(message->nameEquals("Window beginModal"))
			kept = castTo<UWindow>(message->getObject("UWindow"));
	};
	IPtr<Binding::IntValue> okValue = owned(new Binding::IntValue(0, 1));
	dialogController->values["ok"] = okValue;
	EXPECT_TRUE(run("Ask", {press(kReturn)}));
	ASSERT_NE(kept, nullptr);
	// The dialog listens to its OK value, and goes on doing so after the loop has ended for as
	// long as someone holds it.
	EXPECT_EQ(okValue->getListener(), kept->asUnknown());
	kept.reset();
	// Dropping the reference destroys the dialog, which must take itself off the value; otherwise
	// the value would call into freed memory.
	EXPECT_EQ(okValue->getListener(), nullptr);
	// The handler captures the local variable by reference, while the controller lives on until
	// TearDown.
	dialogController->onMessage = nullptr;
	// An edit after the dialog died reaches nobody.
	okValue->performEdit(0);
	// Going to 0 first makes the step to 1 a real change, like a press of OK. The count below
	// stays at the one that Return caused.
	okValue->performEdit(1);
	EXPECT_EQ(dialogController->count("modal apply"), 1);
}

TEST_F(ModalDialogTest, UnknownTemplatesAndClonesStartWithoutAnything)
{
	// An unknown name is turned down before the controller hears anything, so the log lacks even
	// the begin message.
	EXPECT_FALSE(UModalDialog::runTemplate("Missing", dialogController, 0, nullptr, &wizard));
	EXPECT_TRUE(dialogController->log.empty());

	auto* button = new UPlatformTextButton(Rect(0, 0, 40, 20), nullptr, u"Go");
	IPtr<UModalDialog> dialog = owned(new UModalDialog(Rect(0, 0, 100, 100), 0, u"Original"));
	dialog->addView(button);
	dialog->setDefaultButton(button);
	// The style was passed as 0, so the dialog sets these four bits itself.
	EXPECT_EQ(dialog->getStyle() & 0xF0, 0xF0u);
	IPtr<CmObject> copy = owned(dialog->clone());
	auto* copied = castTo<UModalDialog>(copy.get());
	ASSERT_NE(copied, nullptr);
	// The clone has no default button, rather than a pointer to a view that belongs to the
	// original.
	EXPECT_EQ(copied->getDefaultButton(), nullptr);
	EXPECT_STREQ(copied->isA(), "UModalDialog");
	EXPECT_TRUE(copied->isTypeOf("UWindow", true));
}

} // namespace Quillmark::WindowTesting

namespace Quillmark::ViewTesting {

using ModalDialogNullPlatformTest = ViewTest;

// On 'Tell' even Escape confirms once the dialog is up, so the false result here can only come
// from the dialog not showing. Both ways of running a dialog must return instead of entering a
// loop that no input could end.
TEST_F(ModalDialogNullPlatformTest, ADialogThatCannotShowIsNotConfirmed)
{
	UIWizard wizard;
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name='Tell' buttons='ok' size='0,0,50,50'/>"
	                                    "</templates></skin>"));
	IPtr<WindowTesting::RecordingController> controller = owned(new WindowTesting::RecordingController);
	EXPECT_FALSE(UModalDialog::runTemplate("Tell", controller, 0, nullptr, &wizard));
	EXPECT_EQ(controller->count("modal apply"), 0);
	auto* content = new UView(Rect(0, 0, 20, 20), u"content");
	EXPECT_FALSE(UStandardDialog::run(content, 0, false, nullptr, controller));
	// A failed start leaves no dialog behind on the modal stack.
	EXPECT_TRUE(desktop->getModalStack().empty());
}

} // namespace Quillmark::ViewTesting
