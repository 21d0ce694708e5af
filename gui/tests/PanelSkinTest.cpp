// The skin elements of knobs, hover pads, extensible, alternative and expandable views: each
// made by the wizard with its style keywords, numbers and templates.

#include "ViewCreationSupport.h"

#include "base/values/IntValue.h"
#include "gui/app/UController.h"
#include "gui/controls/UHoverPad.h"
#include "gui/skin/UIWizard.h"
#include "gui/views/UAlternateView.h"
#include "gui/views/UExpandView.h"
#include "gui/views/UExtensibleView.h"
#include "gui/views/UKnob.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

#include <functional>
#include <memory>
#include <vector>
#include <string>

namespace Quillmark::HeadlessTesting {

// Elements find their value by name through the controller: name='on' leads to a value that is
// already 1. The views that depend on it therefore start switched on or expanded.
class PanelSkinTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		controller = owned(new ViewCreationTesting::RecordingController);
		on = owned(new Binding::IntValue(0, 1));
		on->setValue(1);
		// The controller is given a bare pointer, so its entry gets a reference of its own beside
		// the one the fixture holds.
		on->addRef();
		controller->values["on"] = on.get();
		// The call returns the former setting, which TearDown puts back because the controller is
		// shared by the process. Without animation, sizes can be checked as soon as a view is
		// made.
		animations = UController::instance().setAnimationAllowed(false);
	}
	void TearDown() override
	{
		UController::instance().setAnimationAllowed(animations);
		on.reset();
		controller.reset();
		HeadlessTest::TearDown();
		// Last of all, so that the wizards are still there while the base class takes its window
		// down.
		wizards.clear();
	}
	// The element, inside a template of its own, made and put into the window.
	UView* make(const std::string& element)
	{
		// A fresh wizard per element: a second description would keep the first one's templates.
		wizards.push_back(std::make_unique<UIWizard>());
		UIWizard& wizard = *wizards.back();
		const std::string skin = "<skin><templates>"
		                         "<template name='part' size='0,0,60,40'><view size='0,0,60,40'/></template>"
		                         "<template name='case' size='0,0,300,200'>" +
		                         element + "</template></templates></skin>";
		// A skin that cannot be parsed gives null, which the calling test reports under the name
		// of its case.
		if(!wizard.parseDescription(skin.c_str()))
			return nullptr;
		// In force until this method returns, and so for the whole of createView, in which the
		// elements ask for the template "part".
		UIWizard::AlternateWizard current(&wizard);
		UView* made = wizard.createView("case", controller.get(), nullptr);
		if(!made)
			return nullptr;
		window->addView(made);
		// If the element made no view, the surrounding "case" view comes back instead of null. The
		// case with a missing base relies on this: it gets a view, but not an extensible one.
		return made->getChildCount() == 1 ? made->getChild(0) : made;
	}

	// Held by pointer, so a growing vector moves the pointers and not the wizards the earlier
	// views came from.
	std::vector<std::unique_ptr<UIWizard>> wizards;
	IPtr<ViewCreationTesting::RecordingController> controller;
	IPtr<Binding::IntValue> on;
	bool animations = true;
};

TEST_F(PanelSkinTest, EachElementMakesItsViewWithItsStyleAndSettings)
{
	struct Case
	{
		const char* name;
		std::string element;
		std::function<void(UView*)> check;
	};
	const Case cases[] = {
	    {"knob", "<knob name='on' size='0,0,40,40' style='popup-slider invert rotate-handle'/>",
	     [this](UView* view) {
		     auto* knob = castTo<UKnob>(view);
		     ASSERT_NE(knob, nullptr);
		     // Each keyword of the style adds one bit: 0x2, 0x8 and 0x100 make 0x10A. A keyword
		     // that was not understood would leave its bit out.
		     EXPECT_EQ(knob->getStyle(), 0x2 | 0x8 | 0x100);
		     EXPECT_EQ(knob->getValue(), on.get());
	     }},
	    {"hover pad", "<hoverpad name='on' size='0,0,40,40' style='hesitate modified' show-delay='120' hide-delay='300'/>",
	     [](UView* view) {
		     auto* pad = castTo<UHoverPad>(view);
		     ASSERT_NE(pad, nullptr);
		     EXPECT_EQ(pad->getStyle(), 0x1 | 0x4);
		     EXPECT_EQ(pad->getShowDelay(), 120);
		     EXPECT_EQ(pad->getHideDelay(), 300);
	     }},
	    {"extensible", "<extensible name='on' size='0,0,300,200' base='part' extension='part' style='right separator'/>",
	     [](UView* view) {
		     auto* extensible = castTo<UExtensibleView>(view);
		     ASSERT_NE(extensible, nullptr);
		     EXPECT_EQ(extensible->getStyle(), 0x40 | 0x1);
		     EXPECT_NE(extensible->getBaseView(), nullptr);
		     EXPECT_NE(extensible->findExtension(), nullptr) << "the value is on";
	     }},
	    {"extensible without its base", "<extensible name='on' size='0,0,300,200' base='missing' extension='part'/>",
	     [](UView* view) { EXPECT_EQ(castTo<UExtensibleView>(view), nullptr); }},
	    {"alternative", "<alternative name='on' size='0,0,60,40' style='resizeToChild alwaysActive'>"
	                    "<view size='0,0,60,40'/><view size='0,0,60,40'/></alternative>",
	     [this](UView* view) {
		     auto* alternative = castTo<UAlternateView>(view);
		     ASSERT_NE(alternative, nullptr);
		     EXPECT_EQ(alternative->getStyle(), 0x1 | 0x8);
		     EXPECT_EQ(alternative->getValue(), on.get());
		     EXPECT_EQ(alternative->getChildCount(), 2);
	     }},
	    {"expandable", "<expandable name='on' size='0,0,60,40' base='part' expandtemplate='part' id='x'"
	                   " style='vertical start-expand no-showrect'/>",
	     [](UView* view) {
		     auto* section = castTo<UExpandView>(view);
		     ASSERT_NE(section, nullptr);
		     EXPECT_EQ(section->getStyle(), 0x1 | 0x2 | 0x80);
		     EXPECT_STREQ(section->getID(), "x");
		     EXPECT_TRUE(section->isExpanded()) << "started expanded: the value is on";
		     // The base "part" is 40 high and the expanded "part" below it another 40, which makes
		     // 80; collapsed, the height would be that of the base alone.
		     EXPECT_EQ(section->getHeight(), 80);
	     }},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		UView* view = make(c.element);
		// A null view ends the whole test, and the cases after it do not run.
		ASSERT_NE(view, nullptr);
		// An ASSERT inside a check leaves only that lambda, so the remaining cases still run.
		c.check(view);
	}
}

} // namespace Quillmark::HeadlessTesting
