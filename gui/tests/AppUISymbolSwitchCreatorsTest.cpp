// The symbol switches, tiles, value dial and tool switch built from skin nodes: the composition
// each type chooses from title, title value, symbol, custom drawing, alignment and its ratio,
// the errors of nodes that lack what the type needs, and the tool switch over a tool access or
// as its plain fallback.

#include "AppUICreatorTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/appui/builder/SymbolSwitchCreators.h"
#include "gui/appui/controls/ToolSwitchBehavior.h"
#include "gui/appui/controls/ValueDialer.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/appui/values/ControlValue.h"
#include "gui/edit/GTool.h"
#include "gui/edit/GToolController.h"
#include "gui/edit/IToolProvider.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::CreatorTesting {
namespace {

using namespace Controls;

// Builds views from one-line skin elements and compares a text dump of each with the expected
// composition or error report. SetUp() registers the creators by element name and gives the skin
// controller the values that the names in the elements refer to; build() then runs a creator, and
// dump() turns its view into text. The tool switch tests add a second controller that also answers
// for tool access, over an editor with two tools. Some tests look past the dump at forced states,
// text options, bound proxies and reference counts.
IPtr<Binding::Value> intValue(int32 max) { return owned(static_cast<Binding::Value*>(new Binding::IntValue(0, max))); }

class SymbolSwitchCreatorsTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		CreatorTest::SetUp();
		// An element used in the tables below needs its name in this list to reach its creator.
		registerTypes({{"push-symbol-custom", &createPushSymbolCustom},
		               {"repeat-switch", &createRepeatSwitch},
		               {"transport-hold-switch", &createTransportHoldSwitch},
		               {"transport-onoff-switch", &createTransportOnOffSwitch},
		               {"transport-on-switch", &createTransportOnSwitch},
		               {"transport-push-switch", &createTransportPushSwitch},
		               {"transport-stop-switch", &createTransportStopSwitch},
		               {"zone-push-switch", &createZonePushSwitch},
		               {"symbol-on-tile", &createSymbolOnTile},
		               {"symbol-onoff-tile", &createSymbolOnOffTile},
		               {"symbol-push-tile", &createSymbolPushTile},
		               {"value-dial", &createValueDial},
		               {"tool-switch", &createToolSwitch}});
		skinController->provides = true;
		// These two names are what "name" and "title-value" can resolve to. "Unknown" is left out
		// on purpose, so that a title value that cannot be found counts as no title.
		skinController->values["Play"] = intValue(1);
		skinController->values["Name"] = intValue(9);
	}

	// Each element's dump, expected in the table's order.
	void expectDumps(std::initializer_list<std::pair<const char*, const char*>> cases)
	{
		// A mismatch does not stop the loop, and the element printed with it tells which row
		// failed.
		for(const auto& [element, expected] : cases)
			EXPECT_EQ(dump(build(element).get()), expected) << element;
	}
};

TEST_F(SymbolSwitchCreatorsTest, SymbolSwitchesChooseTheirLayoutFromTheNode)
{
	// In the dumps a title value appears as AuxStateTitle and a fixed title as Title. Only "align"
	// "right" on a title alone selects SpaceGadgetTitle; "left" and "center" both give
	// GadgetTitle.
	expectDumps({
	    // a: symbol and title; "align" is not asked.
	    {"<push-symbol-custom name='Play' title='Go' symbol='x' align='right'/>",
	     "GadgetSymbolAndTitle PushSwitchCustom: SymbolSwitchGadget#5(Title#3{0/0 j0x0 30/31} Symbol#8{115/114/116})"},
	    {"<zone-push-switch name='Play' title-value='Name' symbol='x' title-just='left'/>",
	     "GadgetSymbolAndTitle PushSwitch: ZoneControlGadget#5(AuxStateTitle#3{0/0 j0x1 30/31} Symbol#8{62/63/64})"},
	    // b: symbol alone, custom drawing left out.
	    {"<repeat-switch name='Play' symbol='x' custom-draw='dots'/>",
	     "GadgetSymbol RepeatSwitch: SwitchGadget#5(Symbol#8{62/63/64})"},
	    // c: title or title value alone, right alignment only by "align" "right".
	    {"<transport-hold-switch name='Play' title='Go' align='right'/>",
	     "SpaceGadgetTitle OnOffSwitchMomentary: TransportSwitchGadget#5(Title#3{0/0 j0x0 30/31})"},
	    {"<transport-onoff-switch name='Play' title='Go' align='left'/>",
	     "GadgetTitle OnOffSwitchImmediate: TransportSwitchGadget#5(Title#3{0/0 j0x0 30/31})"},
	    {"<transport-on-switch name='Play' title='Go' align='center'/>",
	     "GadgetTitle OnSwitchImmediate: TransportSwitchGadget#5(Title#3{0/0 j0x0 30/31})"},
	    {"<transport-push-switch name='Play' title-value='Name'/>",
	     "GadgetTitle PushSwitchImmediate: TransportSwitchGadget#5(AuxStateTitle#3{0/0 j0x0 30/31})"},
	    // d: custom drawing alone.
	    {"<transport-stop-switch name='Play' custom-draw='dots'/>",
	     "Gadget OnAlwaysSwitchImmediate: TransportSwitchGadget#5(CustomDots#5)"},
	    // e: nothing to show, an "aux-command" notwithstanding.
	    {"<zone-push-switch name='Play' aux-command='Edit|Copy'/>", "report: No Title? No Symbol? No Custom Draw ID?"},
	    {"<push-symbol-custom name='Play' title-value='Unknown'/>", "report: No Title? No Symbol? No Custom Draw ID?"},
	});
	// With a symbol to show, the aux command is accepted and forces a state on; in group e the
	// same attribute alone does not count as content.
	IPtr<UView> noted = build("<transport-on-switch name='Play' symbol='x' aux-command='Edit|Copy'/>");
	ASSERT_TRUE(uniControlOf(noted.get()));
	EXPECT_TRUE(uniControlOf(noted.get())->hasForcedOn(0x10000));
}

TEST_F(SymbolSwitchCreatorsTest, TilesPutTheTitleBesideTheSquareOnlyAboveTheGoldenRatio)
{
	// The limit is about 1.618: 75 by 50 is 1.5 and puts the title over the square, 100 by 50 is 2
	// and puts it beside. Without "title-just" the title is j0x0 over the square and j0x1 beside
	// it. A tile without a title is a plain square even at 2, and a title without a symbol or
	// custom drawing is an error.
	expectDumps({
	    {"<symbol-on-tile name='Play' title='Go' symbol='x' size='0,0,75,50'/>",
	     "GadgetSquareOverTitle OnSwitch +0x8000: Title#3{0/0 j0x0 30/31 50%} SymbolTileGadget#5(Symbol#8{137/138/139})"},
	    {"<symbol-onoff-tile name='Play' title='Go' symbol='x' size='0,0,100,50'/>",
	     "TitleGadgetSquare OnOffSwitch +0x8000: Title#3{0/0 j0x1 30/31 50%} SymbolTileGadget#5(Symbol#8{137/138/139})"},
	    // Exactly the golden ratio is not wider than it.
	    {"<symbol-push-tile name='Play' title='Go' symbol='x' unit-size='1.61803398875,1'/>",
	     "GadgetSquareOverTitle PushSwitch +0x8000: Title#3{0/0 j0x0 30/31 100%} SymbolTileGadget#5(Symbol#8{137/138/139})"},
	    {"<symbol-push-tile name='Play' title-value='Name' custom-draw='dots' title-just='right' size='0,0,100,50'/>",
	     "TitleGadgetSquare PushSwitch +0x8000: AuxStateTitle#3{0/0 j0x2 30/31 50%} SymbolTileGadget#5(CustomDots#5)"},
	    {"<symbol-on-tile name='Play' symbol='x' size='0,0,100,50'/>",
	     "GadgetSquare OnSwitch +0x8000: SymbolTileGadget#5(Symbol#8{137/138/139})"},
	    {"<symbol-on-tile name='Play' title='Go' size='0,0,75,50'/>", "report: No Symbol? No Custom Draw ID?"},
	});
}

TEST_F(SymbolSwitchCreatorsTest, TheDialSizesItsTextCaptureByItsLayout)
{
	// The capture percentage is separate from the percentage in the title's dump: the second row
	// has 50% there but captures 100. Only the title over the square gives 100; the title beside
	// it and the dial without a title give 50.
	const struct
	{
		const char* element;
		const char* expected;
		int32 capturePercent;
	} cases[] = {
	    {"<value-dial name='Play' title='Gain' size='0,0,100,50' extent='left'/>",
	     "TitleGadgetSquare ValueDialer: Title#3{0/0 j0x1 30/31 50%} ValueDialGadget#5 ValueDialWidget#6[2]", 50},
	    {"<value-dial name='Play' title-value='Name' size='0,0,50,50'/>",
	     "GadgetSquareOverTitle ValueDialer: AuxStateTitle#3{0/0 j0x0 30/31 50%} ValueDialGadget#5 ValueDialWidget#6[0]",
	     100},
	    {"<value-dial name='Play' size='0,0,50,50'/>", "GadgetSquare ValueDialer: ValueDialGadget#5 ValueDialWidget#6[0]",
	     50},
	};
	for(const auto& c : cases)
	{
		// The view is held in a variable because the control taken from it is still read after the
		// dump.
		IPtr<UView> view = build(c.element);
		EXPECT_EQ(dump(view.get()), c.expected) << c.element;
		UniControl* control = uniControlOf(view.get());
		// Both pointers are checked first, as the next line goes through the behavior.
		ASSERT_TRUE(control && control->getBehavior()) << c.element;
		EXPECT_EQ(control->getBehavior()->getTextOptions()->sizePercent, c.capturePercent) << c.element;
	}
}

// A tool reduced to what the tests vary, its name and its flags; the titles and the icon name are
// constants.
class NamedTool : public GTool
{
public:
	NamedTool(const char* name, uint32 flags) : GTool(nullptr), name(name)
	{
		addOption(u"Arrow", 0, "", nullptr, "");
		setFlags(flags);
	}
	const char16* getDefaultTitle() const override { return u"Tool"; }
	const char16* getTitle() const override { return u"Tool"; }
	const char8* getName() const override { return name.c_str(); }
	const char8* getIconName() const override { return ""; }

	// Holds a copy of the text, so the pointer from getName() stays valid as long as the tool.
	std::string name;
};

// Offers a fixed set of tools and remembers the current one. The tools vector owns its tools,
// while current is a plain pointer that holds no reference and is null until setTool() is called.
class Editor : public IToolProvider
{
public:
	bool collectTools(CmContainer& list, bool) override
	{
		for(const IPtr<GTool>& tool : tools)
			list.add(tool);
		// Counts the whole list, so entries that were there before the call make the result true
		// as well.
		return list.count() > 0;
	}
	void setTool(GTool* tool) override { current = tool; }
	GTool* getTool() override { return current; }

	std::vector<IPtr<GTool>> tools;
	GTool* current = nullptr;
};

// A skin controller that offers the editor's tools.
class ToolsController : public TestController
{
public:
	// Requests for tool access go to the tool controller and all others to the base class. The
	// tools member has to be set before the first such request, which the fixture's SetUp() sees
	// to.
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == IToolAccess::iid)
			return tools->queryInterface(iid, obj);
		return TestController::queryInterface(iid, obj);
	}

	IPtr<GToolController> tools;
};

// The skin controller's values and an editor with the tool "Select" and the hidden "Secret".
class ToolSwitchCreatorTest : public SymbolSwitchCreatorsTest
{
protected:
	void SetUp() override
	{
		// Has to come first: it fills the skin controller's values, which are copied further down.
		SymbolSwitchCreatorsTest::SetUp();
		// Apart from the name, the flag 0x40 is the one difference between the tools, and it makes
		// a switch for "Secret" come out as null.
		editor.tools = {owned(static_cast<GTool*>(new NamedTool("Select", 0))),
		                owned(static_cast<GTool*>(new NamedTool("Secret", 0x40)))};
		// The editor already has its tools when the controller over it is made and reset.
		withTools->tools = owned(new GToolController(&editor));
		withTools->tools->resetTools();
		// Both controllers then refer to the same "Play" and "Name" values, while "Lock" and
		// "Mode" are added for this one only.
		withTools->values = skinController->values;
		withTools->values["Lock"] = intValue(1);
		withTools->values["Mode"] = intValue(3);
	}

	Editor editor;
	// Declared after the editor and so destroyed before it, because the tool controller inside was
	// made with a pointer to the editor.
	IPtr<ToolsController> withTools = owned(new ToolsController);
};

TEST_F(ToolSwitchCreatorTest, TheToolSwitchShowsItsToolOrFallsBackToAPlainSwitch)
{
	// The name is looked up as a tool first. "Play" is no tool but a value, so it gives a plain
	// OnSwitch; "Select" without tool access is neither, so it gives null. The fallback shows a
	// fixed title only: "title-value" adds nothing, and "title-just" "right" still yields j0x1.
	const struct
	{
		const char* element;
		IController* controller;
		const char* expected;
	} cases[] = {
	    {"<tool-switch name='Select' title='Pick'/>", withTools,
	     "GadgetSymbol ToolSwitchBehavior: SwitchGadget#5(Symbol#8{137/138/139})"},
	    {"<tool-switch name='Secret' title='Hidden' symbol='x'/>", withTools, "null"},
	    // No tool of the name, or no tool access: a plain switch over the value, if there is one.
	    {"<tool-switch name='Play' title='Pick' title-just='right' title-value='Name'/>", withTools,
	     "GadgetSymbolTitle OnSwitch: Title#3{0/0 j0x1 30/31} SwitchGadget#5(Symbol#8{137/138/139})"},
	    {"<tool-switch name='Play' title-value='Name'/>", skinController,
	     "GadgetSymbol OnSwitch: SwitchGadget#5(Symbol#8{137/138/139})"},
	    {"<tool-switch name='Select' title='Pick'/>", skinController, "null"},
	};
	for(const auto& c : cases)
		EXPECT_EQ(dump(build(c.element, c.controller).get()), c.expected) << c.element;

	// Both aux-value names, and only both, bind the control to a proxy over them.
	const struct
	{
		const char* element;
		// A count of -1 stands for a control whose value is no proxy, which keeps it apart from a
		// proxy with no aux values. An empty second name counts as a missing one.
		int32 auxCount;
	} proxies[] = {
	    {"<tool-switch name='Select' auxValue0='Lock' auxValue1='Mode'/>", 2},
	    {"<tool-switch name='Select' auxValue0='Lock'/>", -1},
	    {"<tool-switch name='Select' auxValue0='Lock' auxValue1=''/>", -1},
	};
	for(const auto& c : proxies)
	{
		IPtr<UView> view = build(c.element, withTools);
		auto* control = castTo<UControl>(view.get());
		ASSERT_TRUE(control) << c.element;
		auto* proxy = dynamic_cast<Values::AuxValueProxy*>(control->getValue());
		EXPECT_EQ(proxy ? proxy->countAuxValues() : -1, c.auxCount) << c.element;
		if(proxy)
		{
			// Comparing the unwrapped addresses shows that the proxy leads to the controller's own
			// values, and that the two names are not swapped.
			EXPECT_EQ(Values::unwrapValueProxy(proxy->findAuxValue("auxValue0").get()), withTools->values["Lock"].get());
			EXPECT_EQ(Values::unwrapValueProxy(proxy->findAuxValue("auxValue1").get()), withTools->values["Mode"].get());
		}
	}
}

// Reads the reference count without changing it: with two references, addRef() makes three and
// release() returns the two that remain. The object must not be null.
template <class T>
int32 referencesOf(T* object)
{
	object->addRef();
	return int32(object->release());
}

TEST_F(ToolSwitchCreatorTest, NoPathKeepsTheValuesOrTheToolAccess)
{
	// Reads the three counts afresh at each call, so the same lambda serves for before and after.
	auto counts = [&] {
		return std::vector<int32>{referencesOf(withTools->values["Play"].get()),
		                          referencesOf(withTools->values["Name"].get()), referencesOf(withTools->tools.get())};
	};
	// The elements cover views that are built as well as early ways out: a tile without a symbol,
	// a hidden tool and a name that is neither a tool nor a value.
	const char* elements[] = {
	    "<symbol-on-tile name='Play' title-value='Name'/>",
	    "<push-symbol-custom name='Play' title-value='Name'/>",
	    "<value-dial name='Play' title-value='Name'/>",
	    "<tool-switch name='Secret'/>",
	    "<tool-switch name='Select' auxValue0='Play' auxValue1='Name'/>",
	    "<tool-switch name='Play' title='Go'/>",
	    "<tool-switch name='Unknown'/>",
	};
	for(const char* element : elements)
	{
		// Taken anew for each element, so a reference kept by one is not reported again for those
		// after it.
		const std::vector<int32> before = counts();
		// The returned view is not stored and goes at the end of this statement, so a higher count
		// afterwards means that something still holds a reference.
		build(element, withTools);
		EXPECT_EQ(counts(), before) << element;
	}
}

} // namespace
} // namespace Quillmark::AppUI::CreatorTesting
