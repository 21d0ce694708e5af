// Alert boxes drawn by the skin, run through the alert dialog service with scripted clicks and
// keys: the button that answers, and the same answers from the platform's alerts, Escape with
// the not-again option, the one message value, no message, a caller's view, texts shown as they
// are given, the skin's template over the built-in one, the icon at a pixel, the older interface
// and the registration where the platform has no alerts of its own.

#include "gui/tests/WindowTestSupport.h"
#include "gui/tests/AlertBoxTestSupport.h"
#include "gui/tests/ViewCreationSupport.h"

#include "base/ClassFactory.h"
#include "base/values/StringValue.h"
#include "core/ComponentContext.h"
#include "gui/app/UAppServices.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/dialogs/UAlert.h"
#include "gui/dialogs/UImageView.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/views/UCheckBoxBase.h"
#include "platform/headless/HeadlessDialogs.h"
#include "platform/headless/HeadlessFactory.h"
#include "platform/headless/HeadlessSystemServices.h"

#include <functional>
#include <string>
#include <vector>

namespace Quillmark::WindowTesting {

namespace AlertBoxTesting {

// A missing view yields "(none)", so a comparison fails with a readable text where a null pointer
// would crash.
std::string nameOf(UView* view)
{
	return view ? std::string(view->getName().text8()) : std::string("(none)");
}

// The headless platform's alerts and path dialogs, also where it offers no alerts of its own.
UI::Platform::Headless::HeadlessDialogs& headlessDialogs()
{
	// The cast is unchecked: the headless platform must be the one installed when this is called.
	return static_cast<UI::Platform::Headless::HeadlessFactory*>(UI::Platform::getFactory())->getServices().dialogs;
}

std::string utf8Of(const std::u16string& text)
{
	return String(text.c_str()).text8();
}

class AlertBoxTest : public WindowCoreTest
{
protected:
	void TearDown() override
	{
		// Closes boxes a failed test left open. The loop relies on each close taking the last
		// entry off the stack.
		while(!desktop->getModalStack().empty())
			desktop->getModalStack().back()->closeAndRelease();
		IPtr<UIDescription> empty = owned(new UIDescription);
		// The wizard is shared between tests, so a template parsed by one of them would otherwise
		// change the boxes of the next.
		UIWizard::getInstance()->setDescription(empty);
		WindowCoreTest::TearDown();
	}

	// Null when no modal view is open, and also when the topmost one is not a UModalDialog.
	UModalDialog* topDialog() const
	{
		const auto& stack = desktop->getModalStack();
		return stack.empty() ? nullptr : castTo<UModalDialog>(stack.back());
	}

	// Runs the configuration with the steps posted into the box's loop; whatever is left open
	// closes with Escape.
	Alert::Result run(Alert::Configuration& configuration, std::vector<std::function<void(UModalDialog*)>> steps)
	{
		// Posted before the box exists, as run blocks until it closes. Each job therefore looks
		// the dialog up when it executes and passes null if none is open.
		for(auto& step : steps)
			controller->postJob([this, step] { step(topDialog()); });
		// Twice deferred: after the clicks the steps post.
		controller->postJob([this] {
			// If a step's click has already ended the box, topDialog finds nothing and no key is
			// sent.
			controller->postJob([this] {
				if(UModalDialog* dialog = topDialog())
					dialog->onKeyDown(UKeyCode(0, 6, 0));
			});
		});
		Alert::Result result = dialogImpl.run(configuration);
		// Drains the jobs still waiting, such as the deferred Escape after a click closed the box.
		// Left in the queue, they could close the next box or touch locals of a test that has
		// ended.
		controller->processAll();
		return result;
	}

	// A real click in the middle of the control of that tag.
	std::function<void(UModalDialog*)> click(int32 tag)
	{
		return [this, tag](UModalDialog* dialog) {
			// A failed assertion leaves only this step, not the test; run's Escape then ends the
			// box, so the answer becomes 0.
			ASSERT_NE(dialog, nullptr);
			UControl* control = controlOfTag(dialog, tag);
			ASSERT_NE(control, nullptr) << tag;
			// The middle in the control's own coordinates; localToWindow changes the point in
			// place to those the click needs.
			Point centre(control->getWidth() / 2, control->getHeight() / 2);
			control->localToWindow(centre);
			controller->postClick(platformOf(*dialog), centre.x, centre.y);
		};
	}

	static Alert::Configuration& configure(Alert::Configuration& configuration, int32 kind, const char16* message,
	                                       const char16* first, const char16* second, const char16* third)
	{
		// Sets the kind and all four texts, null becoming empty, so a configuration can be used
		// again without texts left over. Other settings, such as showSuppression, keep their
		// values.
		configuration.kind = kind;
		configuration.message = message ? message : u"";
		configuration.firstButton = first ? first : u"";
		configuration.secondButton = second ? second : u"";
		configuration.thirdButton = third ? third : u"";
		return configuration;
	}

	// Some tests register this object as a borrowed service. They must remove it from the registry
	// again before the fixture is destroyed.
	UAlert::DialogImpl dialogImpl;
};

} // namespace AlertBoxTesting

using namespace AlertBoxTesting;

TEST_F(AlertBoxTest, TheButtonPressedIsTheAnswer)
{
	struct Case
	{
		const char* name;
		const char16* buttons[3];
		// Counted from 1, as the answer is; the button's tag is 100 plus this number.
		int32 pressed;
	};
	const Case cases[] = {
	    {"one button", {nullptr, nullptr, nullptr}, 1},
	    {"two buttons, the second", {u"Save", u"Discard", nullptr}, 2},
	    {"two buttons, the first", {u"Save", u"Discard", nullptr}, 1},
	    {"three buttons, the third", {u"Save", u"Discard", u"Cancel"}, 3},
	    {"three buttons, the second", {u"Save", u"Discard", u"Cancel"}, 2},
	};
	for(const Case& c : cases)
	{
		Alert::Configuration configuration;
		configure(configuration, 0, u"Keep the changes?", c.buttons[0], c.buttons[1], c.buttons[2]);
		std::vector<std::string> titles;
		bool defaultIsFirst = false;
		Alert::Result result = run(configuration, {[&](UModalDialog* dialog) {
			                                           ASSERT_NE(dialog, nullptr) << c.name;
			                                           // Buttons carry the tags 101 to 103. Absent ones are
			                                           // skipped, so the collected titles also show how
			                                           // many buttons there are.
			                                           for(int32 tag = 101; tag <= 103; tag++)
				                                           if(UControl* button = controlOfTag(dialog, tag))
					                                           titles.push_back(nameOf(button));
			                                           defaultIsFirst = dialog->getDefaultButton() == controlOfTag(dialog, 101);
		                                           },
		                                           click(100 + c.pressed)});
		EXPECT_EQ(result.answer, c.pressed) << c.name;
		std::vector<std::string> expected;
		// A box without a first title still gets one button, labelled "OK"; the second and third
		// appear only when a title is given.
		expected.push_back(c.buttons[0] ? std::string(String(c.buttons[0]).text8()) : "OK");
		for(int32 index = 1; index < 3; index++)
			if(c.buttons[index])
				expected.push_back(String(c.buttons[index]).text8());
		EXPECT_EQ(titles, expected) << c.name;
		EXPECT_TRUE(defaultIsFirst) << c.name;
		EXPECT_TRUE(desktop->getModalStack().empty()) << c.name;
	}
}

TEST_F(AlertBoxTest, TheSkinBoxAndThePlatformsAlertsNumberTheButtonsAlike)
{
	// Pressed 0: closed without a button (Escape here, another end on the platform).
	struct Case
	{
		int32 buttons;
		int32 pressed;
	};
	// The order matters at the end: the last case has two buttons, and the check on the last
	// recorded alert expects just "Continue" and "Skip".
	const Case cases[] = {{1, 1}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {3, 3}, {2, 0}};
	const char16* titles[3] = {u"Continue", u"Skip", u"Cancel"};
	UI::Platform::Alert::AlertBinding platformAlerts;
	for(const Case& c : cases)
	{
		Alert::Configuration configuration;
		configure(configuration, 1, u"Install the libraries?", titles[0], c.buttons > 1 ? titles[1] : nullptr,
		          c.buttons > 2 ? titles[2] : nullptr);
		std::vector<std::function<void(UModalDialog*)>> steps;
		// With 0 pressed no step is posted, so the Escape that run sends closes the box and the
		// answer is 0.
		if(c.pressed > 0)
			steps.push_back(click(100 + c.pressed));
		const int32 drawn = run(configuration, steps).answer;
		// The platform's answer is scripted and has to be queued before the alert runs.
		headlessDialogs().answerAlert(UI::Platform::Headless::AlertAnswer{c.pressed, false});
		const int32 platform = platformAlerts.run(configuration).answer;
		EXPECT_EQ(drawn, c.pressed) << c.buttons << " buttons, pressed " << c.pressed;
		EXPECT_EQ(platform, c.pressed) << c.buttons << " buttons, pressed " << c.pressed;
	}
	// One record per case: the skin-drawn boxes run in the same loop leave none here.
	ASSERT_EQ(headlessDialogs().getAlerts().size(), std::size(cases));
	EXPECT_EQ(headlessDialogs().getAlerts().back().buttons, (std::vector<std::u16string>{u"Continue", u"Skip"}));

	// A caller that goes on only on its first button goes on through either.
	for(Alert::IDialog* service : {static_cast<Alert::IDialog*>(&dialogImpl), static_cast<Alert::IDialog*>(&platformAlerts)})
	{
		// The registry only borrows the service, so it is removed below while the object is still
		// alive.
		application->registry().set(Core::makeBorrowedRecord<Alert::IDialog>(service));
		// Repeated after each change to the registry, so that Alert::show uses the service now
		// registered.
		Alert::getDialog(true);
		auto clicked = std::make_shared<bool>(false);
		if(service == &dialogImpl)
			clickInNextAlert(101, clicked);
		else
			headlessDialogs().answerAlert(UI::Platform::Headless::AlertAnswer{1, false});
		EXPECT_EQ(Alert::show(1, u"Some files are old.", u"Continue", u"Cancel"), 1);
		// Only the skin-drawn box receives a real click; the platform's alert is answered by the
		// script, and the flag stays false.
		EXPECT_EQ(*clicked, service == &dialogImpl);
		controller->processAll();
		application->registry().remove(Alert::IDialog::interfaceName);
		Alert::getDialog(true);
	}
}

TEST_F(AlertBoxTest, TextsShowAsGivenAndAreNeverFormats)
{
	// Through the skin-drawn box and the platform's alerts alike.
	const char16* message = u"%s %n %d%% %x";
	// The texts are full of printf specifiers. Used as a format, "%d%%" would lose a percent sign
	// and "%s" would read an argument that was never passed.
	const char16* title = u"%s %n";
	Alert::Configuration configuration;
	configure(configuration, 0, message, title, u"%n%n%n", nullptr);
	std::string shownMessage;
	std::vector<std::string> shownTitles;
	Alert::Result result = run(configuration, {[&](UModalDialog* dialog) {
		                                           ASSERT_NE(dialog, nullptr);
		                                           UView* text = nullptr;
		                                           // Found by its class, whereas the buttons are found
		                                           // by their tags.
		                                           findChildViewOfClass(dialog, ViewClassFilter{"UTextView"}, text);
		                                           shownMessage = nameOf(text);
		                                           for(int32 tag = 101; tag <= 102; tag++)
			                                           shownTitles.push_back(nameOf(controlOfTag(dialog, tag)));
	                                           },
	                                           click(102)});
	EXPECT_EQ(result.answer, 2);
	EXPECT_EQ(shownMessage, "%s %n %d%% %x");
	EXPECT_EQ(shownTitles, (std::vector<std::string>{"%s %n", "%n%n%n"}));

	UI::Platform::Alert::AlertBinding platformAlerts;
	headlessDialogs().answerAlert(UI::Platform::Headless::AlertAnswer{1, false});
	EXPECT_EQ(platformAlerts.run(configuration).answer, 1);
	ASSERT_FALSE(headlessDialogs().getAlerts().empty());
	const UI::Platform::Headless::AlertRecord& shown = headlessDialogs().getAlerts().back();
	// Both percent signs of "%%" must still be there on the platform's side too.
	EXPECT_EQ(utf8Of(shown.message), "%s %n %d%% %x");
	EXPECT_EQ(shown.buttons, (std::vector<std::u16string>{u"%s %n", u"%n%n%n"}));
}

TEST_F(AlertBoxTest, ACallersViewShowsInPlaceOfTheMessage)
{
	// As the platform's alerts take it (the accessory view) and as the view form of show hands
	// it over (the callback); no message is needed either way.
	for(const bool asAccessory : {true, false})
	{
		// The test keeps its own reference, so the view can be handed to the box and still be
		// examined by the step.
		IPtr<UView> content = owned(new UView(Rect(0, 0, 120, 40), u"report"));
		Alert::Configuration configuration;
		// Neither message nor titles: the view alone must be enough for the box to open, with its
		// single default button.
		configure(configuration, 0, nullptr, nullptr, nullptr, nullptr);
		if(asAccessory)
			configuration.setAccessoryView(static_cast<FObject*>(content.get()));
		else
			configuration.setCallback(static_cast<FObject*>(content.get()));
		bool inBox = false;
		Alert::Result result = run(configuration, {[&](UModalDialog* dialog) {
			                                           ASSERT_NE(dialog, nullptr);
			                                           // Asked while the box is open, as the view's window
			                                           // is the dialog only as long as it sits inside it.
			                                           inBox = content->getWindow() == dialog;
		                                           },
		                                           click(101)});
		EXPECT_EQ(result.answer, 1) << asAccessory;
		EXPECT_TRUE(inBox) << asAccessory;
	}
}

TEST_F(AlertBoxTest, EscapeAnswersZeroAndTheNotAgainStateIsStillWritten)
{
	Alert::Configuration configuration;
	configure(configuration, 1, u"Replace the file?", u"Replace", u"Keep", u"Cancel");
	bool offered = false;
	std::string boxText;
	// Asks for the check box, which the step then looks up under tag 104.
	configuration.showSuppression = 1;
	Alert::Result result = run(configuration, {[&](UModalDialog* dialog) {
		                                           UControl* box = controlOfTag(dialog, 104);
		                                           offered = box != nullptr;
		                                           boxText = nameOf(box);
	                                           },
	                                           click(104)});
	EXPECT_TRUE(offered);
	EXPECT_EQ(boxText, "Please, don't ask again.");
	// A click on the check box does not end the dialog. The Escape sent by run does, hence the
	// answer 0 together with a state of 1.
	EXPECT_EQ(result.answer, 0);
	EXPECT_EQ(result.suppressionState, 1);

	// Without the option the state stays as it was.
	Alert::Configuration plain;
	configure(plain, 2, u"Done.", nullptr, nullptr, nullptr);
	// No steps, so the box is closed by Escape alone.
	result = run(plain, {});
	EXPECT_EQ(result.answer, 0);
	EXPECT_EQ(result.suppressionState, 0);
}

TEST_F(AlertBoxTest, TheMessageIsOneValueAndNoMessageShowsNothing)
{
	IPtr<UAlertController> alert = owned(new UAlertController(0, u"Hello", nullptr, nullptr, u"No", nullptr, true));
	// Taken before the first lookup, because the message value is created on demand: however often
	// and by whichever of its two names it is asked for, the count may grow by one only.
	const int32 before = alert->getValueCount();
	Binding::Value* message = alert->getValue("message");
	ASSERT_NE(message, nullptr);
	EXPECT_EQ(alert->getValue("messageVal"), message);
	EXPECT_EQ(alert->getValue("message"), message);
	EXPECT_EQ(alert->getValueCount(), before + 1);
	String text;
	message->toString(text);
	EXPECT_EQ(std::string(text.text8()), "Hello");
	EXPECT_EQ(message->getTag(), 100);
	// Follows from the constructor call above: "No" is the second button's title, the null after
	// it means no third button, and the final true offers the not-again option.
	EXPECT_TRUE(alert->getFlag("hasButton2"));
	EXPECT_FALSE(alert->getFlag("hasButton3"));
	EXPECT_TRUE(alert->getFlag("hasNotAgainOption"));
	EXPECT_TRUE(alert->getFlag("isWarning"));
	EXPECT_TRUE(alert->getFlag("skipAddStandardButtons"));
	EXPECT_FALSE(alert->getFlag("anything else"));
	// A null message creates no value at all, not an empty one.
	IPtr<UAlertController> silent = owned(new UAlertController(2, nullptr, nullptr, nullptr, nullptr, nullptr, false));
	EXPECT_EQ(silent->getValue("message"), nullptr);

	Alert::Configuration empty;
	bool sawLoop = false;
	// Runs inside the box's loop if one opens, and otherwise in processAll, where no dialog is
	// found and the flag stays false.
	controller->postJob([&] { sawLoop = topDialog() != nullptr; });
	Alert::Result result = dialogImpl.run(empty);
	controller->processAll();
	// -1 says that no box was shown, as distinct from 0 for one closed without a button.
	EXPECT_EQ(result.answer, -1);
	EXPECT_FALSE(sawLoop);
	EXPECT_EQ(result.object, nullptr);
}

TEST_F(AlertBoxTest, TheSkinsTemplateWinsAndTheIconShows)
{
	Alert::Configuration configuration;
	configure(configuration, 0, u"Built in", nullptr, nullptr, nullptr);
	// Stays empty if the icon is not found, so the comparison with one expected pixel fails.
	std::vector<uint32> iconPixels;
	bool iconIsImage = false;
	Alert::Result result = run(configuration, {[&](UModalDialog* dialog) {
		                                           ASSERT_NE(dialog, nullptr);
		                                           UView* icon = nullptr;
		                                           findChildViewOfClass(dialog, ViewClassFilter{"UImageView"}, icon);
		                                           iconIsImage = icon != nullptr;
		                                           if(!icon)
			                                           return;
		                                           // Drawing has to be finished before the picture is
		                                           // saved and the pixel read.
		                                           controller->flush();
		                                           savePicture(platformOf(*dialog), "alert-box.png");
		                                           // The middle of the icon, converted to window
		                                           // coordinates below because pixelAt reads from the
		                                           // dialog's window.
		                                           Point middle(icon->getWidth() / 2, icon->getHeight() / 2);
		                                           icon->localToWindow(middle);
		                                           iconPixels.push_back(platformOf(*dialog)->pixelAt(middle.x, middle.y));
	                                           },
	                                           click(101)});
	EXPECT_EQ(result.answer, 1);
	EXPECT_TRUE(iconIsImage);
	uint32 expected = 0;
	// The expected colour comes from the headless icon factory, so the test does not repeat its
	// value.
	ASSERT_TRUE(UI::Platform::Headless::HeadlessIconFactory::iconColor("kIconExclamation", expected));
	EXPECT_EQ(iconPixels, std::vector<uint32>{expected});

	// From here on the skin has an "AlertBox" template of its own, with a size that can be
	// recognised: '0,0,240,90' makes a box of 240 by 90.
	ASSERT_TRUE(UIWizard::getInstance()->parseDescription(
	    "<skin><templates><template name='AlertBox' size='0,0,240,90'>"
	    "<textview name='message' size='10,10,230,40'/>"
	    "<button name='button1' size='150,50,230,80'/>"
	    "<button name='button2' size='50,50,130,80'/>"
	    "</template></templates></skin>"));
	configure(configuration, 2, u"From the skin", nullptr, u"Two", nullptr);
	Point size;
	result = run(configuration, {[&](UModalDialog* dialog) {
		                             ASSERT_NE(dialog, nullptr);
		                             // Copied while the dialog is open; it no longer exists once
		                             // run has returned.
		                             size = dialog->getSize();
	                             },
	                             click(101)});
	EXPECT_EQ(result.answer, 1);
	EXPECT_EQ(size, Point(240, 90));
}

TEST_F(AlertBoxTest, TheOlderInterfaceAsksTheRegisteredDialog)
{
	// The interface's id also serves as the class id under which the factory finds the object.
	IPtr<FUnknown> made = owned(ClassFactory::instance()->createByCID(IAlert::iid));
	ASSERT_NE(made, nullptr);
	IAlert* alert = nullptr;
	ASSERT_EQ(made->queryInterface(IAlert::iid, reinterpret_cast<void**>(&alert)), ResultOk);
	// What the factory hands out is the one shared instance, not a new object for each request.
	EXPECT_EQ(alert, static_cast<IAlert*>(&UAlertImp::instance()));
	// Without a message no box opens, and the older interface reports 0 where the newer one gives
	// -1.
	EXPECT_EQ(alert->alert(nullptr, u"OK", nullptr, nullptr), 0);

	UController::instance().setIdleSuspended(true);
	// While idle processing is suspended the factory refuses to make the object. The suspension
	// has to end before the question below, whose box needs a running loop.
	EXPECT_EQ(ClassFactory::instance()->createByCID(IAlert::iid), nullptr);
	UController::instance().setIdleSuspended(false);

	// With the skin-drawn box as the service, a question comes back with its state.
	application->registry().set(Core::makeBorrowedRecord<Alert::IDialog>(&dialogImpl));
	Alert::getDialog(true);
	// The order of the two jobs counts: the check box must be set first, because pressing the
	// second button ends the box.
	controller->postJob([this] {
		if(UModalDialog* dialog = topDialog())
			if(UControl* box = controlOfTag(dialog, 104))
				box->getValue()->performEdit(1);
	});
	controller->postJob([this] {
		if(UModalDialog* dialog = topDialog())
			if(UControl* second = controlOfTag(dialog, 102))
				second->getValue()->performEdit(1);
	});
	bool notAgain = false;
	// The second button answers 2, and the state of the check box comes back through the pointer.
	EXPECT_EQ(alert->ask(u"Again?", u"Yes", u"No", nullptr, &notAgain), 2);
	EXPECT_TRUE(notAgain);
	controller->processAll();
	// The record points to a member of the fixture, so it must go before the fixture does.
	application->registry().remove(Alert::IDialog::interfaceName);
	Alert::getDialog(true);
}

// Does not use the fixture, since each case decides for itself whether a platform is installed and
// of what sort.
TEST(AlertBoxRegistration, TheSkinDrawsTheAlertsWhereThePlatformHasNone)
{
	struct Case
	{
		const char* name;
		// When false, nothing is installed and nativeAlerts has no effect.
		bool platform;
		bool nativeAlerts;
		bool skinDrawn;
	};
	const Case cases[] = {
	    {"no platform", false, true, true},
	    {"a platform with alerts", true, true, false},
	    {"a platform without alerts", true, false, true},
	};
	for(const Case& c : cases)
	{
		if(c.platform)
		{
			UI::Platform::Headless::Options options = HeadlessTesting::testOptions();
			options.nativeAlerts = c.nativeAlerts;
			EXPECT_TRUE(UI::Platform::Headless::install(options)) << c.name;
		}
		// A fresh context for each case, so no registration carries over from the one before.
		Core::ComponentContext context;
		UAppServices::registerAlertDialog(context.registry());
		// The registry keeps an untyped pointer, so it is cast back to the interface before
		// dynamic_cast can tell which class was registered.
		auto* service = static_cast<Alert::IDialog*>(context.find(Core::StringView(Alert::IDialog::interfaceName)).object);
		EXPECT_NE(service, nullptr) << c.name;
		EXPECT_EQ(dynamic_cast<UAlert::DialogImpl*>(service) != nullptr, c.skinDrawn) << c.name;
		EXPECT_EQ(dynamic_cast<UI::Platform::Alert::AlertBinding*>(service) != nullptr, !c.skinDrawn) << c.name;
		// A registered dialog is left alone.
		UAppServices::registerAlertDialog(context.registry());
		// Registering a second time must leave the first object in place, shown by the unchanged
		// address.
		EXPECT_EQ(context.find(Core::StringView(Alert::IDialog::interfaceName)).object, static_cast<void*>(service)) << c.name;
		// Undone inside the loop because the next case may install a platform with other options.
		if(c.platform)
			UI::Platform::Headless::uninstall();
	}
}

} // namespace Quillmark::WindowTesting
