// The newer controls' small helpers: attribute words, commands by "category|name", choice
// values through proxies, the edit bracket, the modifier tests, the double-click tracker on a
// manual clock, the contrast colour, resetting to defaults and the interaction timing.

#include "platform/headless/tests/HeadlessTestSupport.h"

#include "base/values/IntValue.h"
#include "core/ComponentContext.h"
#include "core/ProcessClock.h"
#include "gui/app/UController.h"
#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/controls/InteractionTiming.h"
#include "gui/appui/controls/TextCaptureParams.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/commands/GCommand.h"
#include "gui/commands/GCommandManager.h"
#include "gui/menus/UMenuValue.h"
#include "gui/values/FloatValue.h"
#include "gui/values/StringListValue.h"
#include "gui/values/ValueProxy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Quillmark::AppUI {
namespace {

// A skin node with the attributes given.
using Attributes = std::vector<std::pair<const char*, const char*>>;
// The flag picks the node class: true gives an AppControlNode, false a plain FTagNode, which lets
// a test hand a control reader a node of the wrong kind. The caller owns the result.
std::unique_ptr<FTagNode> makeNode(const Attributes& attributes, bool control = true)
{
	std::unique_ptr<FTagNode> node = control ? std::make_unique<AppControlNode>() : std::make_unique<FTagNode>();
	for(const auto& [name, value] : attributes)
		node->setAttribute(name, value);
	return node;
}

// The params are built from the raw pointer, so the node has to outlive their use. A call such as
// paramsOf(makeNode(...)) inside a larger expression works because the temporary node lives until
// that full expression ends.
CreatorParams paramsOf(const std::unique_ptr<FTagNode>& node)
{
	return CreatorParams(node.get(), nullptr);
}

TEST(AppUIParsing, AttributeWordsAndTheirTexts)
{
	// Words are matched whole and in their exact case: "North" and "east " with its trailing blank
	// give 0, just as the empty text does.
	struct Placement
	{
		const char* text;
		int32 value;
	} placements[] = {{"auto", 1}, {"north-east", 3}, {"north-west", 9}, {"none", 10}, {"North", 0}, {"", 0}, {"east ", 0}};
	for(const Placement& p : placements)
		EXPECT_EQ(parsePlacement(p.text), p.value) << p.text;
	// The string starts out filled, and it holds "south-east" when 0 is converted, so a function
	// that left its output alone for an unknown value would show up here.
	std::string text = "stale";
	placementToString(5, text);
	EXPECT_EQ(text, "south-east");
	placementToString(0, text);
	EXPECT_EQ(text, "");
	placementToString(11, text);
	EXPECT_EQ(text, "");

	// Here the words are looked for inside the text, and the order of the search decides when
	// several occur: "top clip" gives extent 5 although "clip" alone gives 9. The same text serves
	// both attributes, and -7 is the fallback that parseAlign hands back when it finds no word.
	struct Contained
	{
		const char* text;
		int32 align;
		int32 extent;
	} contained[] = {
	    {"center-left", 1, 2}, // left is tried first
	    {"right", 2, 4},        {"nothing", -7, 0}, {"", -7, 0},
	    {"top clip", -7, 5},    {"clip", -7, 9},    {"middle", -7, 6}, {"defvalue-bottom", -7, 8},
	};
	for(const Contained& c : contained)
	{
		auto node = makeNode({{"align", c.text}, {"extent", c.text}});
		EXPECT_EQ(parseAlign(paramsOf(node), -7), c.align) << c.text;
		EXPECT_EQ(Controls::parseExtent(paramsOf(node)), c.extent) << c.text;
	}
	EXPECT_EQ(parseAlign(CreatorParams(nullptr, nullptr), 2), 2) << "no node";

	TextCapture::Params params;
	// The options are replaced, not added to: the 1 set here is missing from the expected 2 | 4 |
	// 64 = 70, and a text without a known word brings them to 0.
	params.options = 1;
	Controls::applyFocusOptions(params, paramsOf(makeNode({{"focus", "prime double-click password"}})));
	EXPECT_EQ(params.options, 2 | 4 | 64);
	EXPECT_EQ(params.alignment, 48u);
	Controls::applyFocusOptions(params, paramsOf(makeNode({{"focus", "nothing known"}})));
	EXPECT_EQ(params.options, 0) << "the defaults";

	// The two words are separate bits: vertical alone is 0x80000, which leaves 0x40000 for
	// horizontal in 0xC0000. The second argument of readAutoSize is the fallback, returned
	// unchanged when the attribute is absent or the node is not a control node.
	EXPECT_EQ(parseAutoSize("horizontal vertical"), 0xC0000u);
	EXPECT_EQ(readAutoSize(makeNode({{"auto-size", "vertical"}}).get(), 7), 0x80000u);
	EXPECT_EQ(readAutoSize(makeNode({}).get(), 7), 7u) << "absent";
	EXPECT_EQ(readAutoSize(makeNode({{"auto-size", "vertical"}}, false).get(), 7), 7u) << "not a control node";
	formatAutoSize(0xC0000, text);
	EXPECT_EQ(text, "horizontal|vertical");
	formatResizable(4 | 1, text);
	EXPECT_EQ(text, "horizontal|both");
	// The value 1 alone gives an empty text, yet 0x41 = 0x40 | 1 spells out "left" in front of
	// "wordwrap".
	struct Justification
	{
		int32 value;
		const char* text;
	} justifications[] = {{1, ""}, {0, "center"}, {2, "right"}, {0x41, "left|wordwrap"}};
	for(const Justification& j : justifications)
	{
		justificationToString(j.value, text);
		EXPECT_EQ(text, j.text) << j.value;
	}
}

TEST(AppUIParsing, CommandNamesSplitAtTheFirstBar)
{
	struct Case
	{
		const char* text;
		bool split;
		const char* category;
		const char* name;
	} cases[] = {
	    {"Edit|Undo", true, "Edit", "Undo"},
	    {"View|Zoom|In", true, "View", "Zoom|In"},
	    {"|Name", true, "", "Name"},
	    {"NoBar", false, "kept", "kept"},
	    {"", false, "kept", "kept"},
	};
	for(const Case& c : cases)
	{
		// Both outputs start as "kept" to prove that a text without a bar leaves them untouched,
		// while "|Name" does overwrite the category with an empty string.
		std::string category = "kept";
		std::string name = "kept";
		EXPECT_EQ(splitCommandName(c.text, category, name), c.split) << c.text;
		EXPECT_EQ(category, c.category);
		EXPECT_EQ(name, c.name);
	}
	// The manager is one shared instance, so the command added here is removed at the end;
	// otherwise later tests in the same process would still find it.
	GCommandManager& manager = GCommandManager::instance();
	GCommand* command = manager.addCommand("Parsing Test", "Find Me", u"Find Me");
	ASSERT_NE(command, nullptr);
	EXPECT_EQ(findCommandByName("Parsing Test|Find Me"), command);
	EXPECT_EQ(findCommandByName("Parsing Test|Missing"), nullptr);
	EXPECT_EQ(findCommandByName("Parsing Test"), nullptr);
	manager.removeCommand("Parsing Test", "Find Me");
}

TEST(AppUIParsing, ChoiceValuesThroughProxyChains)
{
	IPtr<Binding::StringListValue> list(new Binding::StringListValue, false);
	IPtr<Binding::IntValue> number(new Binding::IntValue, false);
	IPtr<Binding::ValueProxy> near(new Binding::ValueProxy(list), false);
	IPtr<Binding::ValueProxy> far(new Binding::ValueProxy(near), false);
	EXPECT_TRUE(isChoiceValue(list));
	EXPECT_TRUE(isChoiceValue(far)) << "a chain ending in a string list";
	EXPECT_FALSE(isChoiceValue(number));
	EXPECT_FALSE(isChoiceValue(nullptr));
	IPtr<Binding::ValueProxy> empty(new Binding::ValueProxy, false);
	EXPECT_FALSE(isChoiceValue(empty)) << "no target";

	// Two proxies pointing at each other end the walk.
	IPtr<Binding::ValueProxy> a(new Binding::ValueProxy, false);
	IPtr<Binding::ValueProxy> b(new Binding::ValueProxy(a), false);
	// This closes the loop a → b → a, in which a walk that simply followed targets would never
	// end.
	a->setTarget(b);
	EXPECT_FALSE(isChoiceValue(a));
	// A proxy holds its target, so the two would keep each other alive; clearing one target breaks
	// the loop and lets both go.
	a->setTarget(nullptr);
}

// Counts the edit messages a value sends its listener.
class EditListener : public CmObject
{
public:
	SW_OBJECT_CLASS(EditListener, CmObject)
	CmObject* clone() const override { return nullptr; }
	void update(FUnknown*, int32) override {}
	// Names are kept in the order of arrival, which is what lets the test tell the opening message
	// from the closing one.
	int32 notify(FMessage* message) override
	{
		if(message)
			messages.push_back(message->getName());
		return 0;
	}
	std::vector<std::string> messages;
};

TEST(AppUIParsing, AnEditScopeBracketsOnlyValuesThatTakePart)
{
	IPtr<Binding::IntValue> quiet(new Binding::IntValue, false);
	IPtr<Binding::IntValue> bracketed(new Binding::IntValue, false);
	IPtr<EditListener> listener(new EditListener, false);
	// This value gets both a listener and the sending of edit messages, the quiet one neither.
	bracketed->setListener(listener, 0, false);
	bracketed->setSendEditMessages(true);
	EXPECT_FALSE(Controls::Behaviors::takesPartInEdits(quiet));
	EXPECT_TRUE(Controls::Behaviors::takesPartInEdits(bracketed));
	EXPECT_FALSE(Controls::Behaviors::takesPartInEdits(nullptr));
	{
		// The constructor opens the edit and the destructor closes it: one message has arrived
		// inside the block, and the second comes at the closing brace. A scope over null is
		// allowed and does nothing.
		Controls::Behaviors::ValueEditScope scope(bracketed);
		Controls::Behaviors::ValueEditScope none(quiet);
		Controls::Behaviors::ValueEditScope null(nullptr);
		EXPECT_EQ(listener->messages.size(), 1u);
	}
	// ASSERT rather than EXPECT, because front() and back() below need a vector that is not empty.
	ASSERT_EQ(listener->messages.size(), 2u);
	EXPECT_EQ(listener->messages.front(), "BeginEdit");
	EXPECT_EQ(listener->messages.back(), "EndEdit");
	// Locals are destroyed in reverse order, so the listener's pointer goes before the value's;
	// unhooking first keeps the value from referring to it after that.
	bracketed->setListener(nullptr, 0, false);
}

TEST(AppUIParsing, ResetToDefaultAnswersWhetherThereWasOne)
{
	IPtr<Binding::IntValue> without(new Binding::IntValue, false);
	without->setValue(1);
	EXPECT_FALSE(without->resetToDefaultValue());
	EXPECT_EQ(without->getValue(), 1);

	IPtr<Binding::FloatDefValue> with(new Binding::FloatDefValue(0.f, 1.f, 0.25f), false);
	with->setFloat(0.75f);
	// The reset goes through the proxy to its target: 0.75 falls back to 0.25, the third
	// constructor argument. The answer tells whether a default exists, not whether the value
	// moved, hence true again on the second call and false for a proxy without a target.
	IPtr<Binding::ValueProxy> proxy(new Binding::ValueProxy(with), false);
	EXPECT_TRUE(proxy->resetToDefaultValue());
	EXPECT_FLOAT_EQ(with->getFloat(), 0.25f);
	EXPECT_TRUE(with->resetToDefaultValue()) << "already at it";
	IPtr<Binding::ValueProxy> lonely(new Binding::ValueProxy, false);
	EXPECT_FALSE(lonely->resetToDefaultValue());
}

TEST(AppUIParsing, ContrastColors)
{
	struct Case
	{
		uint32 color;
		bool strong;
		uint32 base;
	} cases[] = {
	    {0, false, 0xFFFFFFFF},          // opaque black: white over it
	    {0xFFFFFFFF, false, 0xFF000000}, // white: black
	    {0xFF202020, true, 0xFFFFFFFF},  {0xFFE0E0E0, true, 0xFF000000},
	    {0xFFFFFF00, false, 0xFF000000}, // saturated yellow is bright
	    {0xFF0000FF, true, 0xFFFFFFFF},  // saturated blue is dark
	};
	// The expectation is built from the same blend: a white or black base, the colour itself, and
	// 90 when strong or 50 when not. Colour 0 is taken as opaque black, 0xFF000000, before it is
	// blended.
	for(const Case& c : cases)
		EXPECT_EQ(contrastColor(c.color, c.strong), Colors::blendColors(c.base, c.color ? c.color : 0xFF000000, c.strong ? 90 : 50))
		    << std::hex << c.color;
	EXPECT_EQ(contrastColor(0, false), Colors::blendColors(0xFFFFFFFF, 0xFF000000, 50)) << "half and half";
}

TEST(AppUIParsing, InteractionTimingFollowsTheDoubleClickInterval)
{
	namespace Timing = Controls::Behaviors::Timing;
	// The rows fit these rules, with fractions dropped: the repeat delay is 3/2 of the interval
	// kept within 50..2000, the repeat interval a third within 10..1000, the hold delay ten times
	// within 200..1000. For 99 that is 148, 33 and 990. The last two columns have no lower bound
	// but stop at the int32 maximum: two thirds of 0xFFFFFFFF would be 2863311530 and becomes
	// 0x7FFFFFFF.
	struct Case
	{
		int64 dc;
		int32 repeatDelay, repeatInterval, holdDelay, twoThirds, half;
	} cases[] = {
	    {0, 50, 10, 200, 0, 0},
	    {20, 50, 10, 200, 13, 10},
	    {99, 148, 33, 990, 66, 49},
	    {100, 150, 33, 1000, 66, 50},
	    {500, 750, 166, 1000, 333, 250},
	    {2000, 2000, 666, 1000, 1333, 1000},
	    {0x7FFFFFFF, 2000, 1000, 1000, 1431655764, 1073741823},
	    {0xFFFFFFFFll, 2000, 1000, 1000, 0x7FFFFFFF, 0x7FFFFFFF},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.dc);
		EXPECT_EQ(Timing::repeatDelay(c.dc), c.repeatDelay);
		EXPECT_EQ(Timing::repeatInterval(c.dc), c.repeatInterval);
		EXPECT_EQ(Timing::holdDelay(c.dc), c.holdDelay);
		EXPECT_EQ(Timing::twoThirds(c.dc), c.twoThirds);
		EXPECT_EQ(Timing::half(c.dc), c.half);
	}
	EXPECT_EQ(Controls::Behaviors::toastShowTime(), 5000);
	EXPECT_EQ(Controls::Behaviors::flashDuration(), 100);
}

// All three readings come from the one counter, so they agree, and time moves only when a test
// changes it.
struct ManualClock : Time::IProcessClock
{
	uint32 now = 1000;
	// Widened before multiplying, since milliseconds times 1000000 soon exceed 32 bits.
	int64 nanoseconds() override { return int64(now) * 1000000; }
	int64 milliseconds() override { return now; }
	uint32 processMilliseconds() override { return now; }
};

class AppUIInputTest : public HeadlessTesting::HeadlessTest
{
protected:
	UI::Platform::Headless::Options options() override
	{
		UI::Platform::Headless::Options given = HeadlessTesting::testOptions();
		// A fixed interval gives the click tests a known limit of 400 ms, whatever the defaults
		// are.
		given.doubleClickTime = 400;
		return given;
	}
	void SetUp() override
	{
		// The base set-up comes first because the application's registry is used below.
		HeadlessTest::SetUp();
		Time::installDefaultProcessClock();
		application->registry().set(Core::makeBorrowedRecord<Time::IProcessClock>(&clock));
	}
	void TearDown() override
	{
		// The controller is shared between tests, so modifiers left set would leak into the next
		// one.
		UController::instance().setModifiers(0);
		// The registry was given a borrowed clock that is a member of this fixture, so the entry
		// has to go before the fixture does, and while the application still exists.
		application->registry().remove(Time::IProcessClock::interfaceName);
		Time::installDefaultProcessClock();
		HeadlessTest::TearDown();
	}
	// Time is advanced and the pointer moved before the check, because the tracker takes no
	// arguments and has to find both for itself. The last argument is the time in milliseconds
	// since the previous click.
	bool clickAt(double x, double y, uint32 after)
	{
		clock.now += after;
		controller->setMousePosition({x, y});
		return tracker.check();
	}

	ManualClock clock;
	DoubleClickTracker tracker;
};

TEST_F(AppUIInputTest, ModifierTestsWantExactlyOneKey)
{
	// Two of the keys together, 1 | 2 = 3, satisfy no test, and the extra bit 8 spoils the command
	// key although no test here asks for it.
	struct Case
	{
		uint32 modifiers;
		bool shift, option, command;
	} cases[] = {{0, false, false, false}, {1, true, false, false}, {2, false, true, false},
	             {4, false, false, true},  {3, false, false, false}, {4 | 8, false, false, false}};
	for(const Case& c : cases)
	{
		UController::instance().setModifiers(c.modifiers);
		EXPECT_EQ(isShiftKeyOnly(), c.shift) << c.modifiers;
		EXPECT_EQ(isOptionKeyOnly(), c.option) << c.modifiers;
		EXPECT_EQ(isCommandKeyOnly(), c.command) << c.modifiers;
	}
}

TEST_F(AppUIInputTest, DoubleClicksWithinTheSquareAndTheInterval)
{
	// The square is half open: an offset of -2 still counts and +2 does not. A refused click
	// becomes the new reference, so the third click is measured from x = 102, while a completed
	// pair is forgotten and the next click starts afresh.
	EXPECT_FALSE(clickAt(100, 100, 10));
	EXPECT_FALSE(clickAt(102, 100, 100)) << "2 pixels right: outside the exclusive edge";
	EXPECT_TRUE(clickAt(100, 100, 100)) << "2 pixels left of the last click";
	EXPECT_FALSE(clickAt(100, 100, 100)) << "a third click starts over";
	EXPECT_TRUE(clickAt(100, 98, 100)) << "2 pixels above";
	EXPECT_FALSE(clickAt(100, 100, 10));
	// Elapsed time equal to the interval is already too late: 400 is refused, so it has to be
	// below 400.
	EXPECT_FALSE(clickAt(100, 100, 400)) << "the interval passed";

	// Across the wrap of the 32-bit process clock.
	clock.now = 0xFFFFFF00u;
	EXPECT_FALSE(clickAt(50, 50, 0));
	// The clock goes from 0xFFFFFF00 to 0x50, but the unsigned difference is still 0x150 = 336,
	// below the limit of 400. Comparing the two readings directly would fail here.
	EXPECT_TRUE(clickAt(50, 50, 0x150)) << "elapsed 0x150 ms across the wrap";
	EXPECT_FALSE(clickAt(1e12, 50, 10)) << "a position beyond int32 saturates";
}

} // namespace
} // namespace Quillmark::AppUI
