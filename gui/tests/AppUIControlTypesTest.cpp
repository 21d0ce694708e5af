// The control types that the first start-up phase registers: the name list in its fixed order,
// the "block-box" alias, the types that make nothing, and the types that share one recipe and
// differ only in the option they hand it, each compared through the one-line dump.

#include "AppUICreatorTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/appui/builder/ControlComposition.h"
#include "gui/appui/colors/ColorComponentControlAdaptor.h"
#include "gui/appui/core/Startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace Quillmark::AppUI::CreatorTesting {
namespace ControlTypesTesting {

using namespace Controls;

const std::vector<std::string> kControlTypeNames = {
    "accordion-header",
    "accordion-onoff-switch",
    "accordion-push-switch",
    "accordion-symbol",
    "check-box",
    "check-box-block",
    "check-box-indeterminate",
    "check-box-indeterminate-block",
    "color-display",
    "color-selector",
    "color-swatch",
    "color-selector-custom",
    "color-adjuster",
    "color-component-slider",
    "command-menu",
    "cross-box",
    "cross-box-block",
    "dialog-button",
    "drag-marker",
    "drag-widget",
    "drag-starter",
    "drag-token",
    "exclusive-group",
    "exclusive-group-legacy",
    "expand-caption",
    "expand-caption-legacy",
    "expand-caption-transit",
    "expand-heading",
    "exposure",
    "hyperlink-switch",
    "increment-switch",
    "info-text",
    "label-color-component-slider",
    "label-option-custom",
    "label-option-menu",
    "label-option-tree",
    "label-strip-value-slider",
    "label-text-entry",
    "label-text-entry-custom",
    "label-text-entry-immediate",
    "label-value-box",
    "label-wheel-box",
    "meter-display",
    "notify-switch",
    "off-immediate-switch",
    "off-switch",
    "on-immediate-switch",
    "onoff-hold-switch",
    "onoff-immediate-hold-switch",
    "onoff-immediate-hold-latch-switch",
    "onoff-immediate-switch",
    "onoff-switch",
    "onoff-symbol",
    "on-switch",
    "toggle-switch",
    "option-custom",
    "option-menu",
    "option-tree",
    "preset-menu",
    "progress-bar",
    "progress-bar-indeterminate",
    "push-button",
    "push-immediate-switch",
    "push-switch",
    "push-switch-custom",
    "push-symbol",
    "push-symbol-custom",
    "radio-button",
    "radio-button-block",
    "radio-group-container",
    "radio-group",
    "repeat-switch",
    "state-symbol",
    "state-text-value",
    "status-line-display",
    "status-line-onoff-display",
    "strip-value-slider",
    "substitute",
    "substitute-target",
    "symbol-on-tile",
    "symbol-onoff-tile",
    "symbol-push-tile",
    "nav-tab-top",
    "nav-tab-side",
    "text-display",
    "text-display-block",
    "text-display-markdown-block",
    "text-entry",
    "text-entry-custom",
    "text-entry-immediate",
    "text-search",
    "text-value",
    "text-value-block",
    "text-value-bold",
    "tool-switch",
    "transport-hold-switch",
    "transport-onoff-switch",
    "transport-on-switch",
    "transport-push-switch",
    "transport-stop-switch",
    "value-box",
    "value-dial",
    "variant-handle",
    "wheel-box",
    "time-entry",
    "time-display",
    "transport-time-entry",
    "status-line-time-display",
    "zone-tab-handle",
    "zone-option-menu",
    "zone-push-switch",
    "warning-text-legacy",
    "warning-text",
};

class ControlTypesTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		CreatorTest::SetUp();
		ASSERT_TRUE(runPreInitializers());
		skinController = owned<TestController>(new HueController);
		skinController->values["Ok"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 1)));
	}
	// What the creator makes of the first control node of the body.
	std::string dumpOf(const std::function<UControl*(const CreatorParams&)>& creator, const std::string& body)
	{
		FTagNode* node = parse(body);
		if(!node)
			return "no node";
		CreatorParams params(node, skinController.get());
		return dump(owned(static_cast<UView*>(creator(params))).get());
	}
};

TEST_F(ControlTypesTest, TheFirstPhaseEntersEveryTypeOnceInTableOrder)
{
	const std::vector<std::string>& names = getAppControlNames();
	// Tests of the process may have registered types of their own before or after.
	const auto found = std::search(names.begin(), names.end(), kControlTypeNames.begin(), kControlTypeNames.end());
	ASSERT_NE(found, names.end()) << "the table is not one run of the name list";
	for(const std::string& name : kControlTypeNames)
	{
		EXPECT_TRUE(getAppControlCreator(name.c_str())) << name;
		const std::vector<std::string>& views = getAppViewNames();
		EXPECT_EQ(std::find(views.begin(), views.end(), name), views.end()) << name << " is a view type too";
	}
	// The alias has no entry of its own, and no name in the list.
	EXPECT_FALSE(isAppNodeRegistered("block-box"));
	EXPECT_TRUE(findAppCreators("block-box"));
	EXPECT_EQ(std::find(names.begin(), names.end(), "block-box"), names.end());
}

TEST_F(ControlTypesTest, ABlockBoxIsTheIndeterminateCheckBoxUnderItsOwnTypeName)
{
	const char* attributes = " name='Ok' title='Mixed' title-value='Ok' posture='round'/>";
	IPtr<UView> alias = build(std::string("<block-box") + attributes);
	IPtr<UView> target = build(std::string("<check-box-indeterminate") + attributes);
	ASSERT_TRUE(uniControlOf(alias.get()));
	EXPECT_EQ(dump(alias.get()), dump(target.get()));
	EXPECT_EQ(dump(alias.get()), dumpOf([](const CreatorParams& params) {
		          return createCheckBoxIndeterminateControl(params, false);
	          }, std::string("<block-box") + attributes));
	EXPECT_STREQ(uniControlOf(alias.get())->getTypeName(), "block-box");
	EXPECT_STREQ(uniControlOf(target.get())->getTypeName(), "check-box-indeterminate");
}

// Their nodes are control nodes of the type, so the wizard falls back to its classic handling
// when no control comes.
TEST_F(ControlTypesTest, FiveTypesMakeNoControlAndTheWarningsReportTheirDeprecation)
{
	const struct
	{
		const char* type;
		const char* built;
	} cases[] = {
	    {"substitute-target", "null"},
	    {"time-entry", "null"},
	    {"time-display", "null"},
	    {"transport-time-entry", "null"},
	    {"status-line-time-display", "null"},
	    {"warning-text-legacy", "report: Deprecated Control!"},
	    {"warning-text", "report: Deprecated Control!"},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.type);
		const std::string element = std::string("<") + c.type + " name='Ok' title='Now' symbol='x'/>";
		FTagNode* node = parse(element);
		ASSERT_NE(node, nullptr);
		EXPECT_STREQ(node->getData(), c.type);
		EXPECT_EQ(dump(build(element).get()), c.built);
	}
}

// Each pair builds, from the same node, what its shared recipe builds with the option the row
// hands it, and the two options give different controls.
TEST_F(ControlTypesTest, ThePairsDifferOnlyInTheOptionTheyHandToTheirRecipe)
{
	using Recipe = UControl* (*)(const CreatorParams&, bool);
	const struct
	{
		const char* plain;
		const char* option;
		Recipe recipe;
		const char* attributes;
	} pairs[] = {
	    {"check-box", "check-box-block", &createCheckBoxControl, " name='Ok' title='Loop'/>"},
	    {"check-box-indeterminate", "check-box-indeterminate-block", &createCheckBoxIndeterminateControl,
	     " name='Ok' title='Mixed'/>"},
	    {"cross-box", "cross-box-block", &createCrossBoxControl, " name='Ok' title='Mute'/>"},
	    {"color-component-slider", "label-color-component-slider", &createColorComponentSliderControl,
	     " name='Ok' title='Hue' custom-draw='hue'/>"},
	};
	for(const auto& pair : pairs)
	{
		SCOPED_TRACE(pair.plain);
		const std::string plain = dumpOf(getAppControlCreator(pair.plain), std::string("<") + pair.plain + pair.attributes);
		const std::string option = dumpOf(getAppControlCreator(pair.option), std::string("<") + pair.option + pair.attributes);
		auto recipe = [&](bool on) { return [&, on](const CreatorParams& params) { return pair.recipe(params, on); }; };
		EXPECT_EQ(plain, dumpOf(recipe(false), std::string("<") + pair.plain + pair.attributes));
		EXPECT_EQ(option, dumpOf(recipe(true), std::string("<") + pair.option + pair.attributes));
		EXPECT_NE(plain, option);
	}
}

// Only the type name the product keeps differs, which the title renderer of a hyperlink reads
// to underline itself (font style 4).
TEST_F(ControlTypesTest, ThePushTrioBuildsOneControl)
{
	const struct
	{
		const char* attributes;
		const char* built;
	} cases[] = {
	    {" name='Ok' title='Go' symbol='x'/>",
	     "GadgetSymbolAndTitle PushSwitch: SwitchGadget#5(Title#3{%/% j0x0 30/31} Symbol#8{62/63/64})"},
	    {" name='Ok' title-value='Ok' align='right'/>", "SpaceGadgetTitle PushSwitch: SwitchGadget#5(AuxStateTitle#3{%/% j0x0 30/31})"},
	    {" name='Ok'/>", "report: No Title? No Symbol? No Custom Draw ID?"},
	};
	for(const auto& c : cases)
		for(const char* type : {"push-button", "push-switch", "hyperlink-switch"})
		{
			SCOPED_TRACE(std::string(type) + c.attributes);
			std::string built = c.built;
			for(size_t at; (at = built.find('%')) != std::string::npos;)
				built.replace(at, 1, std::string(type) == "hyperlink-switch" ? "4" : "0");
			IPtr<UView> view = build(std::string("<") + type + c.attributes);
			EXPECT_EQ(dump(view.get()), built);
			if(Controls::UniControl* control = uniControlOf(view.get()))
				EXPECT_STREQ(control->getTypeName(), type);
		}
}

} // namespace ControlTypesTesting
} // namespace Quillmark::AppUI::CreatorTesting
