/*
 * Checks the menu classes from a plug-in's side: objects made by class ID, the IMenu and IMenuItem
 * calls, and a plug-in's own target. ClassFactory hands out items and menus, which are built
 * through the interface and shown in a UMenuBar. PluginTarget plays the component: its canSelect
 * answer steers the item and its select call records the choice. The controller and its menu bar
 * are shared state, so a test that sets the bar must clear it again.
 */
#include "MenuTestSupport.h"

#include "gui/app/UController.h"

namespace Quillmark::MenuTesting {
namespace {

// A component's target: answers can-select as told and counts the choices.
class PluginTarget : public UI::Platform::CountedPlatformObject<IMenuItemTarget>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == IMenuItemTarget::iid || iid == FUnknown::iid)
			return answer(static_cast<IMenuItemTarget*>(this), object);
		return refuse(object);
	}
	tresult select(IMenuItem* item) override
	{
		// Kept for comparing addresses; no reference is taken, so an entry is valid just as long
		// as its menu holds the item.
		chosen.push_back(item);
		return ResultOk;
	}
	tresult canSelect(IMenuItem*) override { return canSelectAnswer; }

	std::vector<IMenuItem*> chosen;
	tresult canSelectAnswer = ResultOk;
};

// The created object arrives with a reference that the returned pointer takes over. A class ID
// that yields nothing gives a null pointer, so callers check before use.
template <class I>
IPtr<I> create(const FUID& classId)
{
	return owned(static_cast<I*>(ClassFactory::instance()->createByCID(classId)));
}

class MenuPluginTest : public MenuTest
{
};

TEST_F(MenuPluginTest, ComponentsCreateItemsMenusAndFindTheMainMenuBarByClassId)
{
	IPtr<IMenuItem> item = create<IMenuItem>(IMenuItem::iid);
	ASSERT_NE(item, nullptr);
	EXPECT_EQ(item->getType(), IMenuItem::kPlainItem);
	EXPECT_EQ(item->getState() & 1, 1);
	IPtr<IMenu> menu = create<IMenu>(IMenu::iid);
	ASSERT_NE(menu, nullptr);
	EXPECT_EQ(menu->getItemCount(), 0);

	// The bar's class ID finds the controller's current bar instead of making one, so it answers
	// null until setMenuBar has run.
	EXPECT_EQ(ClassFactory::instance()->createByCID(IMenuBar::iid), nullptr);
	IPtr<UMenuBar> bar = owned(new UMenuBar);
	UController::instance().setMenuBar(bar);
	IPtr<IMenuBar> found = create<IMenuBar>(IMenuBar::iid);
	EXPECT_EQ(found.get(), static_cast<IMenuBar*>(bar.get()));
	// The controller outlives the test; without this it would still name this bar afterwards.
	UController::instance().setMenuBar(nullptr);

	// A component builds a menu and shows it in the bar.
	item->setItemTitle(u"Run");
	// addItem takes over a reference. The extra one keeps the test's own pointer valid beside the
	// menu's.
	item->addRef();
	EXPECT_EQ(menu->addItem(item, -1), ResultOk);
	EXPECT_EQ(item->getParent(), menu.get());
	EXPECT_EQ(bar->addPluginMenu(menu), ResultOk);
	// The bar already has one menu of its own, so the plug-in's menu is the second, at index 1.
	EXPECT_EQ(bar->countMenus(), 2);
	EXPECT_EQ(bar->getMenu(1), menu.get());
	EXPECT_EQ(bar->removePluginMenu(menu), ResultOk);
	EXPECT_EQ(bar->countMenus(), 1);
}

TEST_F(MenuPluginTest, TheMenuInterfaceKeepsItsRules)
{
	IPtr<UMenu> menu = owned(new UMenu(u"M"));
	IMenu* face = menu.get();
	// A null item adds a separator, while removing null further down is an invalid argument.
	EXPECT_EQ(face->addItem(nullptr, -1), ResultOk);
	ASSERT_EQ(face->getItemCount(), 1);
	EXPECT_EQ(face->getItemAt(0)->getType(), IMenuItem::kSeparator);

	UCommandMenuItem* plain = menu->addCommandItem(u"P", 3);
	EXPECT_EQ(face->findItemWithTag(3), static_cast<IMenuItem*>(plain));
	// The separator counts in the flat numbering: it has 0, the plain item 1.
	EXPECT_EQ(face->getFlatIndexOf(plain), 1);
	IPtr<PluginTarget> foreign = owned(new PluginTarget);
	EXPECT_EQ(face->getFlatIndexOf(nullptr), -1);
	EXPECT_EQ(face->getFlatIndexOf(reinterpret_cast<IMenuItem*>(static_cast<FUnknown*>(foreign.get()))), -1);
	EXPECT_EQ(face->removeItem(nullptr), ResultInvalidArgument);

	// setState with 2: disabled and checked.
	EXPECT_EQ(plain->setState(2), ResultOk);
	// Bit 0 stands for enabled and bit 1 for checked, so 2 clears the first and sets the second.
	EXPECT_FALSE(plain->isEnabled());
	EXPECT_TRUE(plain->isChecked());
	EXPECT_EQ(plain->getState(), 2);

	EXPECT_EQ(face->removeItem(plain), ResultOk);
	EXPECT_EQ(face->getItemCount(), 1);
	EXPECT_EQ(face->removeAllItems(), ResultOk);
	EXPECT_EQ(face->getItemCount(), 0);
}

TEST_F(MenuPluginTest, AComponentsTargetHearsTheChoiceAndDecidesWhatCanBeChosen)
{
	IPtr<UMenu> menu = owned(new UMenu(u"M"));
	UCommandMenuItem* item = menu->addCommandItem(u"Run", 1);
	IPtr<PluginTarget> target = owned(new PluginTarget);
	EXPECT_EQ(item->setItemTarget(target), ResultOk);
	EXPECT_EQ(item->getItemTarget(), target.get());
	EXPECT_TRUE(item->hasFlag(UMenuItem::kOwnsTarget));

	struct Case
	{
		tresult answer;
		bool itemEnabled;
		bool expected;
	};
	// ResultOk enables even an item whose flag is off, ResultFalse refuses even an enabled one,
	// and ResultNotImplemented leaves the decision to the item's own flag.
	const Case cases[] = {{ResultOk, false, true}, {ResultNotImplemented, true, true},
	                      {ResultNotImplemented, false, false}, {ResultFalse, true, false}};
	for(const Case& c : cases)
	{
		target->canSelectAnswer = c.answer;
		item->setFlag(UMenuItem::kEnabled, c.itemEnabled);
		EXPECT_EQ(item->canSelect(), c.expected) << c.answer;
	}
	item->select();
	ASSERT_EQ(target->chosen.size(), 1u);
	EXPECT_EQ(target->chosen[0], static_cast<IMenuItem*>(item));

	// A menu keeps no target: the wrapper goes at once.
	EXPECT_EQ(menu->setItemTarget(target), ResultOk);
	EXPECT_EQ(menu->getItemTarget(), nullptr);
	EXPECT_EQ(item->setItemTarget(nullptr), ResultOk);
	EXPECT_EQ(item->getItemTarget(), nullptr);

	// The wrapper's own answers.
	IPtr<UPluginMenuTarget> empty = owned(new UPluginMenuTarget);
	IPtr<FMessage> select = owned(new FMessage("MenuSelect"));
	IPtr<FMessage> other = owned(new FMessage("Other"));
	EXPECT_EQ(empty->notify(select), -1);
	EXPECT_EQ(empty->notify(other), 0);
	IPtr<UPluginMenuTarget> wrapper = owned(new UPluginMenuTarget(target));
	IPtr<FMessage> ask = owned(new FMessage("MenuCanSelect"));
	// The target still holds the last case's answer, ResultFalse, which the wrapper passes on as
	// 0.
	EXPECT_EQ(wrapper->notify(ask), 0);
	IPtr<CmObject> copy = owned(wrapper->clone());
	// A cloned wrapper refers to the same component target, not to a copy of it.
	EXPECT_EQ(static_cast<UPluginMenuTarget*>(copy.get())->getPluginTarget(), target.get());
}

} // namespace
} // namespace Quillmark::MenuTesting
