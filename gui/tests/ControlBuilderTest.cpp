// The control builder with a test creator on skin nodes: errors turning the control into a
// report control (and what another holder of the built control keeps), the debug renderer of
// "TODO" nodes, the template attributes, aux values with their rule and format, the title value
// and a node that gives no view.

#include "ControlWindowTestSupport.h"
#include "SkinTestSupport.h"
#include "ViewTestSupport.h"

#include "base/StringConvert.h"
#include "base/values/IntValue.h"
#include "core/WeakAddressRef.h"
#include "gui/appui/builder/BuilderReportControl.h"
#include "gui/appui/builder/ControlBuilder.h"
#include "gui/appui/controls/BuildListeners.h"
#include "gui/appui/controls/EmptyBehavior.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/Params.h"
#include "gui/appui/core/Properties.h"
#include "gui/appui/renderers/DrawDebugLayoutRects.h"
#include "gui/appui/renderers/RendererGroup.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/appui/values/ControlValue.h"
#include "gui/appui/values/StandardAuxValueFormat.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "platform/headless/HeadlessMenus.h"
#include "platform/headless/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace Quillmark::AppUI::Controls {
namespace {

using Values::IAuxValueRule;
using Values::IAuxValueProxyAccessor;

// Answers value lookups from a map that the test fills. A name never entered gives null, which is
// how "Gone" and "Missing" in the tests below come to be absent values.
class BuilderTestController : public FController
{
public:
	// The returned pointer is borrowed: the map keeps the reference, so an entry must stay in
	// place while a control or builder under test still works with it.
	Binding::Value* getValue(const char8* name) override
	{
		// find() leaves the map unchanged, where operator[] would insert a null entry for each
		// unknown name asked for.
		auto found = values.find(name);
		return found == values.end() ? nullptr : found->second.get();
	}
	std::map<std::string, IPtr<Binding::Value>> values;
};

// A rule that only tells it was made.
class BuilderTestRule : public Core::ReferenceImpl<IAuxValueRule>
{
public:
	void update(IAuxValueProxyAccessor&) override {}
	void setValue(IAuxValueProxyAccessor&, int32, bool) override {}
	bool resetToDefaultValue(IAuxValueProxyAccessor&) override { return false; }
	int32 getValue() const override { return 0; }
	int32 getMin() const override { return 0; }
	int32 getMax() const override { return 0; }
};

// Deleter for the unique_ptr below: the description is reference counted, so the pointer has to
// give its reference back rather than delete the object.
struct DescriptionRelease
{
	void operator()(UIDescription* description) const { description->release(); }
};

// Registers the "bt-knob" element and a rule factory, and offers parse() and build(), which the
// tests chain: parse() turns attributes into a node and build() runs a builder on that node. The
// node is a raw pointer into the skin member, so it is usable only as long as that skin is held.
class ControlBuilderTest : public HeadlessTesting::ControlWindowTest
{
protected:
	void SetUp() override
	{
		ControlWindowTest::SetUp();
		// The creator answers null because the tests run ControlBuilder themselves. What they need
		// from the registration is the second function, which supplies the AppControlNode for the
		// parsed element.
		registerAppControl("bt-knob", [](const CreatorParams&) -> UControl* { return nullptr; },
		                   [] { return static_cast<FTagNode*>(new AppControlNode); });
		// SetUp runs before each test, but the rule factory stays registered for the whole
		// process, so the static flag lets it be added once. The factory captures nothing from the
		// fixture and may therefore outlive it.
		static bool ruleAdded = false;
		if(!ruleAdded)
			Values::addAuxValueRuleFactory("bt-rule", [] {
				// adopt() takes over the reference the new object starts with, so no extra one is
				// left behind.
				return Core::ReferencePtr<IAuxValueRule>::adopt(new BuilderTestRule);
			});
		ruleAdded = true;
		// Three separate objects, made anew for each test, so a test can tell by address which of
		// them a control was bound to. "Gain" is also the name that parse() writes into each
		// element.
		skinController->values["Gain"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 127)));
		skinController->values["Mode"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 2)));
		skinController->values["Label"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 9)));
	}

	// The first node of a skin of one "bt-knob" element with the attributes and children.
	FTagNode* parse(const std::string& attributes, const std::string& children = "")
	{
		std::string error;
		// The reset gives up the previous skin, so a node from an earlier parse() must not be used
		// after the next call. A test that needs two controls builds the first before it parses
		// again.
		skin.reset(SkinTesting::parseSkin("<skin><bt-knob name='Gain' " + attributes + ">" + children +
		                                      "</bt-knob></skin>",
		                                  &error));
		EXPECT_TRUE(skin) << error;
		// EXPECT does not stop the function, so a skin that failed to parse has to be caught here;
		// the caller then gets a null node.
		return skin ? skin->getRoot()->getChild(0) : nullptr;
	}

	// What a creator of the node builds: errors reported, then the builder ends.
	IPtr<UView> build(FTagNode* node, std::initializer_list<const char8*> errors = {}, IPtr<UView>* built = nullptr)
	{
		// The null second argument gives the builder no value, so it looks one up under the node's
		// name, "Gain".
		CreatorParams params(node, skinController);
		ControlBuilder builder(params, nullptr);
		builder.setBehavior(Core::ReferencePtr<Behaviors::EmptyBehavior>::adopt(new Behaviors::EmptyBehavior).get());
		// The second holder has to be taken here, before the errors are reported: afterwards
		// getControl() hands out the report control and the built one can be gone.
		if(built)
			*built = dynamic_cast<UView*>(builder.getProduct()->getView());
		for(const char8* text : errors)
			builder.reportError(text);
		// owned() takes over the reference that getControl() hands out. The builder is destroyed
		// on return, so the caller sees the control after the work done at the builder's end, such
		// as applying the template attributes and leaving the building state.
		return owned(builder.getControl());
	}

	// The wizard finds the controller's values by name, as when a skin is built.
	UIWizard wizard;
	// Declared after the wizard it points to, so it is destroyed first and never refers to a dead
	// wizard.
	UIWizard::AlternateWizard current{&wizard};
	IPtr<BuilderTestController> skinController = owned(new BuilderTestController);
	// Keeps the description alive while tests and builders use raw node pointers into it.
	std::unique_ptr<UIDescription, DescriptionRelease> skin;
};

// Looks at the direct children of the renderer root. A null view, a view that is no UniControl and
// a control without a renderer root all answer false.
bool hasDebugRenderer(UView* view)
{
	auto* control = dynamic_cast<UniControl*>(view);
	if(!control || !control->getRendererRoot())
		return false;
	for(Renderers::IRenderer* renderer : *control->getRendererRoot()->getChildren())
		if(dynamic_cast<Renderers::DrawDebugLayoutRects*>(renderer))
			return true;
	return false;
}

// Takes a builder through four ends: no error, reported errors, errors while someone else holds
// the control, and discard(). ProductCollection is asked whether a control still exists, because a
// raw pointer to a released one must not be followed.
TEST_F(ControlBuilderTest, ErrorsReplaceTheControlByAReportThatListsThemInOrder)
{
	IPtr<UView> view = build(parse("title='Gain'"));
	ASSERT_TRUE(view && view->isTypeOf("UniControl"));
	auto* product = dynamic_cast<UniControl*>(view.get());
	EXPECT_FALSE(product->hasState(kStateBuilding)) << "the builder's end ends the building state";
	EXPECT_TRUE(ProductCollection::instance()->contains(product));

	for(const auto& errors : {std::vector<const char8*>{"No Title?"},
	                          std::vector<const char8*>{"No Title?", "No Symbol?", "No Custom Draw ID?"}})
	{
		FTagNode* node = parse("");
		CreatorParams params(node, skinController);
		IPtr<UView> report;
		// A plain pointer on purpose of the check: an IPtr here would be another holder, and the
		// control would still be in the collection when its absence is tested. After the block it
		// serves as an address to look up and nothing else.
		ProductImpl* replaced = nullptr;
		{
			ControlBuilder builder(params, nullptr);
			replaced = dynamic_cast<UniControl*>(builder.getProduct()->getView());
			for(const char8* text : errors)
				builder.reportError(text);
			// The first call passes the report's reference to the caller; the builder has nothing
			// left to give, so the next call answers null.
			report = owned(builder.getControl());
			EXPECT_EQ(builder.getControl(), nullptr) << "asked again after an error hand-out";
		}
		ASSERT_TRUE(report && report->isTypeOf("BuilderReportControl"));
		auto* shown = static_cast<BuilderReportControl*>(report.get());
		EXPECT_EQ(shown->getErrors(), std::vector<std::string>(errors.begin(), errors.end()));
		EXPECT_EQ(std::string(shown->getDisplayText().text8()), "error: bt-knob") << "never the texts";
		EXPECT_FALSE(ProductCollection::instance()->contains(replaced)) << "the built control is gone";
	}

	// Another holder of the built control keeps a live object, untouched by the template.
	IPtr<UView> held;
	// Both attributes are template attributes that normally leave traces on the product, "units"
	// and "commandName". Finding neither on the survivor shows that the template was not applied
	// to the replaced control.
	IPtr<UView> report = build(parse("units='dB' command='Edit|Copy'"), {"No Title?"}, &held);
	ASSERT_TRUE(report && report->isTypeOf("BuilderReportControl"));
	ASSERT_TRUE(held);
	auto* survivor = static_cast<UniControl*>(held.get());
	EXPECT_TRUE(ProductCollection::instance()->contains(survivor));
	EXPECT_EQ(survivor->find("units"), nullptr);
	EXPECT_EQ(survivor->find("commandName"), nullptr);
	held.reset();

	// Discarded, the control is released and nothing is finished.
	CreatorParams params(parse(""), skinController);
	ControlBuilder builder(params, nullptr);
	auto* discarded = dynamic_cast<UniControl*>(builder.getProduct()->getView());
	// The builder is still alive at the checks that follow, so the release has to happen inside
	// discard() and not at the builder's end.
	builder.discard();
	EXPECT_FALSE(ProductCollection::instance()->contains(discarded));
	EXPECT_EQ(builder.getControl(), nullptr);
}

TEST_F(ControlBuilderTest, OnlyATooltipOfExactlyTodoAddsTheDebugRenderer)
{
	const struct
	{
		const char* tip;
		bool debug;
	} cases[] = {{"TODO", true}, {"todo", false}, {"TODO ", false}, {"TODOS", false}, {"", false}};
	for(const auto& c : cases)
	{
		IPtr<UView> view = build(parse(std::string("tip='") + c.tip + "'"));
		EXPECT_EQ(hasDebugRenderer(view.get()), c.debug) << "'" << c.tip << "'";
	}
}

TEST_F(ControlBuilderTest, TheTemplateAttributesReachTheProduct)
{
	// What the control carries after the builder ended, as one line.
	auto describe = [](UView* view) {
		auto* control = dynamic_cast<UniControl*>(view);
		if(!control)
			return std::string("no control");
		// The cast relies on build() having set an EmptyBehavior.
		auto* behavior = static_cast<Behaviors::BehaviorCommon*>(control->getBehavior());
		std::string out = "command '" + behavior->getCommand() + "' aux '" + behavior->getAuxCommand() + "'";
		// Keys that the control does not carry are left out of the line, and the order of this
		// list fixes the order in the expected texts.
		for(const char8* key : {"commandCategory", "commandName", "units"})
			if(FStringIDAttribute* attribute = control->find(key))
			{
				std::string text;
				// Units are read as UTF-16 and converted back, so the two bytes C2 B5 of the micro
				// sign in the table have to survive the round trip. The command parts are read as
				// 8-bit text.
				if(std::string(key) == "units")
					StringConvert::toCodePage(attribute->getString16(), std::u16string::npos, kCP_UTF8, text);
				else
					text = attribute->getString8();
				out += std::string(" ") + key + "=" + text;
			}
		// The count is the number of pieces: "a|7" splits at the bar and gives 2.
		if(behavior->hasCustomParams())
			out += " custom " + std::to_string(static_cast<Custom::Params*>(behavior->getCustomParams())->count());
		char buffer[96];
		double width = 0, height = 0;
		control->getToastUnitSize(width, height);
		// The state is masked to the three bits these attributes can set, so other state bits do
		// not disturb the comparison. With %#x a zero prints as a bare "0" and other numbers get
		// the 0x prefix; %g prints 3 rather than 3.000000.
		std::snprintf(buffer, sizeof buffer, " posture %#x state %#x toast %d %g,%g", control->getPosture(),
		              control->getState() & (kStateSkinPosture | kStateAutoWidth | kStateAutoHeight),
		              control->getToastPosition(), width, height);
		return out + buffer;
	};
	// The tail of a control on which no posture, auto-size or toast attribute took effect. A
	// refused attribute value must give the same text as an absent one.
	const std::string plain = " posture 0 state 0 toast 1 0,0";
	// Lists are split at blanks and unknown words are skipped: "vertical wide" still sets 0x80000,
	// while "horizontal-vertical" is one unknown word and sets nothing. A unit size takes one or
	// two finite numbers, one standing for both directions ("3" gives 3,3); anything else leaves
	// the size at 0,0 as a whole. A command without a bar is ignored, and the aux command does not
	// write the two command attributes.
	const struct
	{
		const char* attributes;
		std::string expected;
	} cases[] = {
	    {"", "command '' aux ''" + plain},
	    {"command='Edit|Copy'", "command 'Edit|Copy' aux '' commandCategory=Edit commandName=Copy" + plain},
	    {"command='EditCopy' aux-command='EditPaste'", "command '' aux ''" + plain},
	    {"aux-command='Edit|Paste'", "command '' aux 'Edit|Paste'" + plain},
	    {"custom-data='a|7'", "command '' aux '' custom 2" + plain},
	    {"units='\xC2\xB5s'", "command '' aux '' units=\xC2\xB5s" + plain},
	    {"posture='row left'", "command '' aux '' posture 0x9 state 0x4000 toast 1 0,0"},
	    {"posture='sideways'", "command '' aux ''" + plain},
	    {"auto-size='horizontal vertical'", "command '' aux '' posture 0 state 0xc0000 toast 1 0,0"},
	    {"auto-size='horizontal-vertical'", "command '' aux ''" + plain},
	    {"auto-size='vertical wide'", "command '' aux '' posture 0 state 0x80000 toast 1 0,0"},
	    {"toast-position='auto'", "command '' aux ''" + plain},
	    {"toast-position='north'", "command '' aux '' posture 0 state 0 toast 2 0,0"},
	    {"toast-position='north-east'", "command '' aux '' posture 0 state 0 toast 3 0,0"},
	    {"toast-position='east'", "command '' aux '' posture 0 state 0 toast 4 0,0"},
	    {"toast-position='south-east'", "command '' aux '' posture 0 state 0 toast 5 0,0"},
	    {"toast-position='south'", "command '' aux '' posture 0 state 0 toast 6 0,0"},
	    {"toast-position='south-west'", "command '' aux '' posture 0 state 0 toast 7 0,0"},
	    {"toast-position='west'", "command '' aux '' posture 0 state 0 toast 8 0,0"},
	    {"toast-position='north-west'", "command '' aux '' posture 0 state 0 toast 9 0,0"},
	    {"toast-position='none'", "command '' aux '' posture 0 state 0 toast 10 0,0"},
	    // Unknown: position 0, so the behaviour's default (1) shows.
	    {"toast-position='North'", "command '' aux ''" + plain},
	    {"toast-unit-size='3'", "command '' aux '' posture 0 state 0 toast 1 3,3"},
	    {"toast-unit-size=' 2.5 ,\t4 '", "command '' aux '' posture 0 state 0 toast 1 2.5,4"},
	    {"toast-unit-size='1,2,3'", "command '' aux ''" + plain},
	    {"toast-unit-size='*'", "command '' aux ''" + plain},
	    {"toast-unit-size='nan'", "command '' aux ''" + plain},
	    {"toast-unit-size='2,inf'", "command '' aux ''" + plain},
	    {"toast-unit-size='2,'", "command '' aux ''" + plain},
	};
	for(const auto& c : cases)
	{
		IPtr<UView> view = build(parse(c.attributes));
		EXPECT_EQ(describe(view.get()), c.expected) << c.attributes;
	}

	// The posture is the OR of both locale fields and the attribute; a locale focus of 1 turns
	// the control's focus on.
	FTagNode* node = parse("posture='left'");
	CreatorParams params(node, skinController);
	LocaleData locale;
	// Each of the three fields filled in below has its flag here.
	locale.flags = LocaleData::kPostureArrangement | LocaleData::kPostureEdges | LocaleData::kFocusMode;
	locale.focusMode = 1;
	locale.postureArrangement = kPostureRow;
	locale.postureEdges = kPostureBottom;
	params.setLocaleData(locale);
	IPtr<UView> view;
	{
		// The block ends the builder before the checks, since the template attributes are applied
		// by then.
		ControlBuilder builder(params, nullptr);
		view = owned(builder.getControl());
	}
	auto* control = dynamic_cast<UniControl*>(view.get());
	ASSERT_TRUE(control);
	// One flag comes from each source: row from the arrangement field, bottom from the edges
	// field, left from the attribute. Losing any of the three would mean that one source overwrote
	// another.
	EXPECT_EQ(control->getPosture(), kPostureRow | kPostureBottom | kPostureLeft);
	EXPECT_TRUE(control->hasState(kStateSkinPosture));
	EXPECT_TRUE(control->isFocusEnabled());
	// The counter-check without locale data. The temporary IPtr lives until the end of the full
	// expression, so the pointer inside it is valid for the call.
	EXPECT_FALSE(dynamic_cast<UniControl*>(build(parse("")).get())->isFocusEnabled());
}

TEST_F(ControlBuilderTest, AuxValuesRuleAndFormatNeedPropertiesAndAProxy)
{
	// Two aux values are named but the controller knows only "Mode", so the cases with this text
	// expect one entry.
	const std::string properties = "<property name='aux-value' value='Mode'/><property name='aux-value' value='Gone'/>"
	                               "<property name='aux-value-rule' value='bt-rule'/>";
	struct
	{
		const char* label;
		std::string children;
		int32 auxValues; // -1: no proxy
		bool rule;
		// Whichever of '%' and '|' comes first decides. In "%d|x" the '%' is at index 0 and the
		// bar at 2, so it is a standard format; in "x|%d" the bar at 1 comes before the '%' at 2,
		// so the text is taken as a format name.
		bool standardFormat;
	} const cases[] = {
	    {"values found, rule and a '%' format", properties + "<property name='aux-value-format' value='%d dB'/>", 1,
	     true, true},
	    {"first '%' before the first '|'", properties + "<property name='aux-value-format' value='%d|x'/>", 1, true,
	     true},
	    {"'|' first: a format name nobody registered",
	     properties + "<property name='aux-value-format' value='x|%d'/>", 1, true, false},
	    {"an unknown rule keeps none", "<property name='aux-value' value='Mode'/><property name='aux-value-rule' "
	                                   "value='nobody'/>",
	     1, false, false},
	    {"no properties: no proxy", "", -1, false, false},
	};
	for(const auto& c : cases)
	{
		IPtr<UView> view = build(parse("", c.children));
		auto* control = dynamic_cast<UniControl*>(view.get());
		ASSERT_TRUE(control) << c.label;
		IPtr<IAuxValueProxyAccessor> accessor = Values::getAuxValueProxyAccessor(control->getValue());
		if(c.auxValues < 0)
		{
			EXPECT_FALSE(accessor) << c.label;
			continue;
		}
		ASSERT_TRUE(accessor) << c.label;
		std::vector<Values::AuxValueSpec> specs;
		accessor->collectAuxValues(specs);
		// An ASSERT, because the next check reads specs[0].
		ASSERT_EQ(int32(specs.size()), c.auxValues) << "the missing value is skipped: " << c.label;
		// The stored value may be wrapped, so the comparison is made on the value underneath.
		EXPECT_EQ(Values::unwrapValueProxy(specs[0].value.get()), skinController->values["Mode"].get()) << c.label;
		EXPECT_EQ(bool(accessor->getRule()), c.rule) << c.label;
		EXPECT_EQ(bool(dynamic_cast<Values::StandardAuxValueFormat*>(accessor->getFormat().get())), c.standardFormat)
		    << c.label;
		EXPECT_NE(control->getProperties(), nullptr) << c.label;
	}

	// A value that is no aux-value proxy gets nothing, though the node names it all.
	FTagNode* node = parse("", properties);
	CreatorParams params(node, skinController);
	IPtr<UView> view;
	{
		// An explicit value is used as it is. The check below compares it without unwrapping, so a
		// proxy put around it would fail the test.
		ControlBuilder builder(params, skinController->values["Label"].get());
		view = owned(builder.getControl());
	}
	auto* control = dynamic_cast<UniControl*>(view.get());
	ASSERT_TRUE(control);
	EXPECT_EQ(control->getValue(), skinController->values["Label"].get());
	EXPECT_NE(control->getProperties(), nullptr) << "the bag itself is given";
}

TEST_F(ControlBuilderTest, TheTitleValueWrapsTheControlsValueAndANodeWithoutViewGetsNoTemplate)
{
	for(const bool found : {true, false})
	{
		FTagNode* node = parse(found ? "title-value='Label'" : "title-value='Missing'");
		CreatorParams params(node, skinController);
		IPtr<UView> view; // outlives the builder, as the skin machinery's hold does
		ControlBuilder builder(params, nullptr);
		// Kept to show that a title value that cannot be found leaves the builder's value alone,
		// with no empty proxy put around it.
		Binding::Value* before = builder.getValue();
		IPtr<Binding::Value> title = builder.bindTitleValue();
		if(!found)
		{
			EXPECT_FALSE(title);
			EXPECT_EQ(builder.getValue(), before);
			// This round ends without getControl(), so the builder also has to cope with a control
			// that was never handed out.
			continue;
		}
		EXPECT_EQ(title.get(), skinController->values["Label"].get());
		EXPECT_TRUE(Values::findAuxValue(builder.getValue(), "title-value"));
		// The title is added beside the main value and does not replace it: unwrapping the new
		// proxy still leads to "Gain".
		EXPECT_EQ(Values::unwrapValueProxy(builder.getValue()), skinController->values["Gain"].get());
		view = owned(builder.getControl());
	}

	// No node, so no view: initView answers null and the control is handed out bare.
	CreatorParams params(nullptr, skinController);
	IPtr<UView> view;
	{
		// Without a node there is no name to look a value up by, so the value is passed in.
		ControlBuilder builder(params, skinController->values["Gain"].get());
		view = owned(builder.getControl());
	}
	auto* control = dynamic_cast<UniControl*>(view.get());
	ASSERT_TRUE(control);
	EXPECT_FALSE(control->hasState(kStateBuilding));
	EXPECT_STREQ(control->getTypeName(), "") << "not set up";
}

TEST_F(ControlBuilderTest, BuildListenersHearOnceOfEveryFinishedControl)
{
	struct Listener : BuildListener
	{
		void controlBuilt(IProduct* product, const CreatorParams& params) override
		{
			// The name is copied into a string because the params are a local of build() and are
			// gone when the test reads the list.
			told.emplace_back(product, params.getTypeName());
		}
		std::vector<std::pair<IProduct*, std::string>> told;
	} listener;
	getBuildListeners().addBuildListener(&listener);
	IPtr<UView> built;
	IPtr<UView> view = build(parse(""), {}, &built);
	IPtr<UView> report = build(parse(""), {"No Title?"});
	IPtr<UView> bare;
	{
		// The third build has no node. Together with the clean build and the one with an error
		// this makes three, of which the listener may hear of the first alone.
		CreatorParams params(nullptr, skinController);
		ControlBuilder builder(params, nullptr);
		bare = owned(builder.getControl());
	}
	// Taken off before the first ASSERT: a failing ASSERT leaves the function at once, and the
	// registry would keep a pointer to a dead local.
	getBuildListeners().removeBuildListener(&listener);
	ASSERT_EQ(listener.told.size(), 1u) << "neither the replaced control nor one without view";
	// The cast goes through UniControl because IProduct is a different base from UView and may sit
	// at another address in the object; both sides must name the same base to compare equal.
	EXPECT_EQ(listener.told[0].first, static_cast<IProduct*>(static_cast<UniControl*>(view.get())));
	EXPECT_EQ(listener.told[0].second, "bt-knob");
	EXPECT_STREQ(static_cast<UniControl*>(view.get())->getTypeName(), "bt-knob") << "set up before";
}

TEST_F(ControlBuilderTest, TheReportControlDrawsInGoldAndListsTheErrorsInAMenuThatDoesNothing)
{
	using UI::Platform::Headless::HeadlessMenu;
	// The cast holds because the tests run on the headless platform, whose factory supplies this
	// menu factory.
	auto& menus = *static_cast<UI::Platform::Headless::HeadlessMenuFactory*>(
	    UI::Platform::getFactory()->getMenuFactory());
	const std::vector<std::string> errors = {"No Title?", "No Symbol?", "No Custom Draw ID?"};
	CreatorParams params(parse("size='0,0,200,20'"), skinController);
	// A raw pointer: once the control is opened in the window, the window holds it, and the
	// pointer is dead after the window closes at the end of this test.
	UView* report = BuilderReportControl::create(params, errors);
	ASSERT_TRUE(report);
	EXPECT_EQ(report->getFrameRect(), Rect(0, 0, 200, 20));
	openInWindow(report, 200, 20);

	IPtr<UBitmap> bitmap = controlWindow->renderToBitmap(Rect());
	ASSERT_TRUE(bitmap);
	// Writes the picture for a person to look at when the variable names a folder. The checks do
	// not depend on it.
	if(const char* folder = std::getenv("SHELFWRIGHT_PICTURES"))
		UI::Platform::Headless::PngWriter::write(bitmap->getRepresentationForScale(1.0).bitmap,
		                                         std::string(folder) + "/builder-report-control.png");
	// Alpha is in the top byte, followed by red 0xFF, green 0xCC and blue 0x66. Red is at least
	// green and green at least blue, which is the order the tone check below tests.
	const uint32 gold = 0xFFFFCC66u;
	auto at = [&](int32 x, int32 y) { return ViewTesting::pixelOf(*bitmap, x, y); };
	// The control is 200 by 20, so 199 and 19 are its last column and row; these points all lie on
	// the outer edge.
	for(const Point corner : {Point(0, 0), Point(199, 0), Point(0, 19), Point(199, 19), Point(100, 19)})
		EXPECT_EQ(at(corner.x, corner.y), gold) << corner.x << "," << corner.y;
	// The text begins at the inset of 20 / 4 and stays in gold tones.
	const uint32 background = at(2, 10);
	// The background is sampled at x = 2, between the edge and the start of the text. If it were
	// gold as well, the search for ink would prove nothing.
	EXPECT_NE(background, gold);
	int32 firstInk = -1;
	bool goldTones = true;
	// Goes column by column from the left and stops after the first one that has ink. Starting at
	// 1 and ending before 199 and 19 keeps the gold edge out of the search.
	for(int32 x = 1; x < 199 && firstInk < 0; x++)
		for(int32 y = 1; y < 19; y++)
			if(const uint32 pixel = at(x, y); pixel != background)
			{
				firstInk = x;
				goldTones = ((pixel >> 16) & 0xFF) >= ((pixel >> 8) & 0xFF) && ((pixel >> 8) & 0xFF) >= (pixel & 0xFF);
			}
	// The inset is 5; two more pixels are allowed for blank space in front of the first letter.
	EXPECT_GE(firstInk, 5);
	EXPECT_LE(firstInk, 7);
	EXPECT_TRUE(goldTones);

	// A click lists the texts in report order below the control; a choice and a cancel change
	// nothing.
	std::vector<std::u16string> titles;
	// The answer has to be in place before the press, because the menu opens and is answered while
	// press() runs.
	menus.answerPopup([&](HeadlessMenu& native) {
		for(const HeadlessMenu::Item& item : native.getItems())
			titles.push_back(item.title);
		// An item is chosen by its tag, not by its position; this is the second one, "No Symbol?".
		native.choose(native.getItems()[1].tag);
	});
	press(10, 10);
	EXPECT_EQ(titles, (std::vector<std::u16string>{u"No Title?", u"No Symbol?", u"No Custom Draw ID?"}));
	ASSERT_FALSE(menus.getPopups().empty());
	// The bottom-left corner, in the coordinates of the window the platform's popup opens over.
	EXPECT_EQ(menus.getPopups().back().x, 0);
	// The control starts at the window's origin and is 20 high, so its lower edge is at 20.
	EXPECT_EQ(menus.getPopups().back().y, 20);
	// An answer that chooses nothing counts as a cancel, recorded as -1.
	menus.answerPopup([](HeadlessMenu&) {});
	press(10, 10);
	EXPECT_EQ(menus.getPopups().back().chosen, -1);
	EXPECT_EQ(static_cast<BuilderReportControl*>(report)->getErrors(), errors);
	EXPECT_TRUE(controlWindow->isWindowLive());

	// The window, and with it the control's last holder, goes while the menu's loop runs.
	auto alive = Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(report->Core::WeakGuard::address()));
	// Keeps the popup open after its answer, so that its loop goes on and can run the job posted
	// from there.
	menus.setPopupsStayOpen(true);
	menus.answerPopup([this](HeadlessMenu&) {
		controller->postJob([this] {
			// The move empties the fixture's pointer before the window closes, so nothing reaches
			// the closing window through it. The local pointer holds the window for the length of
			// the job.
			IPtr<UWindow> closing = std::move(controlWindow);
			closing->closeAndRelease();
		});
	});
	press(10, 10);
	// The menu factory belongs to the shared platform factory, so the setting is put back for the
	// tests that follow.
	menus.setPopupsStayOpen(false);
	EXPECT_FALSE(controlWindow);
	// The weak reference is asked because the control itself is gone; following report here would
	// read freed memory.
	EXPECT_FALSE(alive->isAlive());
}

} // namespace
} // namespace Quillmark::AppUI::Controls
