// Informers: the defaults' read-only tree, the codes entryChanged sends, collecting selections
// over viewers, viewers that go while they are told, clones, the held drop target, the
// dependency helper going before its views, and the composite's answers.

#include "TreeTestSupport.h"
#include "ViewTestSupport.h"

#include "gui/trees/GTreeObjectsInformer.h"
#include "gui/trees/GTreeViewerDependencyHelper.h"
#include "gui/view/UView.h"

namespace Quillmark {

using namespace TreeTesting;

namespace TreeInformerTesting {

// Only names: every other question keeps its default answer.
class NamingInformer : public GTreeInformer
{
public:
	using GTreeInformer::GTreeInformer;
	const char16* getName(CmObject* object) override
	{
		// The cast yields null for a null object or one of another class, so such an entry has no
		// name. The pointer returned points into the object's own string and goes stale once that
		// name changes.
		auto* named = dynamic_cast<NamedObject*>(object);
		return named ? named->name.c_str() : nullptr;
	}
};

// Answers chosen per test, for the composite.
class FixedInformer : public GTreeInformer
{
public:
	const char16* getName(CmObject*) override { return name; }
	bool hasSubObjects(CmObject*, GTreeEntry*) override { return folder; }
	int32 getIcon(CmObject*, bool, IPtr<UBitmap>&) override { return icon; }
	bool getSubObjects(CmObject*, CmLinkedList& list, int32&) override
	{
		// The answer follows child alone; with none set, the list stays as it was.
		if(child)
			list.addLast(child);
		return child != nullptr;
	}
	int32 countSubObjects(CmObject*, bool) override { return count; }
	bool canRenameObject(CmObject*, void*) override { return renames; }
	bool isVisible(GTreeEntry*) override { return visible; }

	const char16* name = nullptr;
	bool folder = false;
	int32 icon = 0;
	CmObject* child = nullptr;
	int32 count = -1;
	bool renames = false;
	bool visible = false;
};

// A sorted tree over three data objects, already loaded, with its informer attached.
struct DataTree
{
	DataTree()
	{
		UpdateHandler::instance();
		rootData = owned(new NamedObject(u"root", true));
		for(const char16* name : {u"x10", u"x2", u"folder"})
			rootData->add(name, std::u16string(name) == u"folder");
		tree = owned(new GTree(nullptr, rootData, GTree::kSortsEntries));
		// The informer must be attached before the load below, because loading asks it for the
		// root's sub-objects.
		informer = owned(new TestInformer(tree));
		tree->loadSubEntries(tree->getRoot());
	}
	GTreeEntry* entry(const char16* name)
	{
		// Compares the names the tree shows, which for entries with a data object come from the
		// informer. The closing true lets the search go below the first level.
		return tree->getRoot()->findSubEntry([name](GTreeEntry* e) { return narrow(e->getTree()->getEntryName(e)) == narrow(name); },
		                                     true);
	}

	// Members are destroyed in reverse order: the informer lets go first, then the tree, then the
	// data they refer to.
	IPtr<NamedObject> rootData;
	IPtr<GTree> tree;
	IPtr<TestInformer> informer;
};

} // namespace TreeInformerTesting

using namespace TreeInformerTesting;

TEST(TreeInformer, TheDefaultsMakeAReadOnlyTreeOfNamedEntries)
{
	IPtr<NamedObject> rootData = owned(new NamedObject(u"root", true));
	IPtr<NamedObject> x10 = owned(new NamedObject(u"X10"));
	IPtr<NamedObject> x2 = owned(new NamedObject(u"x2"));
	IPtr<GTree> tree = owned(new GTree(nullptr, rootData, GTree::kSortsEntries));
	IPtr<NamingInformer> informer = owned(new NamingInformer(tree, 2));
	EXPECT_EQ(tree->getInformer(), informer.get());
	IPtr<GTreeInformer> second = owned(new GTreeInformer(tree, 0));
	EXPECT_EQ(tree->getInformer(), informer.get()) << "a tree that has an informer keeps it";

	GTreeEntry* ten = tree->addEntry(tree->getRoot(), nullptr, x10, -1);
	GTreeEntry* two = tree->addEntry(tree->getRoot(), nullptr, x2, -1);
	// This entry has its own name and no data object, so its name does not depend on the informer.
	// It keeps the folder flag a named entry starts with, which is why it sorts behind the two
	// leaves.
	GTreeEntry* named = tree->addEntry(tree->getRoot(), u"plain", nullptr, -1);
	EXPECT_FALSE(ten->hasFlag(GTreeEntry::kFolder)) << "no sub-objects by default";
	EXPECT_EQ(subNames(*tree, tree->getRoot()), "x2 X10 plain") << "natural order without case; folders last";
	// By this comparison the named entry comes before x2, yet it stands behind it in the list
	// above: the tree placed the entries by its own order.
	EXPECT_LT(informer->compareEntries(named, two), 0) << "the informer puts entries with children first";
	EXPECT_FALSE(informer->renameObject(two, u"new"));
	EXPECT_FALSE(tree->canMoveEntry(two, named, false));
	EXPECT_FALSE(tree->canInsertInto(named, x10));
	// Removal is the exception: renaming, moving and inserting are refused by default, removing is
	// not.
	EXPECT_TRUE(tree->canRemoveEntry(two, false));
	EXPECT_FALSE(informer->setupColumns(nullptr, nullptr, 0));
	EXPECT_EQ(informer->getMainColumn(), 0);
	EXPECT_TRUE(informer->isColumnClickable(3));
	EXPECT_EQ(informer->mapObject(x2), x2.get());
	EXPECT_EQ(informer->getFlags(), 2);
	CmLinkedList given, prepared;
	given.addLast(x2);
	EXPECT_TRUE(informer->prepareObjects(given, prepared));
	EXPECT_EQ(prepared.count(), 1);
	EXPECT_EQ(narrow(tree->getEntryName(named)), "plain");
}

TEST(TreeInformer, EntryChangedSendsItsCodesToEveryViewer)
{
	DataTree data;
	RecordingViewer viewer;
	// The informer keeps the bare pointer. The viewer is declared after data and so is destroyed
	// while the informer still lives; it is taken off at the end of its use for that reason.
	data.informer->addViewer(&viewer);
	using Told = RecordingViewer::Told;

	data.informer->entryChanged(data.entry(u"x2"), true, false);
	// A change without a reload sends 0x100 alone. With a reload, as in the next step, the last
	// code is 0x300: the same bit plus 0x200.
	EXPECT_EQ(viewer.log, (std::vector<Told>{{0x100, false}}));

	viewer.log.clear();
	data.informer->entryChanged(data.tree->getRoot(), true, true);
	EXPECT_EQ(viewer.log, (std::vector<Told>{{0, true}, {0x300, false}}));
	EXPECT_TRUE(data.tree->getRoot()->hasFlag(GTreeEntry::kExpanded)) << "a reloaded root is expanded again";
	EXPECT_FALSE(data.tree->getRoot()->hasFlag(GTreeEntry::kReloading));

	viewer.log.clear();
	// No entry has this object as its data, so the lookup by object finds nothing to report.
	IPtr<NamedObject> stranger = owned(new NamedObject(u"none"));
	data.informer->entryChanged(stranger, true, true);
	EXPECT_TRUE(viewer.log.empty());

	// A renamed entry moves to its sorted place and is marked moved while the viewers hear it.
	GTreeEntry* ten = data.entry(u"x10");
	// The name is changed behind the tree's back; the list keeps its old order until entryChanged
	// puts the entry in its new place, x1 before x2.
	static_cast<NamedObject*>(ten->getData())->name = u"x1";
	bool movedWhileTold = false;
	// The flag has to be read inside the callback, since it is cleared again by the time
	// entryChanged returns.
	viewer.onUpdate = [&](GTreeEntry* entry, int32) { movedWhileTold = entry->hasFlag(GTreeEntry::kMoved); };
	data.informer->entryChanged(ten->getData(), true, false);
	EXPECT_TRUE(movedWhileTold);
	EXPECT_FALSE(ten->hasFlag(GTreeEntry::kMoved));
	EXPECT_EQ(subNames(*data.tree, data.tree->getRoot()), "folder x1 x2");
	data.informer->removeViewer(&viewer);

	// With no viewers the reloaded root stays collapsed.
	data.tree->setExpanded(data.tree->getRoot(), false);
	data.informer->entryChanged(data.tree->getRoot(), false, true);
	EXPECT_FALSE(data.tree->getRoot()->hasFlag(GTreeEntry::kExpanded));
}

TEST(TreeInformer, CollectSelectedOverTwoViewers)
{
	DataTree data;
	RecordingViewer first, second;
	data.informer->addViewer(&first);
	data.informer->addViewer(&second);
	GTreeEntry* x2 = data.entry(u"x2");
	GTreeEntry* x10 = data.entry(u"x10");
	GTreeEntry* folder = data.entry(u"folder");
	// Four picks over two viewers: x2 twice, the folder and x10. With the folder hidden and x2
	// taken once, two objects remain.
	first.selection.addLast(x2);
	first.selection.addLast(folder);
	second.selection.addLast(x2);
	second.selection.addLast(x10);
	data.informer->hidden = {u"folder"};

	CmLinkedList objects;
	EXPECT_TRUE(data.informer->collectSelected(objects, 1, nullptr));
	EXPECT_EQ(objects.count(), 2) << "the same object once, the hidden entry left out";
	// The same list is passed again, and the result tells whether something was added, not whether
	// something is selected.
	EXPECT_FALSE(data.informer->collectSelected(objects, 1, nullptr)) << "nothing new";
	CmLinkedList entries;
	// With 0 instead of 1 the list receives the entries themselves rather than their data objects;
	// naming a viewer limits the collection to its selection.
	EXPECT_TRUE(data.informer->collectSelected(entries, 0, &second));
	EXPECT_EQ(entries.count(), 2);
	EXPECT_EQ(entries.at(0), x2);
	CmLinkedList viaTree;
	// With the first viewer reporting no selection, the two objects found through the tree are the
	// second viewer's x2 and x10.
	first.hasSelection = false;
	EXPECT_TRUE(data.tree->collectSelectedObjects(viaTree));
	EXPECT_EQ(viaTree.count(), 2);

	data.informer->makeViewerFirst(&second);
	EXPECT_EQ(data.informer->getViewer(0), &second);
	EXPECT_EQ(data.informer->getViewer(2), nullptr);
	data.informer->removeViewer(&first);
	data.informer->removeViewer(&second);
}

// A viewer's reaction closes another viewer: the closed one is not told, nor touched once gone.
TEST(TreeInformer, AViewerThatGoesDuringAChangeIsNotToldAgain)
{
	DataTree data;
	int32 toldClosed = 0;
	IPtr<RecordingViewer> closing = owned(new RecordingViewer);
	IPtr<RecordingViewer> closed = owned(new RecordingViewer);
	closed->onUpdate = [&toldClosed](GTreeEntry*, int32) { toldClosed++; };
	closing->onUpdate = [&](GTreeEntry*, int32) {
		// A reload tells a viewer twice, so this reaction may run again; the second time closed is
		// null and nothing is left to do.
		if(closed)
		{
			// The viewer leaves the informer before its last reference is dropped. The other way
			// round, the informer would hold a pointer to a freed viewer in the middle of its
			// round.
			data.informer->removeViewer(closed);
			closed = nullptr;
		}
	};
	// The order of adding matters: the closing viewer has to hear the change before the one it
	// closes.
	data.informer->addViewer(closing);
	data.informer->addViewer(closed);
	data.informer->entryChanged(data.tree->getRoot(), true, true);
	EXPECT_EQ(toldClosed, 0);
	EXPECT_EQ(closing->log.size(), 2u);
	data.informer->removeViewer(closing);
}

TEST(TreeInformer, ClonesAndTheDropTargetHoldWhatTheyName)
{
	// Runs both orders of destruction, the clone going before the original and after it.
	for(bool cloneFirst : {true, false})
	{
		DataTree data;
		RecordingViewer viewer;
		data.informer->addViewer(&viewer);
		data.informer->setDropTarget(data.entry(u"x2"));
		IPtr<GTreeInformer> copy = owned(static_cast<GTreeInformer*>(data.informer->clone()));
		EXPECT_EQ(copy->countViewers(), 0);
		EXPECT_EQ(copy->getDropTarget(), nullptr);
		EXPECT_EQ(copy->getScheme(), data.informer->getScheme());
		EXPECT_EQ(copy->getTree(), data.tree.get());
		data.informer->removeViewer(&viewer);
		if(cloneFirst)
		{
			copy = nullptr;
			EXPECT_EQ(data.tree->getInformer(), data.informer.get()) << "a clone clears no link but its own";
		}
		// The drop target outlives its removal from the tree while it is set.
		GTreeEntry* target = data.informer->getDropTarget();
		EXPECT_TRUE(data.tree->removeEntry(target));
		EXPECT_EQ(narrow(data.informer->getName(target->getData())), "x2");
		data.informer->setDropTarget(nullptr);
		// When the clone goes last, it still holds the tree, so this bare pointer stays usable
		// after both members are reset. In the other pass the tree may be gone by then, and the
		// pointer is not used.
		GTree* tree = data.tree.get();
		data.tree = nullptr;
		data.informer = nullptr;
		if(!cloneFirst)
		{
			// The original cleared the tree's link as it went. The clone names the same tree but
			// does not step into its place.
			EXPECT_EQ(tree->getInformer(), nullptr);
			EXPECT_EQ(tree->getEntryName(tree->getRoot()->getFirstSubEntry()), nullptr) << "no informer names them now";
			copy = nullptr;
		}
	}
}

using TreeDependencyHelper = ViewTesting::ViewTest;

TEST_F(TreeDependencyHelper, TakesItselfOffTheViewsStillThere)
{
	UpdateHandler::instance();
	IPtr<UView> kept = owned(new UView(Rect(0, 0, 10, 10), nullptr));
	RecordingViewer dependent;
	{
		IPtr<UView> going = owned(new UView(Rect(0, 0, 10, 10), nullptr));
		GTreeViewerDependencyHelper helper;
		// Adding the same view twice counts as one view: three calls, two views.
		helper.addDependent(kept, &dependent);
		helper.addDependent(kept, &dependent);
		helper.addDependent(going, &dependent);
		EXPECT_EQ(helper.countViews(), 2u);
		// This drops the view's last reference although the helper knows it, so the helper must
		// not keep views alive.
		going = nullptr;
		EXPECT_EQ(helper.countViews(), 1u) << "a destroyed view leaves the map";
	}
	kept->changed(1);
	EXPECT_TRUE(dependent.log.empty()) << "the dependent left the view with the helper";
	kept = nullptr;
}

TEST(TreeInformer, TheCompositeAsksItsSubInformersInOrder)
{
	IPtr<NamedObject> object = owned(new NamedObject(u"o"));
	IPtr<NamedObject> childA = owned(new NamedObject(u"a"));
	IPtr<NamedObject> childB = owned(new NamedObject(u"b"));
	IPtr<GTreeObjectsInformer> composite = owned(new GTreeObjectsInformer);
	EXPECT_TRUE(composite->isVisible(nullptr));
	GTreeEntry entry;
	EXPECT_TRUE(composite->isVisible(&entry)) << "with no sub-informers";
	// Both are made without an IPtr and not released here, because addInformer takes them over.
	// The bare pointers are good for as long as the composite lives.
	auto* first = new FixedInformer;
	auto* second = new FixedInformer;
	EXPECT_FALSE(composite->addInformer(nullptr));
	ASSERT_TRUE(composite->addInformer(first));
	ASSERT_TRUE(composite->addInformer(second));
	second->name = u"second";
	second->folder = true;
	second->icon = 2;
	second->count = 4;
	second->visible = true;
	first->child = childA;
	second->child = childB;
	first->icon = -1;

	IPtr<UBitmap> icon;
	CmLinkedList children;
	int32 out = 0;
	// The first sub-informer has no name to give and answers null, so the question passes on to
	// the second. The icon works alike: -1 is passed over and 2 is taken.
	EXPECT_EQ(narrow(composite->getName(object)), "second");
	EXPECT_TRUE(composite->hasSubObjects(object, nullptr));
	EXPECT_EQ(composite->getIcon(object, false, icon), 2);
	EXPECT_TRUE(composite->getSubObjects(object, children, out));
	EXPECT_EQ(children.count(), 2) << "every sub-informer adds";
	// The first answers -1, which does not count as an answer, and the second 4. The composite
	// reports 1 for that, so its result says that there are sub-objects, not how many. With 0 from
	// the second, further down, it reports 0.
	EXPECT_EQ(composite->countSubObjects(object, false), 1);
	EXPECT_FALSE(composite->canRenameObject(object, nullptr));
	// One sub-informer that shows the entry is enough, even though the first one hides it.
	EXPECT_TRUE(composite->isVisible(&entry));
	EXPECT_FALSE(composite->getEntryIcon(&entry, false, icon));
	// A null object gets the empty answers without asking.
	EXPECT_EQ(composite->getName(nullptr), nullptr);
	EXPECT_FALSE(composite->hasSubObjects(nullptr, nullptr));
	EXPECT_EQ(composite->countSubObjects(nullptr, false), 0);
	EXPECT_FALSE(composite->activate(&entry, Rect(), 0, nullptr, 0));
	second->count = 0;
	EXPECT_EQ(composite->countSubObjects(object, false), 0);

	IPtr<GTreeObjectsInformer> copy = owned(static_cast<GTreeObjectsInformer*>(composite->clone()));
	EXPECT_EQ(copy->countInformers(), 2);
	// The fields set on the originals do not travel: FixedInformer overrides no clone, so the
	// copied sub-informers have no name to give.
	EXPECT_EQ(copy->getName(object), nullptr) << "the clones answer with the base defaults";
}

} // namespace Quillmark
