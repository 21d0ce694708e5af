/*
 * Tests the menu node tree and the model built on it. The tree tests work on Menu and MenuItem
 * directly and set the indexes themselves; the model tests go through MenuModel, which gives out
 * ids and indexes, finds nodes by id or name and tells its listeners about changes. Results are
 * mostly compared as text from shape(), and events through a RecordingListener that copies them
 * for later checks. The last tests copy chosen items into another model by name, or clone a whole
 * model.
 */
#include "gui/menus/ActionGroupRegistry.h"
#include "gui/menus/MenuModelFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Quillmark::UI::MenuModelTesting {

std::string textOf(const String& text)
{
	// The 8-bit text is asked of a local copy, which leaves the caller's string alone. The bytes
	// go into the result before that copy is destroyed, and a null pointer becomes an empty
	// string.
	String copy(text);
	const char8* bytes = copy.text8();
	return bytes ? std::string(bytes) : std::string();
}

// "Title(index)" for entries, "-(index)" for separators, submenus in brackets.
std::string shape(const IMenuNode* menu)
{
	std::string out;
	for(int32 i = 0; i < menu->countChildren(); i++)
	{
		const IMenuNode* child = menu->getChild(i);
		if(i)
			out += " ";
		if(child->getType() == IMenuNode::kSeparator)
			out += "-";
		else
			out += textOf(const_cast<IMenuNode*>(child)->asEntry()->getTitle());
		// Prints the stored index, not the position in the list, so gaps and duplicates such as
		// "2(2) new(2) 5(5)" stay visible.
		out += "(" + std::to_string(child->getIndex()) + ")";
		// A submenu without children gets no brackets and therefore looks like a plain item in the
		// text.
		if(child->getType() == IMenuNode::kMenu && child->countChildren())
			out += "[" + shape(child) + "]";
	}
	return out;
}

// A copy of one event that can be read after the callback has returned. The copied entries still
// hold plain node pointers: after a removal these may be compared, but not followed.
struct RecordedEvent
{
	int32 type;
	std::vector<IMenuModel::ChangedNode> nodes;
	std::vector<IMenuModel::ChangedNode> effective;
	int32 first;
	int32 second;
};

class RecordingListener : public IMenuModel::Listener
{
public:
	void onChange(const IMenuModel::ChangeEvent& event) override
	{
		RecordedEvent recorded{event.type, {}, {}, event.firstPosition, event.secondPosition};
		event.nodes->forEach([&](IMenuModel::ChangedNode& node) { recorded.nodes.push_back(node); });
		event.effectiveNodes->forEach([&](IMenuModel::ChangedNode& node) { recorded.effective.push_back(node); });
		events.push_back(recorded);
		// The hook runs after the event was stored, so inside it events.size() already counts the
		// current event.
		if(onEvent)
			onEvent(event);
	}
	std::vector<RecordedEvent> events;
	std::function<void(const IMenuModel::ChangeEvent&)> onEvent;
};

using NodeVector = std::vector<IMenuNode*>;
using NodeIterable = Structures::STLIterable<IMenuNode*, NodeVector>;

// ---- the node tree -----------------------------------------------------------------------------

TEST(MenuNodeTest, SeparatorsRenumberTheFollowersAndTheListGoesWithTheLastChild)
{
	Menu menu(String("m"));
	auto* a = new MenuItem(String("A"), "a");
	auto* b = new MenuItem(String("B"), "b");
	auto* c = new MenuItem(String("C"), "c");
	for(MenuItem* item : {a, b, c})
	{
		// The count is read before the node is added, which gives the indexes 0, 1 and 2.
		item->setIndex(menu.countChildren());
		menu.addChild(item);
	}
	IMenuNode* inserted = menu.insertSeparator(1);
	ASSERT_NE(inserted, nullptr);
	EXPECT_EQ(shape(&menu), "A(0) -(1) B(2) C(3)");
	EXPECT_EQ(inserted->getId(), 0u);
	// There are four children now, so 5 is refused while 4, the count itself, appends.
	EXPECT_EQ(menu.insertSeparator(menu.countChildren() + 1), nullptr);
	EXPECT_EQ(menu.insertSeparator(-1), nullptr);
	EXPECT_NE(menu.insertSeparator(menu.countChildren()), nullptr); // at the count: appended
	EXPECT_EQ(shape(&menu), "A(0) -(1) B(2) C(3) -(4)");

	// Each removal closes the gap: first A B C -, then A C - with the indexes 0, 1 and 2.
	menu.removeNode(inserted);
	menu.removeNode(b);
	EXPECT_EQ(shape(&menu), "A(0) C(1) -(2)");
	// A node of another menu is left alone.
	MenuItem stranger(String("S"), "s");
	menu.removeNode(&stranger);
	EXPECT_EQ(menu.countChildren(), 3);

	// The first child is taken each time because the others move down after a removal; counting an
	// index upwards would skip nodes.
	while(menu.countChildren())
		menu.removeNode(menu.getChild(0));
	EXPECT_EQ(menu.getChildList(), nullptr);
	EXPECT_TRUE(menu.isLeaf());
	// The child list went with the last child, so adding has to create it anew.
	menu.addSeparator();
	EXPECT_EQ(menu.countChildren(), 1);
}

TEST(MenuNodeTest, OrderedInsertSortAndClones)
{
	Menu menu(String("m"));
	// Indexes with gaps are kept as given, and the later insert relies on their order, not on the
	// positions.
	for(int32 index : {0, 2, 5})
	{
		auto* item = new MenuItem(String(std::to_string(index).c_str()), "");
		item->setIndex(index);
		menu.addChild(item);
	}
	auto* fresh = new MenuItem(String("new"), "");
	fresh->setIndex(2);
	// The new node goes behind the one with the same index 2, and the follower keeps its 5: this
	// insert does not renumber.
	Menu::insertByIndex(menu, fresh);
	EXPECT_EQ(shape(&menu), "0(0) 2(2) new(2) 5(5)");
	// Changing the index does not move the node; the sort does. With 9 it goes behind 2, 2 and 5
	// to position 3.
	menu.getChild(0)->setIndex(9);
	Menu::sortChildrenByIndex(menu);
	EXPECT_EQ(textOf(menu.getChild(3)->asEntry()->getTitle()), "0");

	menu.setId(17);
	menu.setIndex(4);
	// Cloning a menu copies its id and index but neither its children nor its parent, so the copy
	// starts as an unattached, empty menu that the caller owns.
	std::unique_ptr<IMenuNode> menuCopy(menu.clone());
	EXPECT_EQ(menuCopy->getId(), 17u);
	EXPECT_EQ(menuCopy->getIndex(), 4);
	EXPECT_EQ(menuCopy->countChildren(), 0);
	EXPECT_EQ(menuCopy->getParent(), nullptr);
	MenuItem item(String("Open"), "open");
	item.setId(3);
	std::unique_ptr<IMenuNode> itemCopy(item.clone());
	EXPECT_EQ(textOf(itemCopy->asItem()->getName()), "open");
	EXPECT_EQ(textOf(itemCopy->asItem()->getTitle()), "Open");
	EXPECT_EQ(itemCopy->getId(), 3u);
}

// Builds the pattern's children [A, -, -, B, C, -] and keeps copies of some of them.
struct SeparatorCase
{
	std::vector<int32> kept; // stored indexes of the kept copies
	std::string expected;
};

TEST(MenuNodeTest, SeparatorsAreRebuiltFromThePattern)
{
	Menu pattern(String("p"));
	// A null title stands for a separator. The stored indexes are A 0, separators 1 and 2, B 3, C
	// 4 and a last separator 5.
	const char* titles[] = {"A", nullptr, nullptr, "B", "C", nullptr};
	for(const char* title : titles)
	{
		if(title)
		{
			auto* item = new MenuItem(String(title), title);
			item->setIndex(pattern.countChildren());
			pattern.addChild(item);
		}
		else
			pattern.addSeparator();
	}
	// A run of separators between two kept items shrinks to one, and none is left at the start or
	// the end. Items keep their stored index, but a separator gets its position in the rebuilt
	// list: in "A(0) X(9) -(2) B(3)" it is the third child, hence 2.
	const SeparatorCase cases[] = {
	    {{0, 3, 4}, "A(0) -(1) B(3) C(4)"},
	    {{0, 4}, "A(0) -(1) C(4)"},
	    {{3, 4}, "B(3) C(4)"},
	    // Indexes the pattern does not have add no separator and keep the run.
	    {{0, 9, 3}, "A(0) X(9) -(2) B(3)"},
	    {{-1, 0}, "X(-1) A(0)"},
	};
	for(const SeparatorCase& each : cases)
	{
		Menu menu(String("m"));
		for(int32 index : each.kept)
		{
			// The pattern is asked only for indexes it has; -1 and 9 get the title X instead.
			bool inPattern = index >= 0 && index < pattern.countChildren();
			auto* copy = new MenuItem(inPattern ? pattern.getChild(index)->asEntry()->getTitle() : String("X"), "");
			copy->setIndex(index);
			menu.addChild(copy);
			// A stale separator in the copy is dropped.
			menu.addSeparator();
		}
		Menu::rebuildSeparators(menu, pattern);
		EXPECT_EQ(shape(&menu), each.expected);
	}
}

TEST(MenuNodeTest, DestroyingAMenuDestroysEveryDescendantOnce)
{
	// LeakSanitizer and AddressSanitizer watch: nothing stays, nothing goes twice.
	auto* top = new Menu(String("top"));
	IMenu* level = top;
	for(int32 depth = 0; depth < 4; depth++)
	{
		auto* sub = new Menu(String("sub"));
		level->addChild(sub);
		level->addChild(new MenuItem(String("i"), "i"));
		level->addSeparator();
		// Goes one level down, so the next round hangs its three nodes below this submenu.
		level = sub;
	}
	// Four levels with a submenu, an item and a separator each make 12; the top menu itself is not
	// counted.
	EXPECT_EQ(countMenuNodes(top), 12);
	// Only the top is deleted here: each menu owns its children, so the rest must go with it.
	delete top;
}

// ---- the model ---------------------------------------------------------------------------------

class MenuModelTest : public ::testing::Test
{
protected:
	void SetUp() override { model.addListener(&listener); }

	MenuModel model{1};
	RecordingListener listener;
};

TEST_F(MenuModelTest, CreationGivesIdsIndexesAndOneAddedEventEach)
{
	// The number given to the constructor becomes the root's id, and the next node gets the one
	// after it.
	EXPECT_EQ(model.getRoot()->getId(), 1u);
	EXPECT_EQ(model.getNextId(), 2u);
	EXPECT_EQ(textOf(model.getRoot()->getTitle()), "root");
	IMenu* file = model.addMenu(model.getRoot(), String("File"));
	ASSERT_NE(file, nullptr);
	EXPECT_EQ(file->getId(), 2u);
	EXPECT_EQ(file->getIndex(), 0);
	ASSERT_EQ(listener.events.size(), 1u);
	const RecordedEvent& added = listener.events[0];
	EXPECT_EQ(added.type, IMenuModel::kAdded);
	EXPECT_EQ(added.first, 0);
	EXPECT_EQ(added.second, 0);
	ASSERT_EQ(added.nodes.size(), 1u);
	// The casts bring both sides to the node base type, so that the same object is compared
	// through the same pointer type.
	EXPECT_EQ(added.nodes[0].node, static_cast<IMenuNode*>(file));
	EXPECT_EQ(added.nodes[0].oldParent, nullptr);
	EXPECT_EQ(added.nodes[0].newParent, static_cast<IMenuNode*>(model.getRoot()));
	EXPECT_EQ(added.effective.size(), 1u);

	IMenuItem* open = model.addItem(file, String("Open"), "open");
	IMenuItem* fresh = model.insertItem(file, 0, String("New"), "new");
	IMenuNode* separator = model.insertSeparator(file, 1);
	// New pushes Open from 0 to 1, and the separator pushes it on to 2.
	EXPECT_EQ(shape(file), "New(0) -(1) Open(2)");
	EXPECT_EQ(separator->getId(), 0u);
	EXPECT_EQ(listener.events.back().first, 1);
	EXPECT_EQ(model.findItem(open->getId()), open);
	EXPECT_EQ(model.findItemByName(String("new")), fresh);
	EXPECT_EQ(model.findItemByName(String(u"new")), fresh); // either width
	EXPECT_EQ(model.findMenu(file->getId()), file);
	// Lookups respect the kind of node: a menu's id finds nothing when an item is asked for.
	EXPECT_EQ(model.findItem(file->getId()), nullptr);
	EXPECT_EQ(model.findMenu(static_cast<IMenuNode*>(nullptr)), nullptr);

	// Refusals change nothing, the next id included.
	uint64 next = model.getNextId();
	size_t eventCount = listener.events.size();
	// The menu has three children, so 4 lies beyond the end; 3 is still accepted further down and
	// appends.
	EXPECT_EQ(model.insertItem(file, 4, String("X"), "x"), nullptr);
	EXPECT_EQ(model.insertMenu(file, String("X"), -1), nullptr);
	EXPECT_EQ(model.insertSeparator(file, 9), nullptr);
	Menu stranger(String("stranger"));
	// No node of the model has this id, so the parent is unknown to it and the item must be
	// refused.
	stranger.setId(999);
	EXPECT_EQ(model.addItem(&stranger, String("X"), "x"), nullptr);
	EXPECT_EQ(model.getNextId(), next);
	EXPECT_EQ(listener.events.size(), eventCount);
	EXPECT_NE(model.insertItem(file, file->countChildren(), String("Last"), "last"), nullptr);

	// The index keeps its own copy of a name: the caller's text may change or go.
	std::string name = "temporary";
	IMenuItem* named = model.addItem(file, String("T"), name.c_str());
	name.assign(name.size(), 'x');
	name.shrink_to_fit();
	EXPECT_EQ(model.findItemByName(String("temporary")), named);
}

TEST_F(MenuModelTest, MovesReportOldPlacesAndTheRequestedPositions)
{
	IMenu* file = model.addMenu(model.getRoot(), String("File"));
	IMenu* edit = model.addMenu(model.getRoot(), String("Edit"));
	IMenuItem* a = model.addItem(file, String("A"), "a");
	model.addItem(file, String("B"), "b");
	model.addItem(file, String("C"), "c");
	listener.events.clear();

	// The target position is counted while A is still in the list: 2 means in front of C. Once A
	// has left position 0 it ends at index 1.
	ASSERT_TRUE(model.moveNode(file, a, 2));
	EXPECT_EQ(shape(file), "B(0) A(1) C(2)");
	ASSERT_EQ(listener.events.size(), 1u);
	const IMenuModel::ChangedNode& moved = listener.events[0].nodes[0];
	EXPECT_EQ(listener.events[0].type, IMenuModel::kMoved);
	EXPECT_EQ(moved.oldIndex, 0);
	// The event repeats the requested position 2, not the final index 1, so a listener must not
	// take it for the node's place.
	EXPECT_EQ(moved.newIndex, 2);
	EXPECT_EQ(moved.oldParent, static_cast<IMenuNode*>(file));
	EXPECT_EQ(listener.events[0].first, 2);

	EXPECT_FALSE(model.moveNode(edit, a, 1)); // beyond the child count
	// Edit is empty, so 0 is the one position it accepts.
	EXPECT_TRUE(model.moveNode(edit, a, 0));
	EXPECT_EQ(shape(model.getRoot()), "File(0)[B(0) C(1)] Edit(1)[A(0)]");

	// A menu and its own child: only the menu moves, the event names both.
	IMenu* sub = model.addMenu(edit, String("Sub"));
	IMenuItem* x = model.addItem(sub, String("X"), "x");
	listener.events.clear();
	NodeVector pair = {sub, x};
	ASSERT_TRUE(model.moveNodes(file, NodeIterable(pair), 0));
	EXPECT_EQ(shape(model.getRoot()), "File(0)[Sub(0)[X(0)] B(1) C(2)] Edit(1)[A(0)]");
	ASSERT_EQ(listener.events.size(), 1u);
	// The nodes list has all that the caller named, while the effective list leaves out X because
	// it travels inside Sub.
	EXPECT_EQ(listener.events[0].nodes.size(), 2u);
	ASSERT_EQ(listener.events[0].effective.size(), 1u);
	EXPECT_EQ(listener.events[0].effective[0].node, static_cast<IMenuNode*>(sub));
	// The requested position plus the place in the caller's list, 0 + 1. X itself keeps index 0
	// inside Sub.
	EXPECT_EQ(listener.events[0].nodes[1].newIndex, 1);
}

TEST_F(MenuModelTest, CyclicRootAndForeignMovesAreRefused)
{
	IMenu* file = model.addMenu(model.getRoot(), String("File"));
	IMenu* sub = model.addMenu(file, String("Sub"));
	IMenu* deeper = model.addMenu(sub, String("Deeper"));
	listener.events.clear();
	// File holds Sub and Sub holds Deeper, so this move would put File below itself.
	EXPECT_FALSE(model.moveNode(deeper, file, 0));
	EXPECT_FALSE(model.moveNode(file, file, 0));
	EXPECT_FALSE(model.moveNode(file, model.getRoot(), 0));
	NodeVector cyclic = {file};
	EXPECT_FALSE(model.moveNodes(sub, NodeIterable(cyclic), 0));
	// A copy carrying a held node's id is not that node.
	std::unique_ptr<IMenuNode> impostor(sub->clone());
	// The model has to compare the object and not just the id; otherwise this call would act on a
	// node it does not hold.
	EXPECT_FALSE(model.moveNode(model.getRoot(), impostor.get(), 0));
	EXPECT_TRUE(listener.events.empty());
	EXPECT_EQ(shape(model.getRoot()), "File(0)[Sub(0)[Deeper(0)]]");

	// Named among others, the root is skipped.
	NodeVector withRoot = {model.getRoot(), deeper};
	EXPECT_TRUE(model.moveNodes(file, NodeIterable(withRoot), 0));
	EXPECT_EQ(shape(model.getRoot()), "File(0)[Deeper(0) Sub(1)]");
}

TEST_F(MenuModelTest, DuplicatesAreMovedAndDeletedOnce)
{
	IMenu* file = model.addMenu(model.getRoot(), String("File"));
	IMenu* edit = model.addMenu(model.getRoot(), String("Edit"));
	IMenuItem* a = model.addItem(file, String("A"), "a");
	IMenuItem* b = model.addItem(file, String("B"), "b");
	NodeVector twice = {a, b, a};
	ASSERT_TRUE(model.moveNodes(edit, NodeIterable(twice), 0));
	EXPECT_EQ(shape(edit), "A(0) B(1)");
	// The event lists A twice as named, yet it is moved once: three entries, two effective ones.
	EXPECT_EQ(listener.events.back().nodes.size(), 3u);
	EXPECT_EQ(listener.events.back().effective.size(), 2u);

	listener.events.clear();
	IMenuNode* editNode = edit; // compared after it is gone
	// A and B live in Edit by now, so deleting Edit covers them, even though A is named before it.
	// Deleting them separately as well would destroy them twice.
	NodeVector again = {a, edit, a, b};
	model.deleteNodes(NodeIterable(again));
	ASSERT_EQ(listener.events.size(), 1u);
	EXPECT_EQ(listener.events[0].type, IMenuModel::kRemoved);
	ASSERT_EQ(listener.events[0].effective.size(), 1u);
	EXPECT_EQ(listener.events[0].effective[0].node, editNode);
	EXPECT_EQ(listener.events[0].effective[0].oldParent, static_cast<IMenuNode*>(model.getRoot()));
	EXPECT_EQ(model.findItemByName(String("a")), nullptr);
	EXPECT_EQ(model.countIndexedIds(), 2u); // the root and File
	// File is still there, so a count of zero also shows that menus are not in the name index.
	EXPECT_EQ(model.countIndexedNames(), 0u);
}

TEST_F(MenuModelTest, DeletionsAreReportedBeforeAndEmptyTheIndexes)
{
	IMenu* file = model.addMenu(model.getRoot(), String("File"));
	IMenu* sub = model.addMenu(file, String("Sub"));
	model.addItem(sub, String("Deep"), "deep");
	IMenuItem* first = model.addItem(file, String("Same"), "same");
	IMenuItem* second = model.addItem(file, String("Same2"), "same");
	IMenuNode* separator = model.addSeparator(file);
	// Two items may share a name; the lookup gives the one added last.
	EXPECT_EQ(model.findItemByName(String("same")), second);

	// The listener still reads the menu's children during the removal event.
	int32 childrenSeen = -1;
	// The hook follows the node pointer, which works only because the event is sent before the
	// node is destroyed.
	listener.onEvent = [&](const IMenuModel::ChangeEvent& event) {
		if(event.type == IMenuModel::kRemoved)
			event.nodes->forEach([&](IMenuModel::ChangedNode& node) { childrenSeen = node.node->countChildren(); });
	};
	listener.events.clear();
	model.deleteMenu(sub);
	EXPECT_EQ(childrenSeen, 1);
	// One event for the menu: the item inside gets none of its own, though its name leaves the
	// index too.
	EXPECT_EQ(listener.events.size(), 1u);
	EXPECT_EQ(model.findItemByName(String("deep")), nullptr);
	EXPECT_EQ(shape(file), "Same(0) Same2(1) -(2)");

	// Deleting either same-named item loses the name.
	model.deleteItem(first);
	EXPECT_EQ(model.findItemByName(String("same")), nullptr);
	model.setTitle(separator, String("x"));
	// The last event is still the removal, so setting a title on a separator reports nothing.
	EXPECT_EQ(listener.events.back().type, IMenuModel::kRemoved);
	model.setTitle(file, String("Datei"));
	EXPECT_EQ(listener.events.back().type, IMenuModel::kChanged);
	EXPECT_EQ(textOf(file->getTitle()), "Datei");

	size_t before = listener.events.size();
	// The root cannot be deleted by either call, and the attempt sends no event.
	model.deleteMenu(model.getRoot());
	model.deleteNode(model.getRoot());
	EXPECT_EQ(listener.events.size(), before);
	model.deleteChildren(file);
	// File still holds Same2 and the separator, and each child gets its own removal event.
	EXPECT_EQ(listener.events.size(), before + 2);
	EXPECT_EQ(file->countChildren(), 0);
}

TEST_F(MenuModelTest, ListenersAreCalledOnceAndNestedChangesAreNotReported)
{
	RecordingListener second;
	EXPECT_FALSE(model.addListener(&listener));
	EXPECT_TRUE(model.addListener(&second));
	IMenu* file = nullptr;
	listener.onEvent = [&](const IMenuModel::ChangeEvent&) {
		// The event is stored before the hook runs, so a size of 1 means the first event and the
		// block is entered once.
		if(listener.events.size() == 1)
		{
			// Made, not reported; and the second listener hears nothing more in this pass.
			model.addMenu(model.getRoot(), String("Nested"));
			model.removeListener(&second);
		}
	};
	file = model.addMenu(model.getRoot(), String("File"));
	EXPECT_NE(file, nullptr);
	EXPECT_EQ(listener.events.size(), 1u);
	// The second listener was removed before its turn came, so it misses even the event being
	// delivered. The model must therefore check its listeners again while it goes through them.
	EXPECT_TRUE(second.events.empty());
	// File and Nested both exist: the nested change was made, it just went unreported.
	EXPECT_EQ(model.getRoot()->countChildren(), 2);
	EXPECT_FALSE(model.removeListener(&second));
}

// ---- factory, groups and tree questions --------------------------------------------------------

TEST(MenuModelFactoryTest, ModelsGroupsAndTreeQuestions)
{
	std::unique_ptr<MenuModel> model(createMenuModel());
	EXPECT_EQ(model->getRoot()->getId(), 1u);
	// The two shared models are different objects, and asking again for the same one gives the
	// same pointer.
	EXPECT_NE(getFirstSharedMenuModel(), getSecondSharedMenuModel());
	EXPECT_EQ(getFirstSharedMenuModel(), getFirstSharedMenuModel());

	ActionGroupRegistry& groups = ActionGroupRegistry::instance();
	// A path without an entry gives this fixed text instead of null, so callers can compare it
	// directly.
	EXPECT_STREQ(groups.getGroup(String("Nothing|Here")), "_undefined");
	// Static storage keeps the texts valid after the test, whether the registry copies them or
	// holds the pointers.
	static const char8 kClipboard[] = "clipboard";
	static const char8 kOther[] = "other";
	groups.setGroup("Edit", "Copy", kClipboard);
	// Group and action as two arguments and the joined form with a bar name the same entry, for
	// reading and for writing.
	EXPECT_STREQ(groups.getGroup(String("Edit|Copy")), kClipboard);
	EXPECT_STREQ(groups.getGroup(String(u"Edit|Copy")), kClipboard);
	EXPECT_STREQ(groups.getGroup("Edit", "Copy"), kClipboard);
	groups.setGroup(String("Edit|Copy"), kOther);
	EXPECT_STREQ(groups.getGroup("Edit", "Copy"), kOther);

	IMenu* root = model->getRoot();
	model->addItem(root, String("A"), "a");
	IMenu* sub = model->addMenu(root, String("S"));
	IMenuItem* b = model->addItem(sub, String("B"), "b");
	model->addItem(sub, String("C"), "c");
	model->addSeparator(root);
	// A, S, B, C and the separator; the root is not counted.
	EXPECT_EQ(countMenuNodes(root), 5);
	EXPECT_EQ(countMenuNodes(nullptr), 0);
	EXPECT_TRUE(hasSubmenu(root));
	EXPECT_FALSE(hasSubmenu(sub));
	EXPECT_FALSE(hasSubmenu(nullptr));
	// Depth counts the steps up to the root: from B to S, from S to the root. The root and null
	// both give 0.
	EXPECT_EQ(getMenuDepth(b), 2);
	EXPECT_EQ(getMenuDepth(root), 0);
	EXPECT_EQ(getMenuDepth(nullptr), 0);
}

// ---- copying -----------------------------------------------------------------------------------

class MenuCopyTest : public ::testing::Test
{
protected:
	// root → File [New, Open, -, Save, -, Quit], Edit [Undo]
	void SetUp() override
	{
		// Stored indexes in File after this: New 0, Open 1, separator 2, Save 3, separator 4, Quit
		// 5. The expected texts of the copy tests rest on them.
		file = source.addMenu(source.getRoot(), String("File"));
		source.addItem(file, String("New"), "new");
		source.addItem(file, String("Open"), "open");
		source.addSeparator(file);
		source.addItem(file, String("Save"), "save");
		source.addSeparator(file);
		source.addItem(file, String("Quit"), "quit");
		IMenu* edit = source.addMenu(source.getRoot(), String("Edit"));
		source.addItem(edit, String("Undo"), "undo");
	}
	std::string copyOf(std::vector<String> names)
	{
		// The root id is the same as the source's; copied menus attach only when the roots agree.
		MenuModel copy(1);
		copy.copyItems(source, Structures::STLIterable<String, std::vector<String>>(names));
		// The copy takes over the source's counter, so ids given out later cannot meet the copied
		// ones.
		EXPECT_EQ(copy.getNextId(), source.getNextId());
		return shape(copy.getRoot());
	}

	MenuModel source{1};
	IMenu* file = nullptr;
};

TEST_F(MenuCopyTest, ReducedCopiesKeepTheSourcesOrderSeparatorsAndIds)
{
	// Items keep their source indexes 1, 3 and 5, while the rebuilt separators show their
	// positions in the new list, 1 and 3.
	EXPECT_EQ(copyOf({String("open"), String("save"), String("quit")}),
	          "File(0)[Open(1) -(1) Save(3) -(3) Quit(5)]");
	EXPECT_EQ(copyOf({String("save"), String("quit")}), "File(0)[Save(3) -(1) Quit(5)]");
	EXPECT_EQ(copyOf({String("new"), String("open")}), "File(0)[New(0) Open(1)]");
	// The order of the names does not matter, and an unknown name is passed over. With Save left
	// out, the two separators around it become one.
	EXPECT_EQ(copyOf({String("quit"), String("open"), String("missing")}), "File(0)[Open(1) -(1) Quit(5)]");

	MenuModel copy(1);
	std::vector<String> names = {String("open")};
	copy.copyItems(source, Structures::STLIterable<String, std::vector<String>>(names));
	IMenu* copiedFile = copy.getRoot()->getChild(0)->asMenu();
	EXPECT_EQ(copiedFile->getId(), file->getId());
	EXPECT_EQ(copy.findItemByName(String("open"))->getId(), source.findItemByName(String("open"))->getId());
	EXPECT_EQ(copy.findItem(file->getId()), nullptr);
	EXPECT_EQ(copy.findMenu(file->getId()), copiedFile);
}

TEST_F(MenuCopyTest, TheNextIdNeverGoesDownAndUnattachedChainsGo)
{
	// A model that gave ids of its own beyond the source's keeps its counter.
	MenuModel busy(1);
	// Twenty items after root 1 use the ids 2 to 21, so the counter stands at 22, beyond that of
	// the source with its nine added nodes.
	for(int32 i = 0; i < 20; i++)
		busy.addItem(busy.getRoot(), String("x"), "");
	uint64 before = busy.getNextId();
	std::vector<String> names = {String("quit")};
	busy.copyItems(source, Structures::STLIterable<String, std::vector<String>>(names));
	EXPECT_EQ(busy.getNextId(), before);

	// Different roots: the copied chain attaches nowhere and is neither kept nor indexed.
	MenuModel elsewhere(500);
	elsewhere.copyItems(source, Structures::STLIterable<String, std::vector<String>>(names));
	EXPECT_EQ(elsewhere.getRoot()->countChildren(), 0);
	// Just the root's own id: a chain that found no place must leave the indexes as well, or
	// lookups would lead to destroyed nodes.
	EXPECT_EQ(elsewhere.countIndexedIds(), 1u);
	EXPECT_EQ(elsewhere.countIndexedNames(), 0u);
	EXPECT_EQ(elsewhere.findItemByName(String("quit")), nullptr);
}

TEST_F(MenuCopyTest, ClonesCopyTheWholeTreeUnderANewRootId)
{
	MenuModel ten(10);
	IMenu* menu = ten.addMenu(ten.getRoot(), String("M"));
	ten.addSeparator(menu);
	ten.addItem(menu, String("I"), "i");
	std::unique_ptr<IMenuModel> copy(ten.clone());
	// The new root takes the source's next free id, which no copied node can have, and the copy's
	// counter then starts one above it.
	EXPECT_EQ(copy->getRoot()->getId(), ten.getNextId());
	EXPECT_EQ(copy->getNextId(), ten.getNextId() + 1);
	EXPECT_EQ(shape(copy->getRoot()), "M(0)[-(0) I(1)]");
	IMenu* copiedMenu = copy->getRoot()->getChild(0)->asMenu();
	EXPECT_EQ(copiedMenu->getId(), menu->getId());
	// Ids are shared between the two trees, nodes are not: each model destroys its own.
	EXPECT_NE(copiedMenu->getChild(0), menu->getChild(0));
	EXPECT_NE(copy->findItemByName(String("i")), nullptr);

	std::unique_ptr<IMenuModel> big(source.clone());
	EXPECT_EQ(shape(big->getRoot()), shape(source.getRoot()));
}

} // namespace Quillmark::UI::MenuModelTesting
