// State colours: colour lists against the steps and kinds of values, the luminance band, and a
// selector value of the controller that makes the control's own value announce its changes,
// also when it goes away before the control.

#include "AppUIRenderTestSupport.h"
#include "ControlWindowTestSupport.h"

#include "base/UpdateHandler.h"
#include "base/values/IntValue.h"
#include "graphics/gtk/Color.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/symbols/StateColors.h"
#include "gui/values/UColorValue.h"

#include <gtest/gtest.h>

#include <functional>

namespace Quillmark::AppUI {
namespace {

using RenderTesting::TestController;
using RenderTesting::TestProperties;
using RenderTesting::TestSkin;

// The range 0 to max gives max + 1 steps, so stepped(1, x) is an on/off value and stepped(2, x)
// has three steps. The cast to the base class makes owned() return the pointer type that the
// callers share.
IPtr<Binding::Value> stepped(int32 max, int32 current)
{
	IPtr<Binding::Value> value = owned(static_cast<Binding::Value*>(new Binding::IntDefValue(0, max, 0)));
	value->setValue(current);
	return value;
}

// Unlike the stepped values, this one carries a colour itself, which takes the place of the list's
// entries.
IPtr<Binding::Value> colorValue(uint32 argb)
{
	auto* value = new UColorValue;
	value->setColor(argb, false);
	return owned(static_cast<Binding::Value*>(value));
}

// A whole percent, so the band's edges can be compared as exact integers.
int32 lumaOf(uint32 argb) { return GTK::Color(argb).getLumaPercent(); }

class StateColorsTest : public HeadlessTesting::ControlWindowTest
{
};

// An on/off value takes the first or the last entry however long the list is: with three entries,
// on gives the third. A value with as many steps as the list has entries takes the entry of its
// step, so step 1 of 0 to 2 gives the second. A single entry serves all the steps tried here. The
// result 0 stands for no colour, which "none", unknown names and translucent colours all give.
TEST_F(StateColorsTest, ListsPickByStepAndColourValuesGiveTheirOwnColour)
{
	// The skin has to be loaded before the lists are parsed, since "accent" is a name that only
	// its scheme defines here; "nowhere" is in no scheme and ends as 0.
	TestSkin skin("<scheme><color name='accent' color='#00CCCC'/></scheme>");
	ASSERT_TRUE(skin.load());
	struct Case
	{
		const char* label;
		const char* list;
		// A function and not a value, so that each case makes its own value when its turn comes
		// and shares no state with the others.
		std::function<IPtr<Binding::Value>()> value;
		uint32 expected;
	};
	// Colours of whole HSV percents, which come through the band unchanged.
	const Case cases[] = {
	    {"none|red off", "none|#FF0000", [] { return stepped(1, 0); }, 0},
	    {"none|red on: inside the band, stays", "none|#FF0000", [] { return stepped(1, 1); }, 0xFFFF0000},
	    {"three on step 1 of 3", "#FF0000|#00CC00|accent", [] { return stepped(2, 1); }, 0xFF00CC00},
	    {"three on step 2 of 3: the skin's colour", "#FF0000|#00CC00|accent", [] { return stepped(2, 2); }, 0xFF00CCCC},
	    {"three on off", "#FF0000|#00CC00|accent", [] { return stepped(1, 0); }, 0xFFFF0000},
	    {"three on on: the last", "#FF0000|#00CC00|accent", [] { return stepped(1, 1); }, 0xFF00CCCC},
	    {"one colour off", "#00CC00", [] { return stepped(1, 0); }, 0xFF00CC00},
	    {"one colour on step 3 of 5", "#00CC00", [] { return stepped(4, 3); }, 0xFF00CC00},
	    {"an opaque colour value", "#FF0000", [] { return colorValue(0xFF00CC00); }, 0xFF00CC00},
	    {"a translucent colour value", "#FF0000", [] { return colorValue(0x8000CC00); }, 0},
	    {"a plain integer of 16", "#FF0000|#00CC00", [] { return stepped(100, 16); }, 0},
	    {"an unknown name", "nowhere|nowhere", [] { return stepped(1, 1); }, 0},
	    {"a translucent entry", "none|#FF000080", [] { return stepped(1, 1); }, 0},
	    {"no list", "", [] { return stepped(1, 1); }, 0},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		StateColors colors;
		colors.parse(c.list);
		IPtr<Binding::Value> value = c.value();
		EXPECT_EQ(colors.getColorForValue(value.get()), c.expected);
	}
	// With no value there is nothing to pick by, and the answer is 0 and not a crash.
	StateColors colors;
	EXPECT_EQ(colors.getColorForValue(nullptr), 0u);
	// Two pieces are left, the red and the "none". An index outside them, 2 or -1, answers 0 just
	// as the "none" entry does, so only the count tells an empty entry from a missing one.
	colors.parse("||#FF0000||none|");
	EXPECT_EQ(colors.getCount(), 2) << "empty pieces are skipped";
	EXPECT_EQ(colors.getColorAt(0), 0xFFFF0000u);
	EXPECT_EQ(colors.getColorAt(1), 0u);
	EXPECT_EQ(colors.getColorAt(2), 0u);
	EXPECT_EQ(colors.getColorAt(-1), 0u);
}

// The band runs from 25 to 65 percent luma. Black and white lie outside it at either end, so they
// show both edges: black is lifted to 25 and white lowered to 65.
TEST_F(StateColorsTest, ColoursArePulledIntoTheLuminanceBand)
{
	StateColors colors;
	colors.parse("#000000|#FFFFFF");
	IPtr<Binding::Value> off = stepped(1, 0), on = stepped(1, 1);
	const uint32 black = colors.getColorForValue(off.get());
	const uint32 white = colors.getColorForValue(on.get());
	EXPECT_EQ(lumaOf(black), 25) << std::hex << black;
	EXPECT_EQ(lumaOf(white), 65) << std::hex << white;
	for(uint32 grey : {black, white})
	{
		const GTK::Color color(grey);
		EXPECT_TRUE(color.red == color.green && color.green == color.blue) << "hue and saturation kept";
		EXPECT_TRUE(color.isOpaque());
	}
	// A colour value is limited the same way.
	IPtr<Binding::Value> dark = colorValue(0xFF101010);
	// The grey 0x10 of 0xFF is about 6 percent, below the band, so it is lifted to the same edge
	// as black and ends as the very same colour.
	EXPECT_EQ(colors.getColorForValue(dark.get()), black);
}

TEST_F(StateColorsTest, NoneAloneIsOneEmptyEntryAndSetupTwiceAppends)
{
	StateColors colors;
	// "none" counts as an entry, so hasColors() is true although no value can get a colour from
	// this list.
	colors.parse("none");
	EXPECT_TRUE(colors.hasColors());
	EXPECT_EQ(colors.getCount(), 1);
	EXPECT_EQ(colors.getStateColor(), 0u) << "no state value";
	IPtr<Binding::Value> value = stepped(1, 1);
	EXPECT_EQ(colors.getColorForValue(value.get()), 0u);

	// The control has no properties, so neither key below can lead to another value, and the mode
	// alone decides whether its own value is watched.
	IPtr<Controls::UniControl> control = owned(new Controls::UniControl(value));
	StateColors twice;
	twice.setup(*control, "#FF0000", kStringColorPropertyHash, StateColors::kWatchOwnValue);
	// The second setup adds its two colours to the one already there, hence three.
	twice.setup(*control, "#00CC00|#0000C0", kStringColorPropertyHash, StateColors::kWatchOwnValue);
	EXPECT_EQ(twice.getCount(), 3);
	EXPECT_EQ(twice.getStateValue(), value.get()) << "mode 1 watches the control's own value";
	StateColors ignoring;
	ignoring.setup(*control, "#FF0000", kWidgetColorPropertyHash, StateColors::kIgnoreOwnValue);
	EXPECT_EQ(ignoring.getStateValue(), nullptr);
}

// Counts the changes a value announces.
class ChangeCounter : public FObject
{
public:
	// The comparison adds 1 for a change and 0 for other messages, such as the one for an object's
	// end.
	void update(FUnknown*, int32 message) override { changes += message == kChanged; }
	int32 changes = 0;
};

TEST_F(StateColorsTest, ASelectorValueDrivesTheColourAndAnnouncesItsChangesThroughTheControlsValue)
{
	TestController controller;
	IPtr<Binding::Value> own = stepped(1, 0);
	// The control is given no controller of its own; the listener of its value is the link by
	// which the name "Selector" can be found among the controller's values.
	own->setListener(static_cast<IController*>(&controller), 0, false);
	controller.values["Selector"] = stepped(2, 0);
	// A plain pointer, so that the test holds no reference of its own and clearing the map below
	// can end the value.
	Binding::Value* selector = controller.values["Selector"].get();

	auto* control = new Controls::UniControl(own);
	auto* properties = new TestProperties;
	// The property holds the name of a value, not a colour. Its key must be the one passed to
	// setup(), or the colours would watch the control's own value.
	properties->setExtended(kSymbolColorPropertyHash, "Selector");
	control->setProperties(properties);
	properties->release();
	{
		StateColors colors;
		// The selector found by the key goes before the control's own value, even in the mode that
		// watches the latter.
		colors.setup(*control, "#FF0000|#00CC00|#0000C0", kSymbolColorPropertyHash, StateColors::kWatchOwnValue);
		ASSERT_EQ(colors.getStateValue(), selector);
		EXPECT_EQ(colors.getStateColor(), 0xFFFF0000u);

		ChangeCounter counter;
		own->addDependent(&counter);
		selector->setValue(1);
		// The selector's change, then the one it caused.
		UpdateHandler::instance()->triggerDeferredUpdates();
		UpdateHandler::instance()->triggerDeferredUpdates();
		EXPECT_EQ(counter.changes, 1) << "the control's own value announced the change";
		EXPECT_EQ(colors.getStateColor(), 0xFF00CC00u);
		// The counter lives on the stack, so it has to leave the value's dependents before the
		// scope ends.
		own->removeDependent(&counter);

		// A key without property keeps the control's own value.
		StateColors other;
		other.setup(*control, "#FF0000", kStringColorPropertyHash, StateColors::kWatchOwnValue);
		EXPECT_EQ(other.getStateValue(), own.get());

		// The selector goes before the control and its colours.
		controller.values.clear();
		// The colours do not fall back to the control's own value when the selector goes: there is
		// no state value any more, and so no colour.
		EXPECT_EQ(colors.getStateValue(), nullptr);
		EXPECT_EQ(colors.getStateColor(), 0u);
	}
	// Released after the scope above, so that the colours go while their control still exists.
	control->release();
}

} // namespace
} // namespace Quillmark::AppUI
