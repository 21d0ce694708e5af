/*
 * Tests the manager that files preferences in a tree by path and answers for them by that path.
 * Registration picks a preference class from the definition, clamps the value to its limits, binds
 * it to an editable value and then informs the listener and the callback. Later reads, writes,
 * active state and listeners find the preference through its path, and the first of several equal
 * paths answers. The remaining tests cover the show handler, the undo settings that running undo
 * managers follow, and key commands, which apply to registrations made after they are enabled.
 */
#include "gui/preferences/PreferenceManager.h"

#include "gui/menus/UMenuValue.h"

#include "base/values/IntValue.h"
#include "gui/tests/PreferenceTestSupport.h"
#include "gui/undo/GAction.h"
#include "gui/undo/GUndoManager.h"

namespace Quillmark::Preferences {

namespace PreferenceManagerTestDetail {

int32 accessorTypeOf(IPreference* preference)
{
	IPtr<IPreferenceValueAccessor> accessor = queryPreferenceInterface<IPreferenceValueAccessor>(preference);
	// The -1 matches the mark for refused definitions in the table of the first test.
	return accessor ? accessor->getAccessorType() : -1;
}

} // namespace PreferenceManagerTestDetail

using namespace PreferenceManagerTestDetail;
using PreferenceManager = PreferenceManagerFixture;

TEST_F(PreferenceManager, ChoosesThePreferenceClassByTheDefinition)
{
	struct Case
	{
		const char16* name;
		Definition definition;
		int32 type; // -1: refused
	};
	Definition list(Value(int32(1)));
	list.items = {u"a", u"b"};
	Definition custom(Value(int32(2)));
	// The factory decides the class: an int like this would otherwise become a range preference.
	// The range of 0 to 5 also lets the 2 survive, while the plain int 3 in the table is clamped
	// to 0.
	custom.valueFactory = [] { return static_cast<Binding::Value*>(new Binding::IntValue(0, 5)); };
	custom.setRange(Value(int32(0)), Value(int32(5)));
	// Builds a new menu on each call, because setMenu takes over a reference and two definitions
	// need one each.
	auto choices = [] {
		auto* menu = new UMenu(u"Choices");
		menu->addCommandItem(u"Ten", 10);
		menu->addCommandItem(u"Twenty", 20);
		return menu;
	};
	Definition menu(Value(int32(20)));
	menu.setMenu(choices(), true);
	// The list rule comes before the menu rule.
	Definition listAndMenu = list;
	listAndMenu.setMenu(choices(), false);
	std::vector<Case> cases = {
	    {u"Bool", Definition(Value(true)), IPreferenceValueAccessor::kStandard},
	    {u"Text", Definition(Value(u"t")), IPreferenceValueAccessor::kStandard},
	    {u"Color", Definition(Value(Value::Color{50, 10, 20, 1})), IPreferenceValueAccessor::kStandard},
	    {u"List", list, IPreferenceValueAccessor::kList},
	    {u"Int", Definition(Value(int32(3))), IPreferenceValueAccessor::kRange},
	    {u"Float", Definition(Value(2.5f)), IPreferenceValueAccessor::kRange},
	    {u"Custom", custom, IPreferenceValueAccessor::kCustomValue},
	    {u"Menu", menu, IPreferenceValueAccessor::kMenu},
	    {u"ListAndMenu", listAndMenu, IPreferenceValueAccessor::kList},
	    {u"Empty", Definition(Value()), -1},
	};
	for(const Case& c : cases)
	{
		Path path = pathOf(u"Cat", c.name);
		// A definition without a value must be refused and also leave nothing behind, so the
		// lookup that follows has to fail too.
		EXPECT_EQ(manager->addPreference(c.definition, path), c.type >= 0) << c.type;
		IPreference* found = manager->findPreference(path);
		EXPECT_EQ(found ? accessorTypeOf(found) : -1, c.type);
	}
	// The value is fine here; the empty name alone is the reason for the refusal.
	EXPECT_FALSE(manager->addPreference(Definition(Value(true)), pathOf(u"Cat", u"")));
	// The default limits clamp the int to 0 and, every float ordering after every int, the
	// float to int 0 too.
	EXPECT_EQ(manager->getValue(pathOf(u"Cat", u"Int")), Value(int32(0)));
	EXPECT_EQ(manager->getValue(pathOf(u"Cat", u"Float")), Value(int32(0)));
	EXPECT_EQ(manager->getValue(pathOf(u"Cat", u"Custom")), Value(int32(2)));
	EXPECT_EQ(manager->getValue(pathOf(u"Cat", u"Menu")), Value(int32(20)));
	auto range = manager->getRange(pathOf(u"Cat", u"List"));
	ASSERT_TRUE(range);
	// A list's range runs over its indices, so two items end at 1.
	EXPECT_EQ(range->second, Value(int32(1)));
	EXPECT_FALSE(manager->getRange(pathOf(u"Cat", u"Bool")));
	// An unknown path gives an empty result, which differs from a stored false.
	EXPECT_FALSE(manager->getValue(pathOf(u"Cat", u"Nothing")));
}

TEST_F(PreferenceManager, AMenuPreferenceIsBoundToAMenuValueByTagOrPosition)
{
	IPtr<UMenu> menu = owned(new UMenu(u"Choices"));
	menu->addCommandItem(u"Ten", 10);
	menu->addCommandItem(u"Twenty", 20);
	menu->addCommandItem(u"Thirty", 30);
	for(bool byTag : {true, false})
	{
		// Tag 20 and position 1 name the same entry, "Twenty", so both passes start from the same
		// choice.
		Definition definition(Value(int32(byTag ? 20 : 1)));
		// setMenu consumes a reference. The extra one keeps the test's own hold on the menu, which
		// both passes share.
		menu->addRef();
		definition.setMenu(menu, byTag);
		Path path = pathOf(u"Menus", byTag ? u"ByTag" : u"ByPosition");
		ASSERT_TRUE(manager->addPreference(definition, path));
		IPtr<IPreferenceMenuValueAccessor> accessor =
		    queryPreferenceInterface<IPreferenceMenuValueAccessor>(manager->findPreference(path));
		ASSERT_TRUE(accessor);
		// The pointers are compared to show that the preference uses this very menu and not a
		// copy.
		EXPECT_EQ(accessor->getMenu().get(), menu.get());
		EXPECT_EQ(accessor->getMenuOptions(), byTag ? 1 : 0);

		const Leaf* leaf = manager->findLeaf(path);
		ASSERT_NE(leaf, nullptr);
		// The leaf's controller is asked for the interface that exposes the bound value, the
		// object a menu control would edit.
		IPtr<IPreferenceValueController> values = queryPreferenceInterface<IPreferenceValueController>(leaf->controller);
		ASSERT_TRUE(values);
		UMenuValue* value = UMenuValue::fromValue(values->getBoundValue());
		ASSERT_NE(value, nullptr);
		EXPECT_EQ(value->getMenu(), menu.get());
		EXPECT_EQ(value->isTagMode(), byTag);
		EXPECT_EQ(value->getValue(), byTag ? 20 : 1);

		// Both ways: the preference pushes into the value, a choice in the value is stored.
		ASSERT_TRUE(manager->setValue(path, Value(int32(byTag ? 30 : 2))));
		EXPECT_EQ(value->getValue(), byTag ? 30 : 2);
		// The edit picks "Ten", tag 10 or position 0, and has to reach the preference without a
		// call to the manager.
		value->performEdit(byTag ? 10 : 0);
		EXPECT_EQ(manager->getValue(path), Value(int32(byTag ? 10 : 0)));
	}
}

TEST_F(PreferenceManager, FilesByLevelsAndFindsTheFirstOfEqualPaths)
{
	Path deep;
	deep.setCategory(std::u16string_view(u"One")).setPage(std::u16string_view(u"Two")).setSection(std::u16string_view(u"Same"));
	deep.setName(std::u16string_view(u"Deep"));
	Path page;
	page.setCategory(std::u16string_view(u"One")).setPage(std::u16string_view(u"Same"));
	page.setName(std::u16string_view(u"Paged"));
	Path bare;
	bare.setName(std::u16string_view(u"Bare"));
	ASSERT_TRUE(manager->addPreference(Definition(Value(true)), deep));
	ASSERT_TRUE(manager->addPreference(Definition(Value(true)), page));
	// With a name alone there is no category node to create; the leaf hangs directly on the root.
	ASSERT_TRUE(manager->addPreference(Definition(Value(int32(1))), bare));
	ASSERT_TRUE(manager->addPreference(Definition(Value(false)), bare));

	const Node& root = manager->getRoot();
	EXPECT_EQ(root.name, u"root");
	ASSERT_EQ(root.children.size(), 1u);
	const Node& one = root.children[0];
	// "Same" at level 4 below "Two" and at level 2 beside it: two different nodes.
	ASSERT_EQ(one.children.size(), 2u);
	EXPECT_EQ(one.children[0].level, 2);
	ASSERT_EQ(one.children[0].children.size(), 1u);
	EXPECT_EQ(one.children[0].children[0].level, 4);
	EXPECT_EQ(one.children[0].children[0].name, u"Same");
	EXPECT_EQ(one.children[1].level, 2);
	EXPECT_EQ(one.children[1].name, u"Same");
	EXPECT_EQ(one.children[1].title, u"Same");

	// Both equal registrations are in the tree; the first answers.
	EXPECT_EQ(root.leaves.size(), 2u);
	// The first registration held int 1, which the default limits clamp to 0. The second holds
	// false, a different kind, so int 0 proves which of them answered.
	EXPECT_EQ(manager->getValue(bare), Value(int32(0)));
	EXPECT_TRUE(manager->findPreference(deep));
	// The path has to match in full: leaving out page and section does not find the preference
	// below them.
	EXPECT_FALSE(manager->findPreference(pathOf(u"One", u"Deep")));
}

TEST_F(PreferenceManager, SetValueTakesOnlyTheSameKind)
{
	Path path = pathOf(u"Cat", u"Flag");
	ASSERT_TRUE(manager->addPreference(Definition(Value(false)), path));
	// The int is not converted to a bool: the call fails and false stays.
	EXPECT_FALSE(manager->setValue(path, Value(int32(5))));
	EXPECT_EQ(manager->getValue(path), Value(false));
	// The free function reaches the current manager, as the read on the next line confirms.
	EXPECT_TRUE(Preferences::setValue(path, Value(true)));
	EXPECT_EQ(manager->getValue(path), Value(true));
	EXPECT_FALSE(manager->setValue(pathOf(u"Cat", u"None"), Value(true)));

	// Active state lives in the bound value; unknown paths answer true.
	EXPECT_TRUE(manager->isActive(pathOf(u"Cat", u"None")));
	// Setting the state of an unknown path reports failure, although asking for it answers true.
	EXPECT_FALSE(manager->setActive(pathOf(u"Cat", u"None"), false));
	EXPECT_TRUE(manager->setActive(path, false));
	EXPECT_FALSE(manager->isActive(path));
}

TEST_F(PreferenceManager, ListenerThenCallbackOnceEachAtRegistration)
{
	std::vector<std::string> order;
	RecordingPreferenceListener listener;
	// Installed before registration, so the first notification is logged as well.
	listener.onHeard = [&](const Value& value) { order.push_back("listener " + std::to_string(value.getInt())); };
	Definition definition(Value(int32(15)));
	definition.setRange(Value(int32(0)), Value(int32(10)));
	definition.listener = &listener;
	definition.onChange = [&](const Value& value) { order.push_back("callback " + std::to_string(value.getInt())); };
	Path path = pathOf(u"Cat", u"Steps");
	ASSERT_TRUE(manager->addPreference(definition, path));
	// The 15 is clamped to the maximum 10 before anyone is told, so neither of them sees 15.
	EXPECT_EQ(order, (std::vector<std::string>{"listener 10", "callback 10"}));

	// Later listeners by path hear the current value at once, then every change.
	RecordingPreferenceListener late;
	manager->addValueChangedListener(path, &late);
	manager->setValue(path, Value(int32(4)));
	// One entry is the 10 heard on adding, the other the change to 4.
	ASSERT_EQ(late.heard.size(), 2u);
	EXPECT_EQ(late.heard[1].name, u"Steps");
	// The callback still comes last, after the listener that was added later.
	EXPECT_EQ(order.back(), "callback 4");
	manager->removeValueChangedListener(path, &late);
	manager->removeValueChangedListener(path, &listener);
	// Both listeners are gone, yet the callback hears the 5: it belongs to the definition and is
	// not removed with them.
	manager->setValue(path, Value(int32(5)));
	EXPECT_EQ(late.heard.size(), 2u);
	EXPECT_EQ(order.back(), "callback 5");
}

TEST_F(PreferenceManager, ShowHandlerAndUserFlag)
{
	// Without a handler the call has to pass quietly.
	manager->show(pathOf(u"Cat", u"X"));
	std::u16string shown;
	manager->setShowHandler([&](const Node& root, const Path& path) { shown = root.name + u":" + path.getName(); });
	manager->show(pathOf(u"Cat", u"X"));
	// The handler gets the root node and the path as asked for, even though no preference is
	// registered under "X".
	EXPECT_EQ(shown, u"root:X");
	EXPECT_FALSE(manager->getUserFlag());
	manager->setUserFlag(true);
	EXPECT_TRUE(manager->getUserFlag());
}

TEST_F(PreferenceManager, UndoPreferencesReachTheUndoManagers)
{
	Definition branches(Value(false));
	ASSERT_TRUE(manager->addPreference(branches, undoBranchesPath()));
	Definition steps(Value(int32(100)));
	steps.setRange(Value(int32(1)), Value(int32(1000)));
	ASSERT_TRUE(manager->addPreference(steps, maximumUndoStepsPath()));

	// Created after the preferences are registered; the changes below have to reach this existing
	// object.
	IPtr<GUndoManager> undo = owned(new GUndoManager);
	EXPECT_FALSE(undo->isBranchingEnabled());
	// The default number of steps stands for no limit.
	EXPECT_TRUE(isUndoUnlimited());
	manager->setValue(undoBranchesPath(), Value(true));
	EXPECT_TRUE(undo->isBranchingEnabled());
	manager->setValue(maximumUndoStepsPath(), Value(int32(20)));
	EXPECT_EQ(getMaxUndoSteps(), 20);
	// Going back to 100 means no limit again, not a limit of 100 steps.
	manager->setValue(maximumUndoStepsPath(), Value(int32(100)));
	EXPECT_TRUE(isUndoUnlimited());
	manager->setValue(undoBranchesPath(), Value(false));

	// The manager may go first at exit: the undo manager's later removal does nothing.
	dropManager();
	EXPECT_EQ(getManager(), nullptr);
	undo.reset();
}

TEST_F(PreferenceManager, KeyCommandsOnlyForLaterRegistrations)
{
	ASSERT_TRUE(manager->addPreference(Definition(Value(true)), pathOf(u"Late", u"Before")));
	manager->enableKeyCommands(true);
	// Enabling twice must not disturb anything: the handler is there and serves the registration
	// that follows.
	manager->enableKeyCommands(true);
	ASSERT_TRUE(manager->addPreference(Definition(Value(true)), pathOf(u"Late", u"After")));
	KeyCommandHandler* handler = manager->getKeyCommandHandler();
	ASSERT_NE(handler, nullptr);
	// Enabling does not reach back: the preference added earlier has no command, although the
	// manager still holds it.
	EXPECT_EQ(handler->findPreference("Late - Before"), nullptr);
	EXPECT_NE(handler->findPreference("Late - After"), nullptr);
	// Disabling takes the handler away from the manager, so a pointer fetched before must not be
	// used after this.
	manager->enableKeyCommands(false);
	EXPECT_EQ(manager->getKeyCommandHandler(), nullptr);
}

} // namespace Quillmark::Preferences
