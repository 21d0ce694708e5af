// The custom-settings controller: its context menu and setup entry, showing and hiding with
// the family a turn later, item controllers, the refresh with the owner's hooks, the item view
// creators and value finders in their order, focus paths and deferred work after its death.

#include "CustomSettingsControllerSupport.h"

#include "base/values/Value.h"
#include "gui/customsettings/CustomSettingsSetupOptionsHandler.h"
#include "gui/menus/UMenuValue.h"
#include "gui/window/UPopupWindow.h"

namespace Quillmark::CustomSettings {
namespace {

using Testing::templateItem;

// The tests bind a model to a view with bind(), drive the controller through settings or a message
// to the view, and read the outcome from the menu text, the item flags or the owner's log. Work
// that the controller defers runs only in drain(), so a check before that call sees the state in
// between. A view leaves its parent before the next one is bound. The creator and finder lambdas
// capture nothing and reach their test through static variables.
class CustomSettingsControllerTest : public Testing::ControllerTest
{
};

// Adds "Window" when the context menu reaches it.
class RecordingBaseView : public UBaseView
{
public:
	explicit RecordingBaseView(const Rect& rect) : UBaseView(rect) {}
	// Answers 1 for every message, also for one it does nothing with. The entry itself needs a
	// "Menu" object that casts to UMenu.
	int32 notify(FMessage* message) override
	{
		if(message->nameEquals("ContextMenu"))
			if(auto* menu = castTo<UMenu>(message->getObject("Menu")))
				menu->addCommandItem(u"Window", 9);
		return 1;
	}
};

TEST_F(CustomSettingsControllerTest, TheContextMenuGetsTheSetupEntryAsTheModelAllows)
{
	struct Case
	{
		const char* label;
		// When the menu is otherwise empty, the setup entry appears only under
		// kModelAlwaysShowContextMenu. kModelDisableSetup drops the entry but not the separator in
		// front of it, hence "Own(7)|-".
		uint16 style;
		// A title such as "Tools" replaces the whole wording "Set up Items..." and gives
		// "Tools...".
		const char16* title;
		// With two children the setup entry is enabled; with one it is still listed, but disabled.
		int32 children;
		bool ownerAdds;
		// Entries joined by "|" and written as title(tag). A "-" is a separator, and a closing "!"
		// marks a disabled entry.
		const char* expected;
	} cases[] = {
	    {"an empty menu stays empty", 0, u"", 2, false, ""},
	    {"unless it always shows", kModelAlwaysShowContextMenu, u"", 2, false, "-|Set up Items...(100)"},
	    {"the owner's entry first", 0, u"", 2, true, "Own(7)|-|Set up Items...(100)"},
	    {"the model's title", 0, u"Tools", 2, true, "Own(7)|-|Tools...(100)"},
	    {"disabled below two children", 0, u"", 1, true, "Own(7)|-|Set up Items...(100)!"},
	    {"no entry without setup", kModelDisableSetup, u"", 2, true, "Own(7)|-"},
	};
	for(const Case& c : cases)
	{
		std::vector<ItemPtr> items = {templateItem("a"), templateItem("b")};
		// Shrinks the pair to the wanted number: 1 drops "b". A number above 2 would append null
		// items.
		items.resize(static_cast<size_t>(c.children));
		owner->addsEntry = c.ownerAdds;
		owner->log.clear();
		bind(makeModel(items, c.style, c.title));
		EXPECT_EQ(contextMenu(), c.expected) << c.label;
		// Ends the test on an empty log, since back() on an empty vector is undefined.
		ASSERT_FALSE(owner->log.empty());
		EXPECT_EQ(owner->log.back(), "ContextMenuCS") << "the owner hears it under the other name: " << c.label;
		// The next case binds a new view, so the old one leaves the window first.
		window->removeView(view.get());
	}
}

TEST_F(CustomSettingsControllerTest, TheWindowsEntriesFollowAfterASeparatorButNotInAnOpenedPopup)
{
	owner->addsEntry = true;
	auto* base = new RecordingBaseView(Rect(0, 0, 300, 100));
	window->addView(base);
	// Below base, the menu has three contributors in a fixed order: the owner, the setup entry,
	// then base after a second separator.
	bind(makeModel({templateItem("a"), templateItem("b")}), nullptr, base);
	EXPECT_EQ(contextMenu(), "Own(7)|-|Set up Items...(100)|-|Window(9)");
	base->removeView(view.get());

	IPtr<UPopupWindow> popup = owned(new UPopupWindow(Rect(0, 0, 200, 50), 0, u"popup"));
	bind(makeModel({templateItem("a"), templateItem("b")}), nullptr, popup.get());
	EXPECT_EQ(contextMenu(), "Own(7)|-|Set up Items...(100)") << "not yet opened as a popup";
	// The view is not bound again between the two menus. The setup entry still vanishes, so
	// whether the dialog may open is decided when asked and not stored by bind().
	popup->openPopup();
	EXPECT_FALSE(settings->canOpenSetupDialog());
	EXPECT_EQ(contextMenu(), "Own(7)|-") << "the dialog cannot open from an opened popup";
	popup->removeView(view.get());
	popup->close();
}

TEST_F(CustomSettingsControllerTest, SetupMessagesAndQuestions)
{
	bind(makeModel({templateItem("a")}));
	// A choice in the menu arrives as "MenuSelect" with the tag of the entry. The answer 0 is no
	// sign that nothing happened.
	IPtr<FMessage> select = owned(new FMessage("MenuSelect"));
	select->setInt("Tag", ControllerImpl::kSetupTag);
	EXPECT_EQ(view->notify(select), 0) << "opens the dialog, yet reports not handled";
	IPtr<FMessage> interpret = owned(new FMessage("Interpret"));
	EXPECT_EQ(view->notify(interpret), 0);
	EXPECT_EQ(owner->log.back(), "Interpret") << "handed to the owner";

	// A null model is a permitted argument; setup then counts as enabled.
	IPtr<ControllerImpl> modelless = owned(new ControllerImpl(nullptr));
	EXPECT_TRUE(modelless->isSetupEnabled()) << "without a model";
	EXPECT_FALSE(settings->hasSetupChoices()) << "one child";
}

TEST_F(CustomSettingsControllerTest, ShowItemKeepsTheLastVisibleItemWhileToggleResets)
{
	// b starts hidden. That leaves a as the only visible item and makes "a shown, b hidden" the
	// default tree.
	ModelImplPtr model = makeModel({templateItem("a"), templateItem("b", kItemTemplate, kItemHidden)});
	bind(model);
	Item* a = model->getRootItem()->getChild(0);
	settings->showItem(a, false, false);
	EXPECT_FALSE(a->isHidden()) << "the last visible top-level item cannot be hidden";

	// Starts true so that the check for false proves that toggleItemVisibility writes the flag
	// even when it resets nothing.
	bool wasReset = true;
	model->getRootItem()->getChild(1)->setHidden(false);
	// a is still visible, so hiding b is an ordinary toggle.
	settings->toggleItemVisibility(model->getRootItem()->getChild(1), wasReset);
	EXPECT_FALSE(wasReset);
	EXPECT_TRUE(model->getRootItem()->getChild(1)->isHidden());
	// Now no item would stay visible. Where showItem refuses, the toggle restores the default tree
	// and reports it through wasReset. The children are fetched through the root again, so the
	// checks hold even if the reset put new items in place.
	settings->toggleItemVisibility(model->getRootItem()->getChild(0), wasReset);
	EXPECT_TRUE(wasReset) << "the last visible template went";
	EXPECT_FALSE(model->getRootItem()->getChild(0)->isHidden());
	EXPECT_TRUE(model->getRootItem()->getChild(1)->isHidden()) << "the default tree";
}

TEST_F(CustomSettingsControllerTest, TheFamilyFollowsATurnLaterOverTheRootsChildrenOnly)
{
	// Builds members of one family, hidden at first, so that isHidden() shows who followed.
	auto withFamily = [](const char* name, int32 style) {
		ItemDesc desc;
		desc.name = name;
		desc.type = kItemTemplate;
		desc.style = style;
		desc.family = "tools";
		return ItemImpl::make(desc);
	};
	ItemPtr a = withFamily("a", kItemHidden);
	ItemPtr b = withFamily("b", kItemHidden);
	ItemPtr c = templateItem("c");
	// x belongs to the family too, but hangs one level too deep for the family job.
	c->addChild(withFamily("x", kItemHidden));
	ModelImplPtr model = makeModel({a, b, c});
	bind(model);
	Item* first = model->getRootItem()->getChild(0);
	Item* second = model->getRootItem()->getChild(1);
	// The item itself changes at once, while the rest of its family waits for the queue that
	// drain() runs.
	settings->showItem(first, true, true);
	EXPECT_FALSE(first->isHidden());
	EXPECT_TRUE(second->isHidden()) << "not yet";
	drain();
	EXPECT_FALSE(second->isHidden());
	EXPECT_TRUE(model->getRootItem()->getChild(2)->getChild(0)->isHidden()) << "not a direct child";

	// A family job after the controller died does nothing.
	second->setHidden(true);
	settings->showItem(first, true, true);
	// The job is already queued when the controller goes. The test still holds model, so second
	// can be read afterwards.
	window->removeView(view.get());
	view = nullptr;
	settings = nullptr;
	drain();
	EXPECT_TRUE(second->isHidden());
}

TEST_F(CustomSettingsControllerTest, ItemControllersConditionsAndValues)
{
	IPtr<Binding::Value> ownValue = owned(new Binding::Value);
	owner->values["b"] = ownValue;
	ModelImplPtr model = makeModel({templateItem("a"), templateItem("b")});
	bind(model);
	// Builds loose items that never enter the model: the look-ups below go by the path, condition
	// and name of the item passed, not by its place in the tree.
	auto item = [](const char* name, const char* path, const char* condition = "") {
		ItemDesc desc;
		desc.name = name;
		desc.controller = path;
		desc.condition = condition;
		return ItemImpl::make(desc);
	};
	IController* handler = settings->getSetupOptionsHandler()->getController();
	// Without a path the owner serves the item; exactly "custom-settings" leads to the handler's
	// own controller.
	EXPECT_EQ(settings->resolveItemController(item("a", "")), static_cast<IController*>(owner.get()));
	EXPECT_EQ(settings->resolveItemController(item("a", "custom-settings")), handler);
	EXPECT_EQ(settings->resolveItemController(item("a", "custom-settings/more")), static_cast<IController*>(owner.get()))
	    << "a longer path is a sub-controller path";
	// A condition that does not hold wins over the path, which alone would have given the owner.
	EXPECT_EQ(settings->resolveItemController(item("a", "", "nosuchflag")), nullptr);
	EXPECT_FALSE(settings->checkItemCondition(item("a", "", "nosuchflag")));

	// Finders first, then the handler's value, then the owner's.
	EXPECT_EQ(settings->findItemValue(item("b", "")), ownValue.get());
	CmObject* popupValue = settings->findItemValue(item("custom-settings-popup", ""));
	EXPECT_EQ(popupValue, static_cast<CmObject*>(settings->getSetupOptionsHandler()->getPopupValue()));
	// Needed beside the comparison above, which two null pointers would pass as well.
	EXPECT_NE(popupValue, nullptr);
	// Static because a lambda without captures cannot use an automatic local variable.
	static IPtr<Binding::Value> found = owned(new Binding::Value);
	ControllerImpl::registerItemValueFinder([](const Item* item, const TextList&, IController*) -> CmObject* {
		return item->getName() == "b" ? found.get() : nullptr;
	});
	// The same name gave the owner's value before, so a registered finder goes ahead of the owner.
	EXPECT_EQ(settings->findItemValue(item("b", "")), found.get());
	// The finder reads found at each call, so from here on it returns null for "b" as well.
	found = nullptr;
}

TEST_F(CustomSettingsControllerTest, TheRefreshRunsBetweenTheHooksAndTheViewsComeFromTheCreatorsInOrder)
{
	owner->made = {"b", "y"};
	auto factory = Core::ReferencePtr<Testing::RowFactory>::adopt(new Testing::RowFactory);
	ItemDesc extra;
	extra.name = "y";
	extra.extra = "x";
	extra.type = kItemTemplate;
	ModelImplPtr model = makeModel({templateItem("a"), templateItem("b"), ItemImpl::make(extra), templateItem("z")});
	bind(model, factory.get());
	EXPECT_EQ(factory->builds, 1);
	// Template "a" by name; "b" also by name before the owner; "y" by its extra "x"; "z" by none.
	const std::vector<std::string> expected = {"created",   "before", "begin", "end", "begin", "end",
	                                           "begin",     "end",    "begin", "end", "after"};
	// Four begin/end pairs for four items: "z", for which no view is made, is bracketed like the
	// others.
	EXPECT_EQ(owner->log, expected);
	ASSERT_EQ(view->getChildCount(), 3);
	EXPECT_EQ(view->getChild(0)->getWidth(), 30) << "the template's single child";
	EXPECT_EQ(view->getChild(1)->getWidth(), 40);
	EXPECT_EQ(view->getChild(2)->getWidth(), 20);

	static int32 asked = 0;
	ControllerImpl::registerItemViewCreator([](const Item* item, const TextList&, IController*) -> UView* {
		// Counts the questions, not the views made. It stands at 1 after the refresh because only
		// "z" gets this far.
		asked++;
		return item->getName() == "z" ? new UView(Rect(0, 0, 5, 5), nullptr) : nullptr;
	});
	owner->log.clear();
	// With false the notice runs at once, so the rebuilt views can be checked without drain().
	model->modelHasChanged(false);
	EXPECT_EQ(view->getChildCount(), 4) << "the registered creator comes last";
	EXPECT_EQ(asked, 1) << "asked only where the built-in ones made nothing";
	asked = 0;

	window->removeView(view.get());
	EXPECT_EQ(owner->log.back(), "closed");
}

TEST_F(CustomSettingsControllerTest, TheFocusPathPutsTheViewIdsBeforeTheItemsFocusIds)
{
	auto withFocus = [](const char* name, const char* focus, int32 type) {
		ItemDesc desc;
		desc.name = name;
		desc.focusID = focus;
		desc.type = type;
		return ItemImpl::make(desc);
	};
	ItemPtr group = withFocus("g", "group", kItemTemplate);
	// The middle item has no focus ID and must leave no empty part in the path: "zone" comes from
	// the base view, "group" and "leaf" from the items, nothing from inner.
	group->addChild(withFocus("inner", "", kItemTemplate));
	group->getChild(0)->addChild(withFocus("leaf", "leaf", kItemTemplate));
	ModelImplPtr model = makeModel({group});
	auto* base = new UBaseView(Rect(0, 0, 300, 100));
	base->setFocusId("zone");
	window->addView(base);
	bind(model, nullptr, base);
	TextList path;
	EXPECT_TRUE(settings->collectFocusPath(model->getRootItem()->getChild(0)->getChild(0)->getChild(0), path));
	EXPECT_EQ(path, (TextList{"zone", "group", "leaf"}));
	base->removeView(view.get());
}

} // namespace
} // namespace Quillmark::CustomSettings
