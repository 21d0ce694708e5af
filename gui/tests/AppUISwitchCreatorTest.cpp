// The switch creator's instances built from skin nodes: the composition chosen from title,
// title value, symbol and "custom-draw", the errors of a node with none, the aux-command state,
// the custom-draw look-up through the controller, the dialog button's press and picture, and a
// dialog button described in code without a rectangle.

#include "AppUICreatorTestSupport.h"
#include "ViewTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/builder/CustomDrawRenderer.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/core/ControlDesc.h"
#include "gui/menus/UKeyCode.h"
#include "gui/view/URenderWindow.h"
#include "platform/headless/PngWriter.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::CreatorTesting {
namespace {

using namespace Controls;

// Writes down each notification of a value as its number at that moment, so the log shows how many
// came and in what order: "11" means two, each read while the value stood at 1. Changes of objects
// that are no Binding::Value leave the log as it is.
class PressRecorder : public CmObject
{
public:
	SW_OBJECT_CLASS(PressRecorder, CmObject)
	CmObject* clone() const override { return nullptr; }
	void update(CmObject* changed, int32) override
	{
		if(auto* value = dynamic_cast<Binding::Value*>(changed))
			log += std::to_string(value->getValue());
	}
	std::string log;
};

class SwitchCreatorTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		CreatorTest::SetUp();
		// The elements built from markup below carry these three names, so they are registered
		// before a test body runs.
		registerTypes({{"dialog-button", &createDialogButton},
		               {"accordion-onoff-switch", &createAccordionOnOffSwitch},
		               {"accordion-push-switch", &createAccordionPushSwitch}});
		// The range is 0 to 1, so a press that sets the maximum logs "1" in the recorder.
		skinController->values["Ok"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 1)));
		skinController->values["Name"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 9)));
	}
};

// Each row is read back three ways: the composition with its gadget and renderers, the behaviour,
// and the style numbers of the renderers. Title and symbol outrank custom-draw: the first row has
// all three, yet its gadget holds only Title and Symbol. A title-value that names no known value
// is dropped, leaving the symbol alone. An unknown custom-draw id still builds a bare gadget,
// while empty attributes count as absent and end in the report.
TEST_F(SwitchCreatorTest, TheNodeChoosesTheComposition)
{
	// Lets the skin controller answer custom-draw ids; the 'dots' row without title and symbol
	// needs it to get its CustomDots renderer.
	skinController->provides = true;
	const struct
	{
		const char* element;
		const char* built;
		const char* behavior;
		const char* styles;
	} cases[] = {
	    {"<dialog-button name='Ok' title='OK' symbol='x' custom-draw='dots'/>",
	     "GadgetSymbolAndTitle: DialogButtonGadget(Title Symbol)", "PushSwitch", "Title 0/0 j0 30/31 Symbol 62/63/64"},
	    {"<accordion-onoff-switch name='Ok' symbol='x' custom-draw='dots'/>", "GadgetSymbol: AccordionSwitchGadget(Symbol)",
	     "OnOffSwitch", "Symbol 62/63/64"},
	    {"<accordion-push-switch name='Ok' title='Go' align='right' title-just='right'/>",
	     "SpaceGadgetTitle: AccordionSwitchGadget(Title)", "PushSwitch", "Title 0/0 j2 30/31"},
	    {"<dialog-button name='Ok' title='Go' align='left right'/>", "GadgetTitle: DialogButtonGadget(Title)",
	     "PushSwitch", "Title 0/0 j0 30/31"},
	    {"<dialog-button name='Ok' title-value='Name'/>", "GadgetTitle: DialogButtonGadget(AuxStateTitle)",
	     "PushSwitch", "AuxStateTitle 0/0 j0 30/31"},
	    {"<dialog-button name='Ok' title-value='Unknown' symbol='x'/>", "GadgetSymbol: DialogButtonGadget(Symbol)",
	     "PushSwitch", "Symbol 62/63/64"},
	    {"<dialog-button name='Ok' custom-draw='dots'/>", "Gadget: DialogButtonGadget(CustomDots)", "PushSwitch", ""},
	    {"<dialog-button name='Ok' custom-draw='stripes'/>", "Gadget: DialogButtonGadget", "PushSwitch", ""},
	    {"<dialog-button name='Ok' symbol='' custom-draw=''/>", "report: No Title? No Symbol? No Custom Draw ID?",
	     "none", ""},
	};
	for(const auto& c : cases)
	{
		IPtr<UView> view = build(c.element);
		EXPECT_EQ(describe(view.get()), c.built) << c.element;
		EXPECT_EQ(behaviorOf(view.get()), c.behavior) << c.element;
		EXPECT_EQ(styles(view.get()), c.styles) << c.element;
	}

	// A title value rebinds the control to the proxy that carries it.
	IPtr<UView> titled = build("<dialog-button name='Ok' title='OK' title-value='Name'/>");
	auto* control = castTo<UControl>(titled.get());
	ASSERT_TRUE(control);
	// The control no longer holds the "Ok" value itself, so code that compares the two pointers
	// would not find a match here.
	EXPECT_NE(control->getValue(), skinController->values["Ok"].get());
	// With both attributes present the title value wins: AuxStateTitle takes the place of the
	// plain Title renderer.
	EXPECT_EQ(describe(titled.get()), "GadgetTitle: DialogButtonGadget(AuxStateTitle)");
}

TEST_F(SwitchCreatorTest, AnAuxCommandForcesTheNotchState)
{
	// An empty aux-command must behave like a missing one; only the text 'Edit|Copy' forces the
	// state.
	for(const auto& [attribute, forced] : {std::pair<const char*, bool>{" aux-command='Edit|Copy'", true},
	                                       {" aux-command=''", false},
	                                       {"", false}})
	{
		IPtr<UView> view = build(std::string("<dialog-button name='Ok' title='OK'") + attribute + "/>");
		Controls::UniControl* control = uniControlOf(view.get());
		ASSERT_TRUE(control) << attribute;
		// The forced mask and the resulting state are read separately, so a bit that is forced but
		// does not reach the state fails on the next line.
		EXPECT_EQ(control->hasForcedOn(0x10000), forced) << attribute;
		EXPECT_EQ(control->hasState(0x10000), forced) << attribute;
	}
}

TEST_F(SwitchCreatorTest, TheCustomDrawProviderIsFoundThroughTheController)
{
	auto plain = owned(new TestController);
	auto provider = owned(new TestController(true));
	FTagNode* node = parse("<dialog-button name='Ok' custom-draw='dots|2'/>");
	// The node is captured by reference, so assigning a new one to it further down changes what
	// every later call looks up. A null renderer comes back as "none".
	auto made = [&](IController* with) {
		Renderers::RendererPtr renderer = createCustomDrawRenderer(CreatorParams(node, with));
		return renderer ? className(*renderer) : std::string("none");
	};
	EXPECT_EQ(made(nullptr), "none");
	EXPECT_EQ(made(plain.get()), "none") << "no provider";
	EXPECT_EQ(made(provider.get()), "CustomDots");
	// The counter proves which object answered: it rises by one for each route that ends at the
	// provider, here 1, then 2 and 3 for the indirect routes.
	EXPECT_EQ(provider->asked, 1);

	// A "creator-controller" object that provides is asked in place of the controller.
	plain->setObject(static_cast<IController*>(provider.get()), "creator-controller", false);
	EXPECT_EQ(made(plain.get()), "CustomDots");
	EXPECT_EQ(provider->asked, 2);
	// The link is taken away again so that the next route, through the value's listener, is tested
	// alone.
	plain->setObject(nullptr, "creator-controller", false);

	// The listener of the "creator-value-name" value, and then its own "creator-controller".
	auto listener = owned(new TestController);
	auto value = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 1)));
	// The controller is reached in two hops: plain holds the value under "creator-value-name", and
	// the value's listener is the next object to look at.
	value->setListener(static_cast<IController*>(listener.get()), 0, false);
	plain->values["creator-value-name"] = value;
	EXPECT_EQ(made(plain.get()), "none") << "the listener is no provider";
	listener->setObject(static_cast<IController*>(provider.get()), "creator-controller", false);
	EXPECT_EQ(made(plain.get()), "CustomDots");
	EXPECT_EQ(provider->asked, 3);
	// The value stays in plain's map after the local listener is released at the end of the test,
	// so the connection is cut here first.
	value->setListener(nullptr, 0, false);
	listener->setObject(nullptr, "creator-controller", false);

	// An id the provider does not know, and no attribute at all.
	EXPECT_EQ(made(provider.get()), "CustomDots");
	node = parse("<dialog-button name='Ok' custom-draw='stripes'/>");
	EXPECT_EQ(made(provider.get()), "none");
	node = parse("<dialog-button name='Ok'/>");
	// Read after the 'stripes' look-up, so that only a question caused by the node without the
	// attribute could change it.
	const int32 asked = provider->asked;
	EXPECT_EQ(made(provider.get()), "none");
	EXPECT_EQ(provider->asked, asked) << "nothing to ask without parameters";
}

TEST_F(SwitchCreatorTest, AClickOnADialogButtonPressesItsValueOnce)
{
	auto recorder = owned(new PressRecorder);
	Binding::Value* value = skinController->values["Ok"];
	value->setListener(static_cast<CmObject*>(recorder.get()), 0, false);
	IPtr<UView> view = build("<dialog-button name='Ok' title='OK' rect='0,0,75,25'/>");
	ASSERT_TRUE(uniControlOf(view.get()));
	// The window takes over one reference, and view keeps its own for the rest of the test.
	view->addRef();
	openInWindow(view.get(), 100, 40);
	press(30, 12);
	mouse(Record::kUp, 30, 12, 0);
	// Flushed before the log is read, so that a second, late notification would also be counted.
	controller->flush();
	EXPECT_EQ(recorder->log, "1") << "one edit to the maximum";
	// A click without a move before it, as scripts post them.
	controller->advanceTime(2000);
	controller->postClick(platform, 40, 12);
	controller->processAll();
	controller->flush();
	// The log was not cleared, so "11" is the first click's entry followed by the second's.
	EXPECT_EQ(recorder->log, "11");
	// The value is back at 0 although the log holds no "0": the return is not reported to the
	// listener as an edit.
	EXPECT_EQ(value->getValue(), 0) << "pulsed back";
	// The value belongs to the fixture's controller and outlives the local recorder, so it must
	// not keep it as listener.
	value->setListener(nullptr, 0, false);
}

// A focusable dialog button whose value is disabled takes no focus by a click (nor by being
// asked), so Space and Return press nothing; enabled, the same click focuses it and Space and
// Return press it. A focused button that goes insensitive acts on no key either.
TEST_F(SwitchCreatorTest, AnInsensitiveDialogButtonTakesNeitherTheFocusNorAKey)
{
	auto recorder = owned(new PressRecorder);
	Binding::Value* value = skinController->values["Ok"];
	value->setListener(static_cast<CmObject*>(recorder.get()), 0, false);
	IPtr<UView> view = build("<dialog-button name='Ok' title='OK' rect='0,0,75,25'/>");
	auto* control = dynamic_cast<UControl*>(view.get());
	ASSERT_TRUE(control);
	// Without this the missing focus below could simply come from a control that takes none, and
	// would prove nothing about the disabled value.
	control->setFocusEnabled(true);
	view->addRef();
	openInWindow(view.get(), 100, 40);
	UDesktop* desktop = UDesktop::getInstance();
	ASSERT_TRUE(desktop);
	// Samples the focus right after the click and then sends both keys whatever the result, so the
	// disabled case really tries to press by keyboard. The caller gets the focus result; presses
	// show up in the recorder's log.
	auto clickAndKeys = [&] {
		controller->postClick(platform, 30, 12);
		controller->processAll();
		const bool focused = desktop->getDesktopFocusView() == view.get();
		for(uint8 key : {UKeyCode::kSpace, UKeyCode::kReturn})
		{
			// Space is sent with its character, Return with character 0 and the key code alone.
			controller->postKeyStroke(UKeyCode(key == UKeyCode::kSpace ? u' ' : 0, key, 0).getRaw());
			controller->processAll();
		}
		controller->flush();
		return focused;
	};

	value->setEnabled(false);
	controller->advanceTime(2000);
	EXPECT_FALSE(clickAndKeys()) << "the click focused the insensitive button";
	view->takeFocus();
	EXPECT_NE(desktop->getDesktopFocusView(), view.get()) << "the insensitive button took the focus when asked";
	EXPECT_EQ(recorder->log, "");

	value->setEnabled(true);
	controller->advanceTime(2000);
	EXPECT_TRUE(clickAndKeys());
	EXPECT_EQ(recorder->log, "111") << "the click, Space and Return each press the focused button";

	// Insensitive while focused: the focus goes, and with it the keys.
	recorder->log.clear();
	value->setEnabled(false);
	// Pending work runs before the keys are posted, so that they meet the control after the change
	// of its value has been handled.
	controller->processAll();
	for(uint8 key : {UKeyCode::kSpace, UKeyCode::kReturn})
	{
		controller->postKeyStroke(UKeyCode(key == UKeyCode::kSpace ? u' ' : 0, key, 0).getRaw());
		controller->processAll();
	}
	EXPECT_EQ(recorder->log, "");
	value->setListener(nullptr, 0, false);
}

TEST_F(SwitchCreatorTest, ADialogButtonDescribedWithoutARectangleKeepsItsMinimumSize)
{
	// No rectangle is set, so the size comes from the minimum: 3 by 1 units become 75 by 25
	// pixels, 25 pixels to a unit.
	ControlDesc desc(kDialogButtonType);
	desc.title.assign(u"OK");
	desc.minUnitSize[0] = 3.0;
	desc.minUnitSize[1] = 1.0;
	IPtr<UView> sized = owned(createControlFromDesc(desc));
	ASSERT_TRUE(uniControlOf(sized.get()));
	EXPECT_EQ(sized->getFrameRect(), Rect(0, 0, 75, 25));
	// Indices 2 and 3 are width and height. The larger size of 4 by 2 units gives 100 by 50 and is
	// not cut back to the minimum.
	desc.unitRect[2] = 4.0;
	desc.unitRect[3] = 2.0;
	IPtr<UView> given = owned(createControlFromDesc(desc));
	ASSERT_TRUE(given);
	EXPECT_EQ(given->getFrameRect(), Rect(0, 0, 100, 50)) << "a unit size of its own stays";
}

// The body, the title's ink in the middle and the default button's outline.
TEST_F(SwitchCreatorTest, DialogButtonsDrawTheirTitlesAndTheDefaultItsOutline)
{
	auto* box = new UView(Rect(0, 0, 200, 40), nullptr);
	IPtr<UView> ok = build("<dialog-button name='Ok' title='OK' rect='10,8,75,25'/>");
	IPtr<UView> cancel = build("<dialog-button name='Ok' title='Cancel' rect='100,8,75,25'/>");
	ASSERT_TRUE(uniControlOf(ok.get()) && uniControlOf(cancel.get()));
	box->addView(ok.get());
	box->addView(cancel.get());
	// The box takes over one reference to each button, while the local pointers keep theirs.
	ok->addRef();
	cancel->addRef();
	uniControlOf(ok.get())->setDefaultControl(true);
	openInWindow(box, 200, 40);
	IPtr<UBitmap> bitmap = picture("dialog-buttons");
	ASSERT_TRUE(bitmap);
	auto at = [&](int32 x, int32 y) { return ViewTesting::pixelOf(*bitmap, x, y); };
	// A point outside both buttons: the second ends at x 175, and both start at y 8.
	const uint32 ground = at(195, 2);
	for(const int32 left : {10, 100})
	{
		SCOPED_TRACE(left);
		// Taken left of the title area, which starts 20 pixels in, so this is the plain body
		// colour the ink is compared with.
		const uint32 body = at(left + 6, 20);
		EXPECT_NE(body, ground);
		// Counts the pixels that differ from the body in a 35 by 13 area, 455 in all, around the
		// middle of the button. More than 20 must differ, which leaves room for font differences
		// but fails on a missing title.
		int32 ink = 0;
		for(int32 x = left + 20; x < left + 55; x++)
			for(int32 y = 14; y < 27; y++)
				ink += at(x, y) != body;
		EXPECT_GT(ink, 20) << "the title " << std::hex << body << " " << at(left + 30, 20) << " " << ground;
	}
	// Both points lie on the left edge of their button at the same height, so the difference comes
	// from the default state set on one of them.
	EXPECT_NE(at(10, 20), at(100, 20)) << "the default button's outline";
}

} // namespace
} // namespace Quillmark::AppUI::CreatorTesting
