#include "gui/tests/WindowTestSupport.h"

#include "base/values/IntValue.h"
#include "components/FComponentRegistry.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/ControlFilters.h"
#include "gui/controls/PopupTemplate.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UPlatformControl.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/ViewFilters.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace Quillmark::WindowTesting {

namespace {

constexpr FUID kPopupTestControllerId{0x5D0C2A41, 0x7E1B4F3A, 0x9A62C0D4, 0x11E8B7F5};

// The controllers the registry makes for "PopupTestController": they remember the context they
// were made for and count how many are alive.
class MadePopupController : public RecordingController
{
public:
	explicit MadePopupController(FUnknown* context) : context(context) { alive()++; }
	~MadePopupController() override { alive()--; }
	static int32& alive()
	{
		static int32 count = 0;
		return count;
	}
	FUnknown* context;
};

FUnknown* makePopupTestController(FUnknown* context, FComponentDescription*)
{
	return static_cast<IController*>(new MadePopupController(context));
}

FUnknown* unknownOf(IController* controller)
{
	return controller;
}

class PopupTemplateTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		// Two monitors side by side; the work areas leave out a bar at the top of the first and
		// one at the bottom of the second.
		UI::Platform::Headless::Monitor main;
		main.frame = {{0, 0}, {1920, 1080}};
		main.workArea = {{0, 25}, {1920, 1055}};
		UI::Platform::Headless::Monitor right;
		right.frame = {{1920, 0}, {1280, 1024}};
		right.workArea = {{1920, 0}, {1280, 1000}};
		controller->setMonitors({main, right});

		ASSERT_TRUE(wizard.parseDescription("<skin><templates>"
		                                    "<template name='Picker' size='0,0,120,80'/>"
		                                    "<template name='PickerDialog' buttons='ok cancel' size='0,0,120,80'/>"
		                                    "<template name='Notice' buttons='ok' size='0,0,120,80'/>"
		                                    "<template name='Tall' size='0,0,100,2000'/>"
		                                    "<template name='Placed' style='rememberpos' size='0,0,120,80'/>"
		                                    "</templates></skin>"));
		current = std::make_unique<UIWizard::AlternateWizard>(&wizard);
		owner = owned(new RecordingController);
		value = owned(new Binding::IntValue(0, 1));
	}
	void TearDown() override
	{
		if(window)
			window->closeAndRelease();
		window.reset();
		current.reset();
		WindowCoreTest::TearDown();
	}

	// A control at (10, 10) of a window whose frame starts at the point.
	UControl* placeControl(const Point& windowOrigin)
	{
		if(window)
			window->closeAndRelease();
		window = makeWindow(Rect(windowOrigin.x, windowOrigin.y, windowOrigin.x + 200, windowOrigin.y + 100));
		auto* control = new UControl(Rect(10, 10, 40, 30), u"opener", value, 0);
		window->addView(control);
		return control;
	}
	static Point rawAnchor(UControl* control)
	{
		Point anchor(control->getFrameRect().left, control->getFrameRect().top);
		control->getParent()->localToScreen(anchor);
		return anchor;
	}

	UIWizard wizard;
	std::unique_ptr<UIWizard::AlternateWizard> current;
	IPtr<RecordingController> owner;
	IPtr<Binding::IntValue> value;
	IPtr<CountedWindow> window;
};

} // namespace

TEST_F(PopupTemplateTest, AttributesAreSetTogetherRemovedTogetherAndNotCopied)
{
	UControl* control = placeControl(Point(100, 100));
	const uint32 before = owner->getRefCount();
	setPopupTemplateAttributes(control, "Picker", owner, "SomeController");
	EXPECT_STREQ(getPopupTemplateName(control), "Picker");
	EXPECT_NE(control->find("popupTemplateController"), nullptr);
	EXPECT_NE(control->find("popupTemplateCreateController"), nullptr);
	EXPECT_EQ(owner->getRefCount(), before + 1) << "the control holds the controller";

	IPtr<CmObject> copy = owned(control->clone());
	auto* copied = castTo<UControl>(copy.get());
	ASSERT_NE(copied, nullptr);
	EXPECT_EQ(getPopupTemplateName(copied), nullptr);
	EXPECT_EQ(copied->find("popupTemplateController"), nullptr);
	EXPECT_EQ(copied->find("popupTemplateCreateController"), nullptr);
	EXPECT_EQ(owner->getRefCount(), before + 1);

	for(const char8* empty : {"", static_cast<const char8*>(nullptr)})
	{
		setPopupTemplateAttributes(control, "Picker", owner, "SomeController");
		setPopupTemplateAttributes(control, empty, owner, "SomeController");
		EXPECT_EQ(getPopupTemplateName(control), nullptr);
		EXPECT_EQ(control->find("popupTemplateController"), nullptr);
		EXPECT_EQ(control->find("popupTemplateCreateController"), nullptr);
		EXPECT_EQ(owner->getRefCount(), before);
	}
}

TEST_F(PopupTemplateTest, TheControllerComesFromTheControlItsValueOrAClassMadeForTheOpening)
{
	FComponentRegistry* registry = FComponentRegistry::instance();
	ASSERT_NE(registry, nullptr);
	registry->registerComponent("IController", u"PopupTestController", makePopupTestController, 1,
	                            kPopupTestControllerId);
	IPtr<RecordingController> listener = owned(new RecordingController);
	value->setListener(unknownOf(listener), 0, false);

	struct Case
	{
		const char* name;
		const char8* templateName;
		bool withController;
		const char8* createName;
		IController* expected; // null: one made for the opening
		bool asDialog;
		int32 cancelTag;
	};
	const std::vector<Case> cases{
	    {"the control's controller", "PickerDialog", true, nullptr, owner, false, -1},
	    {"the value's listener without one", "Picker", false, nullptr, listener, false, -2},
	    // A class nobody registered falls back, and never makes a dialog.
	    {"unknown class: the control's", "PickerDialog", true, "NoSuchController", owner, false, -1},
	    {"unknown class: the listener", "PickerDialog", false, "NoSuchController", listener, false, -1},
	    {"made for a dialog template", "PickerDialog", true, "PopupTestController", nullptr, true, -1},
	    {"made, dialog without Cancel", "Notice", true, "PopupTestController", nullptr, true, -2},
	    {"made for a plain template", "Picker", true, "PopupTestController", nullptr, false, -2},
	};
	for(const Case& c : cases)
	{
		UControl* control = placeControl(Point(100, 100));
		setPopupTemplateAttributes(control, c.templateName, c.withController ? owner.get() : nullptr, c.createName);
		{
			PopupTemplateOpening opening;
			ASSERT_TRUE(preparePopupTemplate(control, opening)) << c.name;
			ASSERT_NE(opening.content, nullptr) << c.name;
			EXPECT_EQ(opening.parentWindow, window.get()) << c.name;
			EXPECT_EQ(opening.asDialog, c.asDialog) << c.name;
			EXPECT_EQ(opening.cancelTag, c.cancelTag) << c.name;
			EXPECT_EQ(opening.ownController, c.expected == nullptr) << c.name;
			if(c.expected)
				EXPECT_EQ(opening.controller.get(), c.expected) << c.name;
			else
			{
				auto* made = dynamic_cast<MadePopupController*>(opening.controller.get());
				ASSERT_NE(made, nullptr) << c.name;
				// Made in the context of the control's controller.
				EXPECT_EQ(CmObject::fromUnknown(made->context), static_cast<CmObject*>(owner.get())) << c.name;
				EXPECT_EQ(MadePopupController::alive(), 1) << c.name;
			}
		}
		EXPECT_EQ(MadePopupController::alive(), 0) << c.name << ": the opening's controller goes with it";
	}
	value->setListener(nullptr, 0, false);
	registry->removeComponent(kPopupTestControllerId);
}

TEST_F(PopupTemplateTest, NothingOpensWithoutEnabledValueNameControllerWindowOrTemplate)
{
	PopupTemplateOpening opening;
	UControl* control = placeControl(Point(100, 100));
	setPopupTemplateAttributes(control, "Picker", owner, nullptr);
	ASSERT_TRUE(preparePopupTemplate(control, opening));

	// A disabled value keeps the template shut, its views unbuilt.
	value->setEnabled(false);
	EXPECT_FALSE(preparePopupTemplate(control, opening));
	EXPECT_EQ(opening.content, nullptr);
	EXPECT_FALSE(openPopupTemplate(control));
	value->setEnabled(true);

	setPopupTemplateAttributes(control, "NoSuchTemplate", owner, nullptr);
	EXPECT_FALSE(preparePopupTemplate(control, opening));

	// Neither a controller of its own nor a listener of its value.
	setPopupTemplateAttributes(control, nullptr, nullptr, nullptr);
	setPopupTemplateAttributes(control, "Picker", nullptr, nullptr);
	EXPECT_FALSE(preparePopupTemplate(control, opening));

	// Outside any window.
	IPtr<UControl> loose = owned(new UControl(Rect(0, 0, 10, 10), nullptr, value, 0));
	setPopupTemplateAttributes(loose, "Picker", owner, nullptr);
	EXPECT_FALSE(preparePopupTemplate(loose, opening));
	EXPECT_FALSE(preparePopupTemplate(nullptr, opening));
	EXPECT_EQ(opening.controller, nullptr);
}

TEST_F(PopupTemplateTest, AnOpeningShowsTheTemplateAsAPopupAtTheAnchor)
{
	UControl* control = placeControl(Point(300, 200));
	setPopupTemplateAttributes(control, "Picker", owner, nullptr);
	PopupTemplateOpening opening;
	ASSERT_TRUE(preparePopupTemplate(control, opening));
	const Point anchor = opening.anchor;
	opening = PopupTemplateOpening();
	ASSERT_TRUE(openPopupTemplate(control));
	UDesktop* desktop = UDesktop::getInstance();
	UDesktop::WindowList popups =
	    desktop->collectWindowsIf([](UWindow* each) { return each->getWindowType() == UWindow::kPopupWindow; });
	ASSERT_EQ(popups.size(), 1u);
	UWindow* popup = popups.front();
	EXPECT_TRUE(popup->isOpen());
	EXPECT_EQ(popup->getPosition(), anchor);
	// The template's existing controller stays with the template, not the popup.
	EXPECT_EQ(popup->getController(), nullptr);
	EXPECT_TRUE(popup->hasStyle(UWindow::kStyleCloseOnEnter) && popup->hasStyle(UWindow::kStyleCloseOnEscape));
	EXPECT_EQ(popup->getOwnerWindow(), static_cast<UWindow*>(window.get()));
	popup->closeAndRelease();
}

TEST_F(PopupTemplateTest, ADialogTemplateWithAControllerOfItsOwnRunsAsAModalDialog)
{
	FComponentRegistry* registry = FComponentRegistry::instance();
	ASSERT_NE(registry, nullptr);
	registry->registerComponent("IController", u"PopupTestController", makePopupTestController, 1,
	                            kPopupTestControllerId);
	UControl* control = placeControl(Point(300, 200));
	setPopupTemplateAttributes(control, "PickerDialog", owner, "PopupTestController");
	PopupTemplateOpening opening;
	ASSERT_TRUE(preparePopupTemplate(control, opening));
	ASSERT_TRUE(opening.asDialog);
	const Point anchor = opening.anchor;
	opening = PopupTemplateOpening();
	UDesktop* desktop = UDesktop::getInstance();
	bool seen = false;
	controller->postJob([&] {
		ASSERT_FALSE(desktop->getModalStack().empty());
		UWindow* dialog = desktop->getModalStack().back();
		seen = dialog->isTypeOf("UModalDialog") && dialog->getPosition() == anchor &&
		       dialog->getOwnerWindow() == static_cast<UWindow*>(window.get());
		dialog->requestClose();
	});
	EXPECT_TRUE(openPopupTemplate(control));
	EXPECT_TRUE(seen);
	EXPECT_TRUE(desktop->getModalStack().empty());
	controller->processAll();
	EXPECT_EQ(MadePopupController::alive(), 0);
}

TEST_F(PopupTemplateTest, ThePopupStaysOnTheWorkAreaOfTheControlsMonitor)
{
	struct Case
	{
		const char* name;
		const char8* templateName;
		Point windowOrigin;
		Point expected; // (INT32_MIN, 0): where the control is
	};
	const Point atControl(INT32_MIN, 0);
	const std::vector<Case> cases{
	    {"room enough", "Picker", Point(300, 300), atControl},
	    // Near the bottom-right corner of the second monitor: 8 units off its work area.
	    {"pushed off the corner", "Picker", Point(3150, 990), Point(3200 - 8 - 120, 1000 - 8 - 80)},
	    // Under the first monitor's top bar.
	    {"pushed below the bar", "Picker", Point(600, 0), Point(610, 25 + 8)},
	    // Taller than the work area: its top stays at the area's top.
	    {"taller than the area", "Tall", Point(500, 300), Point(510, 25)},
	    // A template that places its own window keeps the control's place.
	    {"keeps its own position", "Placed", Point(3150, 990), atControl},
	};
	for(const Case& c : cases)
	{
		UControl* control = placeControl(c.windowOrigin);
		setPopupTemplateAttributes(control, c.templateName, owner, nullptr);
		PopupTemplateOpening opening;
		ASSERT_TRUE(preparePopupTemplate(control, opening)) << c.name;
		const Point expected = c.expected == atControl ? rawAnchor(control) : c.expected;
		EXPECT_EQ(opening.anchor, expected) << c.name;
		EXPECT_EQ(opening.keepsPosition, c.templateName == std::string("Placed")) << c.name;
	}
}

TEST(PopupAnchorFitTest, InsideTheMarginWhenItFitsElseTheNearEdgesWin)
{
	struct Case
	{
		const char* name;
		Point anchor;
		Point size;
		Rect area;
		Point expected;
	};
	const Rect area(0, 0, 1000, 1000);
	const std::vector<Case> cases{
	    {"untouched", Point(100, 100), Point(50, 50), area, Point(100, 100)},
	    {"into the margin at the near edges", Point(2, 3), Point(50, 50), area, Point(8, 8)},
	    {"into the margin at the far edges", Point(990, 999), Point(50, 50), area, Point(942, 942)},
	    // Wider than the inner area but not than the area: held inside the area itself.
	    {"wider than the inner area", Point(500, 100), Point(990, 50), area, Point(10, 100)},
	    {"wider than the area", Point(500, 100), Point(2000, 50), area, Point(0, 100)},
	    {"taller than the area", Point(100, 700), Point(50, 3000), area, Point(100, 0)},
	    // Anchor plus size beyond the integer range does not wrap.
	    {"anchor at the end of the range", Point(INT32_MAX - 10, INT32_MAX - 10), Point(100, 100), area,
	     Point(892, 892)},
	    {"area as large as the range", Point(INT32_MAX - 5, 0), Point(100, 100), Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX),
	     Point(INT32_MAX - 108, 0)},
	};
	for(const Case& c : cases)
		EXPECT_EQ(fitPopupAnchor(c.anchor, c.size, c.area), c.expected) << c.name;
}

// ---- filters ----

class ControlFiltersTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		window = makeWindow();
		value = owned(new Binding::IntValue(0, 1));
		other = owned(new Binding::IntValue(0, 1));
		open = new UControl(Rect(0, 0, 20, 20), u"open", value, 0);
		closed = new UControl(Rect(30, 0, 50, 20), u"closed", value, 0);
		button = new UPlatformTextButton(Rect(60, 0, 100, 20), other, u"OK");
		plain = new UView(Rect(0, 30, 20, 50), u"plain");
		for(UView* view : {static_cast<UView*>(open), static_cast<UView*>(closed), static_cast<UView*>(button), plain})
			window->addView(view);
		window->open();
		closed->close();
	}
	void TearDown() override
	{
		window->closeAndRelease();
		window.reset();
		WindowCoreTest::TearDown();
	}

	IPtr<CountedWindow> window;
	IPtr<Binding::IntValue> value, other;
	UControl* open = nullptr;
	UControl* closed = nullptr;
	UControl* button = nullptr;
	UView* plain = nullptr;
};

TEST_F(ControlFiltersTest, ValueFiltersAskForTheValueTheOpenStateAndTheEnabledState)
{
	ASSERT_TRUE(open->isOpen());
	ASSERT_FALSE(closed->isOpen());
	const auto any = ControlFilters::findControl();
	const auto bound = ControlFilters::findControlForValue(value);
	const auto visible = ControlFilters::findVisibleControlWithValue(value);
	const auto usable = ControlFilters::findVisibleEnabledControlWithValue(value);
	struct Case
	{
		const char* name;
		const UView* view;
		bool any, bound, visible, usable;
	};
	const std::vector<Case> cases{
	    {"open control", open, true, true, true, true},
	    {"closed control", closed, true, true, false, false},
	    {"other value", button, true, false, false, false},
	    {"plain view", plain, false, false, false, false},
	    {"no view", nullptr, false, false, false, false},
	};
	for(const Case& c : cases)
	{
		EXPECT_EQ(any->test(c.view), c.any) << c.name;
		EXPECT_EQ(bound->test(c.view), c.bound) << c.name;
		EXPECT_EQ(visible->test(c.view), c.visible) << c.name;
		EXPECT_EQ(usable->test(c.view), c.usable) << c.name;
	}
	// A disabled value disables its controls.
	value->setEnabled(false);
	EXPECT_TRUE(visible->test(open));
	EXPECT_FALSE(usable->test(open));

	ControlFilters::ValueControlFilter record{value, false, false};
	EXPECT_TRUE(ControlFilters::matchesValue(open, record));
	EXPECT_FALSE(ControlFilters::matchesValue(closed, record));
	record.includeClosed = true;
	EXPECT_TRUE(ControlFilters::matchesValue(closed, record));
	record.focusableOnly = true;
	EXPECT_FALSE(ControlFilters::matchesValue(closed, record));
	closed->setFocusEnabled(true);
	EXPECT_TRUE(ControlFilters::matchesValue(closed, record));
	record.value = other;
	EXPECT_FALSE(ControlFilters::matchesValue(closed, record));
	EXPECT_FALSE(ControlFilters::matchesValue(plain, {nullptr, false, true}));
}

TEST_F(ControlFiltersTest, ButtonPredicatesAndCommandsCompareExactly)
{
	EXPECT_TRUE(ControlFilters::canBeDefault(button));
	EXPECT_FALSE(ControlFilters::canBeDefault(open));
	EXPECT_FALSE(ControlFilters::isStdDefault(button));
	button->setStdDefControl(true);
	EXPECT_TRUE(ControlFilters::isStdDefault(button));
	EXPECT_TRUE(ControlFilters::isPluggable(open));
	for(auto predicate : {ControlFilters::canBeDefault, ControlFilters::isStdDefault, ControlFilters::isPluggable})
	{
		EXPECT_FALSE(predicate(plain));
		EXPECT_FALSE(predicate(nullptr));
	}

	struct Case
	{
		const char8* category;
		const char8* name;
		bool matches;
	};
	open->setString8("commandCategory", "Edit");
	open->setString8("commandName", "Copy");
	const std::vector<Case> cases{
	    {"Edit", "Copy", true}, {"Edit ", "Copy", false}, {"edit", "Copy", false},
	    {"Edit", "copy", false}, {"Edi", "Copy", false},  {nullptr, "Copy", false},
	};
	for(const Case& c : cases)
		EXPECT_EQ(ControlFilters::hasCommand(open, c.category, c.name), c.matches)
		    << (c.category ? c.category : "(null)") << "|" << c.name;
	// Only the category given: no command.
	closed->setString8("commandCategory", "Edit");
	EXPECT_FALSE(ControlFilters::hasCommand(closed, "Edit", ""));
	plain->setString8("commandCategory", "Edit");
	plain->setString8("commandName", "Copy");
	EXPECT_FALSE(ControlFilters::hasCommand(plain, "Edit", "Copy"));

	// Focus takers must accept the focus and be enabled.
	open->setFocusEnabled(true);
	EXPECT_TRUE(ViewFilters::canFocus()(open));
	value->setEnabled(false);
	EXPECT_FALSE(ViewFilters::canFocus()(open));
	EXPECT_FALSE(ViewFilters::canFocus()(plain));
}

} // namespace Quillmark::WindowTesting
