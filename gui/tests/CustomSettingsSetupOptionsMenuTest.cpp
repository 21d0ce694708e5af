// The setup options menu: its entries and their enablement, the entries' actions with the
// refused only item, the reset after a popup that left no template visible, the value that
// keeps its first menu, and popups and values that outlive their handler.

#include "CustomSettingsControllerSupport.h"

#include "gui/customsettings/CustomSettingsSetupOptionsHandler.h"
#include "gui/menus/UMenuValue.h"
#include "platform/headless/HeadlessMenus.h"

namespace Quillmark::CustomSettings {
namespace {

using Testing::templateItem;
using UI::Platform::Headless::HeadlessMenu;
using UI::Platform::Headless::HeadlessMenuFactory;

// Each test builds a model from template items, binds it to a controller with a view in the
// window, and drives the setup options handler. Control reaches the handler in three ways: a menu
// entry run by its tag, a popup whose answer is queued in the headless menu factory beforehand, or
// a commit of the popup value. The results are read back from the items under the model's root, or
// from a textual form of the menu. A popup only runs once drain() works off the pending events, so
// its effects are checked after that call.
class CustomSettingsSetupOptionsMenuTest : public Testing::ControllerTest
{
protected:
	// Of the names the items use, only "a" has a template here. "b" and "c" have none, which is
	// enough because these tests look at item state and menu text, not at drawn views.
	const char* skinText() override
	{
		return "<skin><templates>"
		       "<template name='a' size='0,0,30,20'><view size='0,0,30,20'/></template>"
		       "<template name='CustomViewSetup' size='0,0,100,100'/>"
		       "</templates></skin>";
	}
	// The cast is unchecked, so it holds only while the active platform factory is the headless
	// one.
	HeadlessMenuFactory& menus()
	{
		return *static_cast<HeadlessMenuFactory*>(UI::Platform::getFactory()->getMenuFactory());
	}
	// Goes through settings, so a test has to bind a model first and must not call this after it
	// has released settings.
	SetupOptionsHandlerImpl& handler() { return *settings->getSetupOptionsHandler(); }
	// Builds a new menu on each call, so the text shows the items as they are now, unlike the menu
	// kept by the popup value. owned() takes over the reference that createPopupMenu() returns.
	std::string menuText()
	{
		IPtr<UMenu> menu = owned(handler().createPopupMenu());
		return describe(*menu);
	}
	// Counts from 0, while the entry tags count from 1: child(1) is the item behind tag 2.
	Item* child(int32 index) { return settings->getModelImpl()->getRootItem()->getChild(index); }
	// Chooses the entry of that title when the popup shows.
	void answerWith(const char16* title)
	{
		// Has to be called before the popup is drained, since the answer runs while the popup
		// shows. The title is captured as a pointer and must live until then, as a literal does. A
		// failed assertion leaves only the lambda, so nothing is chosen and the test itself goes
		// on.
		menus().answerPopup([title](HeadlessMenu& native) {
			const HeadlessMenu::Item* entry = native.findItem(std::u16string(title));
			ASSERT_NE(entry, nullptr);
			native.choose(entry->tag);
		});
	}
	// adopt() takes over the reference from new. The fixture keeps the factory alive while the
	// tests hand out its plain pointer, and its build count tells whether the views were rebuilt.
	Core::ReferencePtr<Testing::RowFactory> factory = Core::ReferencePtr<Testing::RowFactory>::adopt(new Testing::RowFactory);
};

TEST_F(CustomSettingsSetupOptionsMenuTest, TheEntriesListTheItemsAndAreEnabledAsTheModelIs)
{
	// Name and title differ on purpose: "Gap" in the expected text proves that the entry shows the
	// title.
	ItemDesc divider;
	divider.name = "d";
	divider.title = u"Gap";
	divider.type = kItemDivider;
	struct Case
	{
		const char* label;
		std::vector<ItemPtr> items;
		uint16 style;
		// A tag is the item's position under the root plus one, and unlisted items count too: with
		// "a" fixed, "b" keeps 2 and "c" keeps 3. In the text '*' marks a visible item, '!' a
		// disabled entry and '-' a separator.
		const char* expected;
	} cases[] = {
	    {"one child: empty", {templateItem("a")}, 0, ""},
	    {"setup disabled: empty", {templateItem("a"), templateItem("b")}, kModelDisableSetup, ""},
	    {"all shown, default",
	     {templateItem("a"), templateItem("b")},
	     0,
	     "a(1)*|b(2)*|-|Show All(1001)!|Reset All(1002)!|-|Setup...(1024)"},
	    {"a fixed first child keeps the positions",
	     {templateItem("a", kItemTemplate, kItemFixed), templateItem("b"), templateItem("c", kItemTemplate, kItemHidden)},
	     0,
	     "b(2)*|c(3)|-|Show All(1001)|Reset All(1002)!|-|Setup...(1024)"},
	    {"unlisted and dividers",
	     {templateItem("a", kItemTemplate, kItemNotListed), ItemImpl::make(divider), templateItem("b")},
	     0,
	     "\tGap(2)*|b(3)*|-|Show All(1001)!|Reset All(1002)!|-|Setup...(1024)"},
	};
	for(const Case& c : cases)
	{
		bind(makeModel(c.items, c.style));
		EXPECT_EQ(menuText(), c.expected) << c.label;
		// Takes this case's view off again, so that views do not pile up in the window from case
		// to case.
		window->removeView(view.get());
	}

	bind(makeModel({templateItem("a"), templateItem("b")}));
	// Hidden after the setup, "b" differs from its default, so Reset All becomes enabled. In the
	// case above "c" was hidden from the start, which enables Show All but leaves Reset All
	// disabled.
	child(1)->setHidden(true);
	EXPECT_EQ(menuText(), "a(1)*|b(2)|-|Show All(1001)|Reset All(1002)|-|Setup...(1024)") << "changed from the default";
}

TEST_F(CustomSettingsSetupOptionsMenuTest, EntriesToggleShowAllAndResetWithTheirNotices)
{
	bind(makeModel({templateItem("a"), templateItem("b", kItemTemplate, kItemHidden),
	                templateItem("c", kItemTemplate, kItemFixed | kItemHidden)}),
	     factory.get());
	// Read after bind(), so the builds made while binding do not count.
	const int32 builds = factory->builds;
	EXPECT_TRUE(handler().runMenuEntry(1));
	EXPECT_FALSE(child(0)->isHidden()) << "the only visible item stays";
	drain();
	EXPECT_EQ(factory->builds, builds + 1) << "the change notice is sent all the same";

	child(1)->setHidden(true);
	EXPECT_TRUE(handler().runMenuEntry(SetupOptionsHandlerImpl::kShowAllTag));
	EXPECT_FALSE(child(1)->isHidden());
	EXPECT_FALSE(child(2)->isHidden()) << "also the fixed item that the menu does not list";

	// Reset returns to the state each item was described with, not to all visible: "b" started
	// hidden and is hidden again.
	EXPECT_TRUE(handler().runMenuEntry(SetupOptionsHandlerImpl::kResetAllTag));
	EXPECT_TRUE(child(1)->isHidden());
	EXPECT_TRUE(handler().runMenuEntry(4711)) << "an unknown tag does nothing";

	// The handler exists even without a model. The result therefore tells whether there was a
	// model to work on, not whether an item changed.
	IPtr<ControllerImpl> modelless = owned(new ControllerImpl(nullptr));
	EXPECT_FALSE(modelless->getSetupOptionsHandler()->runMenuEntry(1));
}

TEST_F(CustomSettingsSetupOptionsMenuTest, ThePopupShowsLaterAndResetsWhenNoTemplateIsLeft)
{
	bind(makeModel({templateItem("a"), templateItem("b")}), factory.get());
	answerWith(u"b");
	EXPECT_TRUE(handler().performPopupMenu(Point(10, 10)));
	EXPECT_TRUE(menus().getPopups().empty()) << "shown after the current event";
	drain();
	ASSERT_EQ(menus().getPopups().size(), 1u);
	EXPECT_TRUE(child(1)->isHidden()) << "chosen through the menu";

	// A popup during which every template went hidden brings the default tree back.
	menus().answerPopup([this](HeadlessMenu&) {
		// Set on the items directly, because the menu entries refuse to hide the last visible one.
		child(0)->setHidden(true);
		child(1)->setHidden(true);
	});
	EXPECT_TRUE(handler().performPopupMenu(Point(10, 10)));
	drain();
	EXPECT_FALSE(child(0)->isHidden());
	EXPECT_FALSE(child(1)->isHidden());

	// The style is changed in place on the bound model, and the handler reads it at the call,
	// without a new bind.
	settings->getModelImpl()->style = kModelDisableSetup;
	EXPECT_FALSE(handler().performPopupMenu(Point(10, 10)));
	window->removeView(view.get());
	EXPECT_FALSE(handler().performPopupMenu(Point(10, 10))) << "without a view";
}

TEST_F(CustomSettingsSetupOptionsMenuTest, ThePopupValueKeepsItsFirstMenuAndChoosesByFlatIndex)
{
	bind(makeModel({templateItem("a"), templateItem("b")}));
	Binding::Value* value = handler().getValue("custom-settings-popup");
	ASSERT_NE(value, nullptr);
	EXPECT_EQ(handler().getValue("custom-settings-popup"), value);
	EXPECT_EQ(handler().getValue("custom-settings-popupx"), nullptr);
	UMenu* menu = UMenuValue::fromValue(value)->getMenu();
	child(1)->setHidden(true);
	// A menu built now would show "b" without its '*' and have both Show All and Reset All
	// enabled.
	EXPECT_EQ(describe(*menu), "a(1)*|b(2)*|-|Show All(1001)!|Reset All(1002)!|-|Setup...(1024)") << "not rebuilt";

	value->setValue(2); // the separator: nothing
	value->commit();
	EXPECT_TRUE(child(1)->isHidden());
	// The index counts from 0 over all entries, separators included, so 1 is "b" with tag 2. The
	// toggle follows the item's present state, not the outdated mark in the menu.
	value->setValue(1);
	value->commit();
	EXPECT_FALSE(child(1)->isHidden());
}

TEST_F(CustomSettingsSetupOptionsMenuTest, NeitherAPendingPopupNorAKeptValueReachesAGoneHandler)
{
	bind(makeModel({templateItem("a"), templateItem("b")}));
	// Value and menu get references of their own here, so both outlive the controller and can be
	// examined afterwards.
	IPtr<Binding::Value> value(handler().getValue("custom-settings-popup"));
	UMenu* menu = UMenuValue::fromValue(value)->getMenu();
	IPtr<UMenu> keptMenu(menu);
	EXPECT_TRUE(handler().performPopupMenu(Point(10, 10)));
	window->removeView(view.get());
	view = nullptr;
	// The last steps that release the controller come before drain(), so the popup job is still
	// queued when its handler goes.
	settings = nullptr;
	drain();
	EXPECT_TRUE(menus().getPopups().empty()) << "the job found its handler gone";

	EXPECT_EQ(value->getListener(), nullptr);
	// With the listener cleared, the commit has nobody to call. A listener left behind would be a
	// dangling pointer here.
	value->setValue(1);
	value->commit();
	for(const IPtr<UMenuItem>& item : keptMenu->getItems())
		EXPECT_EQ(item->getTarget(), nullptr);
}

} // namespace
} // namespace Quillmark::CustomSettings
