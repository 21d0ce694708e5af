// The preset menu creator over a template controller whose "Preset" controller offers the
// "preset list": what makes no control, the control bound to the list itself and hooked to it,
// the no-preset text from "default" (substituted, unchanged without a wizard, last menu wins)
// or "No Preset", and the hook's end with the control's view.

#include "AppUICreatorTestSupport.h"

#include "base/CmString.h"
#include "base/values/IntValue.h"
#include "components/TranslatedString.h"
#include "files/tests/FilesTestSupport.h"
#include "gui/appui/builder/PresetHookHandler.h"
#include "gui/appui/builder/PresetMenuCreator.h"
#include "gui/controls/UPresetListValue.h"
#include "platform/headless/HeadlessMenus.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::CreatorTesting {
namespace {

using namespace Controls;

class PresetMenuCreatorTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		CreatorTest::SetUp();
		registerTypes({{"preset-menu", &createPresetMenu}});
		presets->values["preset list"] = IPtr<Binding::Value>(list.get());
		skinController->setObject(static_cast<IController*>(presets.get()), "Preset", false);
		skinController->values["Other"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 3)));
	}
	void TearDown() override
	{
		skinController->setObject(nullptr, "Preset", false);
		CreatorTest::TearDown();
	}
	std::string noPreset() const { return Testing::u8(list->getNoPresetText()); }

	IPtr<TestController> presets = owned(new TestController);
	IPtr<UPresetListValue> list = owned(new UPresetListValue);
};

TEST_F(PresetMenuCreatorTest, NoControlWithoutAPresetList)
{
	const std::string element = "<preset-menu name='Other' default='Init'/>";
	EXPECT_FALSE(build(element, nullptr)) << "no controller";
	auto bare = owned(new TestController);
	EXPECT_FALSE(build(element, bare.get())) << "no \"Preset\" controller";
	presets->values["preset list"] = skinController->values["Other"];
	EXPECT_FALSE(build(element)) << "an integer \"preset list\"";
	presets->values.erase("preset list");
	EXPECT_FALSE(build(element)) << "no \"preset list\"";
	EXPECT_EQ(list->getNoPresetText().length(), 0) << "the list untouched";
	EXPECT_EQ(list->countHooks(), 0);
}

TEST_F(PresetMenuCreatorTest, TheMenuIsBoundToTheListAndHookedWhileItsViewLives)
{
	IPtr<UView> menu = build("<preset-menu name='Other'/>");
	ASSERT_TRUE(menu);
	EXPECT_EQ(describe(menu.get()), "TitleGadgetValueWidget: Title ValueGadget(Value OptionMenuWidget)");
	EXPECT_EQ(behaviorOf(menu.get()), "OptionMenu");
	EXPECT_EQ(styles(build("<preset-menu title='Sound' title-just='right'/>").get()), "Title 0/0 j2 30/31 Value 0/0 j1 30/31");
	EXPECT_EQ(castTo<UControl>(menu.get())->getValue(), static_cast<Binding::Value*>(list.get())) << "not the named value";
	EXPECT_EQ(noPreset(), "No Preset");
	EXPECT_EQ(noPresetText().getDefaultText(), std::u16string_view(u"No Preset"));

	const int32 hooks = list->countHooks();
	EXPECT_GE(hooks, 1);
	auto* box = new UView(Rect(0, 0, 200, 30), nullptr);
	box->addView(menu.get());
	menu->addRef();
	openInWindow(box, 200, 30);
	box->removeView(menu.get());
	menu->release();
	EXPECT_EQ(list->countHooks(), hooks - 1) << "the removed view's hook is gone";
}

TEST_F(PresetMenuCreatorTest, TheDefaultTextIsSubstitutedAndTheLastMenuWins)
{
	auto* variable = new UIWizardVariable("[n]", CmVariant(int64(7)));
	wizard.pushVariable(variable);
	variable->release();
	IPtr<UView> first = build("<preset-menu default='Init [n]'/>");
	EXPECT_EQ(noPreset(), "Init 7");
	IPtr<UView> second = build("<preset-menu default='Empty'/>");
	EXPECT_EQ(noPreset(), "Empty") << "the menu built last";
	IPtr<UView> third = build("<preset-menu default=''/>");
	EXPECT_EQ(noPreset(), "No Preset");

	// A creator run outside a wizard's build takes the text as it is.
	FTagNode* node = parse("<preset-menu default='Init [n]'/>");
	current.reset();
	IPtr<UView> unsubstituted = owned(static_cast<UView*>(createPresetMenu(CreatorParams(node, skinController))));
	EXPECT_TRUE(unsubstituted);
	EXPECT_EQ(noPreset(), "Init [n]");
	current.emplace(&wizard);
	wizard.popVariable();
}

// A press on the focused menu opens the menu of the presets with the preset controller's entries behind them; the
// preset chosen there becomes the list's current one.
TEST_F(PresetMenuCreatorTest, APresetChosenInTheMenuBecomesCurrent)
{
	using UI::Platform::Headless::HeadlessMenu;
	auto& menus = *static_cast<UI::Platform::Headless::HeadlessMenuFactory*>(UI::Platform::getFactory()->getMenuFactory());
	IPtr<FPresetList> presetList = owned(new FPresetList(u"L"));
	presetList->addPreset(new CmString(u"1"), u"first", true, -1);
	presetList->addPreset(new CmString(u"2"), u"second", true, -1);
	IPtr<UPresetListValue> filled = owned(new UPresetListValue(static_cast<CmObject*>(nullptr), presetList, 0));
	presets->values["preset list"] = IPtr<Binding::Value>(filled.get());
	IPtr<UView> menu = build("<preset-menu title='Sound' rect='0,0,200,25'/>");
	ASSERT_TRUE(uniControlOf(menu.get()));
	menu->addRef();
	openInWindow(menu.get(), 200, 25);
	std::vector<std::string> shown;
	menus.answerPopup([&](HeadlessMenu& native) {
		for(const HeadlessMenu::Item& item : native.getItems())
			shown.push_back(Testing::u8(String(item.title.c_str())));
		if(const HeadlessMenu::Item* second = native.findItem(u"second"))
			native.choose(second->tag);
	});
	// A focused option control opens its menu from a press on its gadget.
	uniControlOf(menu.get())->getBehavior()->focusGained(0);
	press(150, 12);
	mouse(Record::kUp, 150, 12, 0);
	ASSERT_GE(shown.size(), 5u) << "two presets and the preset controller's entries";
	EXPECT_EQ(shown[0], "first");
	EXPECT_EQ(shown[1], "second");
	EXPECT_EQ(filled->getValue(), 1);
	// The value does not hold its list, which goes first here.
	closeWindow();
	menu.reset();
	presets->values.erase("preset list");
	filled.reset();
}

} // namespace
} // namespace Quillmark::AppUI::CreatorTesting
