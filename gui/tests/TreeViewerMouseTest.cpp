// The tree viewers' mouse selection, drag images and drops, on the test viewers in a headless
// window with the scripted pointer: clicks, toggles and ranges followed while the button is held,
// the image of a dragged selection, the drop target search, drop positions and the expand timer,
// moves and copies inside the viewer, drops from elsewhere, and windows closing and entries
// leaving the tree in the middle of it.

#include "gui/tests/TreeViewerBaseTestSupport.h"

#include "base/CmString.h"
#include "gui/app/UController.h"
#include "gui/app/UDragPack.h"
#include "gui/tests/ManualTimers.h"
#include "gui/trees/GTree.h"
#include "gui/trees/NewGTreeViewerDragIconRenderer.h"
#include "gui/undo/GUndoManager.h"

#include <gtest/gtest.h>

namespace Quillmark {

namespace {

using namespace TreeViewerTesting;
using UI::Platform::MouseEventRecord;

// Modifier bits as the tests pass them, both to UController::setModifiers and, cast to int16,
// inside posted mouse events. They can be combined with a bitwise or.
constexpr uint32 kShift = 0x1;
constexpr uint32 kOption = 0x2;
constexpr uint32 kCommand = 0x4;

// Anything that does not cast to an entry reads as "?". The case tables rely on this for a missing
// focus or drop target as well as for foreign objects.
std::string nameOf(CmObject* object)
{
	auto* entry = castTo<GTreeEntry>(object);
	return entry ? narrow(entry->getOwnName().text16()) : std::string("?");
}

std::string namesOf(CmContainer& objects)
{
	std::string all;
	// The separator is chosen before the append, so the first name gets none. Names keep the
	// container's order, which makes the logged calls sensitive to it.
	for(int32 i = 0; i < objects.count(); i++)
		all += (all.empty() ? "" : " ") + nameOf(objects.at(i));
	return all;
}

// Says which drops it takes, logs what it is asked to carry out and answers as told.
class DropInformer : public LoggingInformer
{
public:
	using LoggingInformer::LoggingInformer;
	// The third argument is ignored. The decision is left to the replaceable accepts function, so
	// a test can refuse one particular target or object without a further subclass.
	bool acceptsObject(CmObject* object, CmObject* target, bool) override { return accepts(object, target); }
	// The call is logged before it is answered, so a declined copy shows up in calls too.
	bool copyEntries(CmContainer& entries, GTreeEntry* target) override
	{
		calls.push_back("copy " + namesOf(entries) + " > " + nameOf(target));
		return copies;
	}
	// False declines the move, and the viewer then carries it out with its own undoable command.
	// True means the informer has dealt with it and the tree stays as it is.
	bool moveEntries(CmContainer& entries, GTreeEntry* target, int32 index) override
	{
		calls.push_back("move " + namesOf(entries) + " > " + nameOf(target) + " " + std::to_string(index));
		return moves;
	}
	int32 dropObjects(CmContainer& objects, GTreeEntry* target, UDragPack*, int32 index) override
	{
		// Only the number of objects is logged, because dropped objects need not be entries and
		// would have no name to show.
		calls.push_back("drop " + std::to_string(objects.count()) + " > " + nameOf(target) + " " + std::to_string(index));
		// With 0 the viewer goes on and inserts copies of foreign entries itself, so that onDrop
		// answers 2. With 1 the drop counts as handled here and nothing is inserted.
		return dropAnswer;
	}

	std::function<bool(CmObject* object, CmObject* target)> accepts = [](CmObject*, CmObject*) { return true; };
	std::vector<std::string> calls;
	// Both answers start as false, so a test sees the viewer's own handling unless it says
	// otherwise.
	bool copies = false;
	bool moves = false;
	int32 dropAnswer = 0;
};

// Every expanded entry below the root is a row; labels are indented by depth.
class NestedViewer : public FlatViewer
{
public:
	using FlatViewer::FlatViewer;
	// The walk yields the entries below the root, so row 0 is the first top-level entry. Children
	// count as rows only while their parent is expanded. The caller owns the iterator.
	GTreeIterator* newRowIterator() override
	{
		GTree* tree = getTree();
		return new GTreeIterator(tree, tree->getRoot(), GTreeIterator::kAll | GTreeIterator::kDescend | GTreeIterator::kExpandedOnly);
	}
	int32 getRowCount() override
	{
		// Counting with the same iterator that supplies the rows keeps the row count and the row
		// indexes in step when an entry is expanded or collapsed.
		int32 rows = 0;
		std::unique_ptr<GTreeIterator> walk(newRowIterator());
		for(; !walk->isDone(); walk->next())
			rows++;
		return rows;
	}
	bool getEntryRect(const RowInfo& info, Rect& rect) override
	{
		if(!FlatViewer::getEntryRect(info, rect))
			return false;
		// Both edges move by the same amount, so a label keeps its width: c1 at depth 1 lies one
		// indent to the right of b at depth 0. The depth in info must be filled in before the
		// call.
		rect.left += info.depth * getTreeScheme()->getIndent();
		rect.right += info.depth * getTreeScheme()->getIndent();
		return true;
	}
};

// Adds to the base fixture an installed UController, a default undo manager and an informer that
// records drops. Viewers are opened by each test, since options and rows differ.
class TreeViewerMouseTest : public TreeViewerBaseTest
{
protected:
	void SetUp() override
	{
		// The base fixture has to come first, because it makes the tree that the new informer is
		// built on.
		TreeViewerBaseTest::SetUp();
		UController::instance().install();
		manager = owned(new GUndoManager);
		setDefaultUndoManager(manager);
		// Replaces the base fixture's informer before a viewer is opened, so that viewers are
		// built with this one. The cast in drops() depends on it.
		informer = owned(new DropInformer(tree));
	}
	void TearDown() override
	{
		// Some tests close the window themselves and leave host null or no longer live, hence both
		// checks. The window goes first, while the undo manager and the controller are still in
		// place.
		if(host && host->isWindowLive())
			host->closeAndRelease();
		host.reset();
		manager->clear();
		setDefaultUndoManager(nullptr);
		// selectAlong leaves its modifiers set, so they are cleared here to keep them out of the
		// next test.
		UController::instance().setModifiers(0);
		UController::instance().shutDown();
		TreeViewerBaseTest::TearDown();
	}
	// An unchecked cast, valid because SetUp puts a DropInformer into informer and nothing in this
	// fixture replaces it.
	DropInformer& drops() { return static_cast<DropInformer&>(*informer); }
	GTreeEntry* add(const char16* name, GTreeEntry* parent = nullptr, bool folder = false)
	{
		GTreeEntry* entry = tree->addEntry(parent ? parent : tree->getRoot(), name, nullptr, -1);
		// The flag is written in both directions, so an entry made without the folder argument is
		// explicitly no folder.
		entry->setFlag(GTreeEntry::kFolder, folder);
		return entry;
	}
	// Rows a b c [c1 c2] d e f g h, with c expanded.
	NestedViewer* openNested(int32 options)
	{
		// The tree is rebuilt on each call, so a table of cases can call this repeatedly.
		// Afterwards entries holds the top-level entries only: entries[3] is d, whereas row 3 is
		// c1.
		for(GTreeEntry* entry : entries)
			tree->removeEntry(entry);
		entries.clear();
		for(const char16* name : {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h"})
			entries.push_back(add(name));
		add(u"c1", entries[2]);
		add(u"c2", entries[2]);
		tree->setExpanded(entries[2], true);
		host = owned(new RecordingWindow);
		// The viewer is 250 high and its ten rows end at 6 + 10 * 16 = 166, so all rows are
		// visible and there is room below them to click on.
		auto* viewer = new NestedViewer(Rect(10, 10, 210, 260), informer);
		viewer->setOptions(options);
		host->addView(viewer);
		host->open();
		controller->flush();
		return viewer;
	}
	FlatViewer* openFlat(int32 options)
	{
		FlatViewer* viewer = open();
		viewer->setOptions(options);
		return viewer;
	}
	// Rows are 16 high and start at y 6. The default offset hits the middle of a row: row 2 gives
	// y = 6 + 32 + 8 = 46. The point is in the viewer's coordinates, as mouseSelect, checkDrop and
	// onDrop take it.
	static Point rowPoint(int32 row, int32 offset = 8) { return Point(20, 6 + 16 * row + offset); }
	// A pointer event over a row of the viewer, in window coordinates.
	void postOver(GTreeViewerBase* viewer, int32 kind, int32 row, uint32 modifiers = 0)
	{
		Point point = rowPoint(row);
		// Converts the point in place. Posted events need window coordinates, and the viewer does
		// not start at the window's origin.
		viewer->localToWindow(point);
		controller->postMouse(platformOf(*host), kind, point.x, point.y, 1, int16(modifiers));
	}
	// The button goes down on the row, the pointer visits the path and goes up at its end.
	bool selectAlong(GTreeViewerBase* viewer, int32 row, const std::vector<int32>& path, uint32 modifiers,
	                 bool keepToggled)
	{
		// The modifiers are set on the controller as well as in each event, so that both sources
		// agree while the selection runs.
		UController::instance().setModifiers(modifiers);
		controller->setMouseButtons(1);
		// The whole gesture is queued before mouseSelect is called, because that call follows the
		// pointer in a loop of its own and returns only when the selection is over.
		for(int32 each : path)
			postOver(viewer, MouseEventRecord::kMove, each, modifiers);
		// Without a path the button goes up on the row where it went down, which makes it a plain
		// click.
		postOver(viewer, MouseEventRecord::kUp, path.empty() ? row : path.back(), modifiers);
		const bool answer = viewer->mouseSelect(rowPoint(row), keepToggled);
		// Runs whatever the selection did not consume, so that no event is left over for the next
		// case.
		controller->processAll();
		controller->setMouseButtons(0);
		return answer;
	}
	void selectRows(GTreeViewerBase* viewer, const std::vector<int32>& rows)
	{
		// Entries go straight into the selection in the order given, and the focus is left alone.
		// The order matters, as selected() lists entries in the order they were added. A failed
		// ASSERT leaves only this helper, not the test.
		for(int32 row : rows)
		{
			GTreeViewerBase::RowInfo info;
			info.row = row;
			ASSERT_TRUE(viewer->findRow(info));
			viewer->getSelection()->add(info.entry);
		}
	}
	static std::string focusOf(GTreeViewerBase* viewer) { return nameOf(viewer->getFocusEntry()); }

	IPtr<GUndoManager> manager;
	// An object that is no tree entry, for drags that come from elsewhere and for selections
	// holding something foreign.
	IPtr<CmString> outside = owned(new CmString("dropped"));
};

// ---- mouse selection ----

TEST_F(TreeViewerMouseTest, MouseSelectionFollowsTheModifiersTheOptionsAndThePointer)
{
	constexpr int32 kMulti = GTreeViewerBase::kMultiSelect;
	struct Case
	{
		const char* what;
		int32 options;
		// With b selected and Shift pressed on row 5, 0 gives b c d, while 0x80 also takes in c1
		// and c2, which lie one level deeper.
		int32 informerFlags;
		std::vector<int32> before;
		uint32 modifiers;
		bool keepToggled;
		// Row 14 stands for the empty area: its y is 6 + 224 + 8 = 238, inside the 250-high viewer
		// but below the end of the last row at 166.
		int32 row;
		// Rows visited with the button held; the last one is where it goes up. From row 5 over 9
		// back to 7 leaves rows 5 to 7, so g and h are dropped again.
		std::vector<int32> path;
		// Names in order of selection, not of rows. With b and d selected, Shift from row 7 back
		// to row 2 gives "b d c": d was there before and stays, c joins last, and e and f leave
		// again.
		std::string selected;
		// In these cases true means that the pointer was followed, an entry was toggled with
		// Command or no row was hit. A plain or Shift click that stays on its row answers false.
		bool answer;
		std::string focus;
	};
	// Rows: a0 b1 c2 c1=3 c2=4 d5 e6 f7 g8 h9.
	const Case cases[] = {
	    {"a click released on its row", 0, 0, {}, 0, false, 2, {}, "c", false, "c"},
	    {"a single selection follows the pointer", 0, 0, {}, 0, false, 1, {5}, "d", true, "d"},
	    {"5 to 9 and back to 7", kMulti, 0, {}, 0, false, 5, {9, 7}, "d e f", true, "f"},
	    {"the same with a rubber band", kMulti | GTreeViewerBase::kRubberSelect, 0, {}, 0, false, 5, {9, 7}, "d e f",
	     true, "f"},
	    {"Shift keeps to the clicked depth", kMulti, 0, {1}, kShift, false, 5, {}, "b c d", false, "d"},
	    {"Shift crosses depths with 0x80", kMulti, 0x80, {1}, kShift, false, 5, {}, "b c c1 c2 d", false, "d"},
	    {"Shift removes what lies outside the range", kMulti, 0, {1, 9}, kShift, false, 6, {}, "b c d e", false, "e"},
	    {"a shrinking Shift range keeps what was selected", kMulti, 0, {1, 5}, kShift, false, 7, {2}, "b d c", true,
	     "c"},
	    {"Command toggles a selected entry off", kMulti, 0, {1, 5}, kCommand, false, 1, {}, "d", true, "b"},
	    {"Command with keepToggled keeps it", kMulti, 0, {1, 5}, kCommand, true, 1, {}, "b d", true, "b"},
	    {"Command adds an unselected entry", kMulti, 0, {1, 5}, kCommand, false, 6, {}, "b d e", true, "e"},
	    {"Command without multiSelect selects alone", 0, 0, {1}, kCommand, false, 6, {}, "e", false, "e"},
	    {"noDragSelect does not follow", kMulti | GTreeViewerBase::kNoDragSelect, 0, {}, 0, false, 1, {5}, "b", false,
	     "b"},
	    {"below the last row nothing happens", kMulti, 0, {1}, 0, false, 14, {}, "b", true, "?"},
	};
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.what);
		// Set for every case, so that a flag from the previous one does not carry over.
		informer->setFlags(each.informerFlags);
		NestedViewer* viewer = openNested(each.options);
		selectRows(viewer, each.before);
		EXPECT_EQ(selectAlong(viewer, each.row, each.path, each.modifiers, each.keepToggled), each.answer);
		EXPECT_EQ(viewer->selected(), each.selected);
		EXPECT_EQ(focusOf(viewer), each.focus);
		// The window must be gone before the next round, which removes the entries this viewer
		// shows and assigns a new host.
		host->closeAndRelease();
		host.reset();
	}
}

TEST_F(TreeViewerMouseTest, ACancelledSelectionIsConsumedAndAClosingWindowEndsTheLoop)
{
	NestedViewer* viewer = openNested(GTreeViewerBase::kMultiSelect | GTreeViewerBase::kRubberSelect);
	controller->setUserCancel(true);
	EXPECT_TRUE(selectAlong(viewer, 2, {}, 0, false));
	// Switched off again so that the second part ends because of the window and not because of a
	// cancel.
	controller->setUserCancel(false);

	// The window goes while the button is held; the viewer, no longer held by anybody else,
	// lives until the loop is over.
	controller->setMouseButtons(1);
	// Queued ahead of the move, so it runs inside the loop of mouseSelect. No button-up is posted,
	// which leaves the closing window as the only thing that can end the loop. The viewer pointer
	// must not be used after that call.
	controller->postJob([this] {
		host->closeAndRelease();
		host.reset();
	});
	postOver(viewer, MouseEventRecord::kMove, 5);
	EXPECT_TRUE(viewer->mouseSelect(rowPoint(2), false));
	controller->setMouseButtons(0);
	controller->processAll();
}

// ---- drag images ----

TEST_F(TreeViewerMouseTest, DragImagesShowAtMostTenRowsFromTheLeftEdge)
{
	// Together with the base fixture's a to d this makes 25 rows, named up to y, enough to go well
	// past the ten-row limit.
	for(int32 i = 0; i < 21; i++)
		entries.push_back(add(std::u16string(1, char16(u'e' + i)).c_str()));
	// No folder icons: the scheme's shared icons would be made from the headless platform's.
	FlatViewer* viewer = openFlat(GTreeViewerBase::kNoIcons);
	NewGTreeViewerDragIconRenderer renderer;
	EXPECT_EQ(renderer.renderDragImage(viewer), nullptr) << "nothing selected";
	for(int32 count : {1, 12, 25})
	{
		SCOPED_TRACE(count);
		viewer->getSelection()->removeAll();
		selectRows(viewer, [&] {
			std::vector<int32> rows;
			for(int32 row = 0; row < count; row++)
				rows.push_back(row);
			return rows;
		}());
		IPtr<UBitmap> image = owned(renderer.renderDragImage(viewer));
		ASSERT_NE(image, nullptr);
		EXPECT_EQ(image->getWidth(), 100);
		// One row gives 16 pixels; 12 and 25 rows both give 160.
		EXPECT_EQ(image->getHeight(), 16 * std::min(count, 10));
	}

	// A first element that is no entry gives no image.
	viewer->getSelection()->removeAll();
	viewer->getSelection()->add(outside);
	// The entry comes second on purpose: a usable element later in the selection does not help
	// when the first one is foreign.
	viewer->getSelection()->add(entries[0]);
	EXPECT_EQ(renderer.renderDragImage(viewer), nullptr);
}

TEST_F(TreeViewerMouseTest, EntriesOfTwoDepthsAreDrawnFromTheLeftEdgeAndTheProviderMakesTheImage)
{
	NestedViewer* viewer = openNested(0);
	viewer->getTreeScheme()->setSelectionColor(GTK::Color(0xFFFF0000));
	selectRows(viewer, {3, 1}); // c1 at depth 1, then b at depth 0
	IPtr<UBitmap> image = owned(NewGTreeViewerDragIconRenderer().renderDragImage(viewer));
	ASSERT_NE(image, nullptr);
	Graphics::IPlatformBitmap* pixels = image->getRepresentation(0).bitmap;
	// Samples the middle of each image row, y 8 and 24. At x 1 the highlight shows that c1 has
	// lost its indent; at x 95 the pixel must still be fully transparent.
	for(int32 row : {0, 1})
	{
		SCOPED_TRACE(row);
		EXPECT_EQ(GTK::Testing::pixelAt(pixels, 1, 16 * row + 8), 0xFFFF0000u) << "highlighted from x 0";
		EXPECT_EQ(GTK::Testing::pixelAt(pixels, 95, 16 * row + 8), 0u) << "only as wide as the label";
	}

	// An installed provider makes the drag's image; installing again starts a fresh renderer.
	GTreeViewerBase::installDefaultDragIconRenderer();
	auto* provider = Core::currentProvider<IGTreeViewerDragIconRenderer>;
	ASSERT_NE(provider, nullptr);
	// The call to get() makes the renderer. After the second installation the provider object is
	// the same, but instance() is null until somebody asks again.
	IGTreeViewerDragIconRenderer* first = provider->get();
	ASSERT_NE(first, nullptr);
	GTreeViewerBase::installDefaultDragIconRenderer();
	EXPECT_EQ(Core::currentProvider<IGTreeViewerDragIconRenderer>, provider);
	using Default = Core::DefaultProvider<IGTreeViewerDragIconRenderer, NewGTreeViewerDragIconRenderer>;
	EXPECT_EQ(static_cast<Default*>(provider)->instance(), nullptr);

	struct CountingRenderer : IGTreeViewerDragIconRenderer
	{
		UBitmap* renderDragImage(GTreeViewerBase* viewer) override
		{
			asked.push_back(viewer);
			// Without an image the drag still has to run to its end.
			return nullptr;
		}
		std::vector<GTreeViewerBase*> asked;
	};
	struct Provider : Core::ITProvider<IGTreeViewerDragIconRenderer>
	{
		IGTreeViewerDragIconRenderer* get() override { return &renderer; }
		CountingRenderer renderer;
	} own;
	Core::currentProvider<IGTreeViewerDragIconRenderer> = &own;
	// The end of the drag is queued first, because startDrag returns only once the drag is over.
	controller->postDragEnd(0);
	viewer->startDrag();
	// The provider lives on this test's stack, so the global pointer is cleared before it goes out
	// of scope.
	Core::currentProvider<IGTreeViewerDragIconRenderer> = nullptr;
	EXPECT_EQ(own.renderer.asked, std::vector<GTreeViewerBase*>{viewer});
	EXPECT_FALSE(controller->isDragging());
}

// ---- drop targets and positions ----

TEST_F(TreeViewerMouseTest, TheDropTargetIsTheFirstAcceptingRowFromTheHitOneUp)
{
	entries[2]->setFlag(GTreeEntry::kFolder, false); // c: a plain leaf is passed over
	// Only d refuses. A drop on row 3 therefore passes d, then the leaf c, and ends at b.
	drops().accepts = [this](CmObject*, CmObject* target) { return target != entries[3]; };
	struct Case
	{
		const char* what;
		int32 options;
		int32 informerFlags;
		int32 row;
		// The answer and the target are separate results: below the last row without fullRowWidth
		// the answer is false although the root has been set as target.
		bool answer;
		std::string target;
	};
	const Case cases[] = {
	    {"a folder that accepts", 0, 0, 1, true, "b"},
	    {"a leaf without data goes to the row above", 0, 0, 2, true, "b"},
	    {"a refusing folder goes to the row above", 0, 0, 3, true, "b"},
	    {"dropOnHitEntryOnly tries the hit row only", GTreeViewerBase::kDropOnHitEntryOnly, 0, 3, false, "?"},
	    {"below the last row without fullRowWidth", 0, 0, 6, false, "root"},
	    {"below the last row with fullRowWidth", GTreeViewerBase::kFullRowWidth, 0, 6, true, "root"},
	    {"a static tree takes nothing", 0, GTreeInformer::kStatic, 1, false, "?"},
	};
	FlatViewer* viewer = open();
	UDragPack pack(outside, host, 0);
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.what);
		viewer->setOptions(each.options);
		informer->setFlags(each.informerFlags);
		// Clears the previous case's target, since a refused drop is expected to leave none and an
		// old one would hide a mistake.
		informer->setDropTarget(nullptr);
		EXPECT_EQ(viewer->checkDrop(rowPoint(each.row), &pack), each.answer);
		EXPECT_EQ(nameOf(informer->getDropTarget()), each.target);
	}
}

TEST_F(TreeViewerMouseTest, TheHoverGivesTheDropPositionAndExpandsAHoveredFolderAfterHalfASecond)
{
	// Replaces real time, so the expand timer moves only when the test advances it.
	Testing::ManualTimers timers;
	entries[2]->setFlag(GTreeEntry::kFolder, false);
	entries[3]->setFlag(GTreeEntry::kFolder, false);
	add(u"a1", entries[0]);
	add(u"b1", entries[1]);
	FlatViewer* viewer = openFlat(GTreeViewerBase::kFullRowWidth);
	UDragPack pack(outside, host, 0);
	struct Case
	{
		const char* what;
		int32 row;
		// Pixels below the row's top. A quarter of 16 is 4, so in a folder 3 is still before it
		// and 4 is into it. In the last leaf 8 still counts as the upper half and 9 as the lower.
		int32 offset;
		int32 position;
	};
	// Rows 16 high: b has children, c is a leaf, d the last leaf.
	const Case cases[] = {
	    {"the top quarter of a folder", 1, 3, GTreeViewerBase::kDropBefore},
	    {"below the top quarter of a folder", 1, 4, GTreeViewerBase::kDropInto},
	    {"the lower half of a leaf", 2, 12, GTreeViewerBase::kDropBefore},
	    {"the upper half of the last leaf", 3, 8, GTreeViewerBase::kDropBefore},
	    {"the lower half of the last leaf", 3, 9, GTreeViewerBase::kDropAfter},
	    {"below the last row", 5, 0, GTreeViewerBase::kDropAfterLast},
	};
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.what);
		viewer->onDragMove(rowPoint(each.row, each.offset), &pack);
		EXPECT_EQ(viewer->getDropPosition(), each.position);
		// The hover row is not limited to existing rows: with four rows, y 86 gives (86 - 6) / 16
		// = 5.
		EXPECT_EQ(viewer->getDragHoverRow(), each.row);
	}

	// Into b for 500 ms: b opens; a selected folder does not.
	viewer->onDragMove(rowPoint(1, 10), &pack);
	// One millisecond short and then the last one, which pins the delay to exactly 500.
	timers.advance(499);
	EXPECT_FALSE(entries[1]->hasFlag(GTreeEntry::kExpanded));
	timers.advance(1);
	EXPECT_TRUE(entries[1]->hasFlag(GTreeEntry::kExpanded));
	viewer->getSelection()->add(entries[0]);
	viewer->onDragMove(rowPoint(0, 10), &pack);
	timers.advance(1000);
	EXPECT_FALSE(entries[0]->hasFlag(GTreeEntry::kExpanded));

	viewer->onDragLeave(&pack);
	EXPECT_EQ(informer->getDropTarget(), nullptr);
	EXPECT_EQ(viewer->getDropPosition(), GTreeViewerBase::kNoDrop);
	EXPECT_EQ(viewer->getDragHoverRow(), -1);
	EXPECT_EQ(timers.countRunning(), 0u);

	// Without fullRowWidth there is no hover.
	viewer->setOptions(0);
	viewer->onDragMove(rowPoint(2, 10), &pack);
	EXPECT_EQ(viewer->getDropPosition(), GTreeViewerBase::kNoDrop);
	EXPECT_EQ(timers.countRunning(), 0u);
}

// ---- drops ----

TEST_F(TreeViewerMouseTest, OwnEntriesMoveThroughTheInformerOrAsOneUndoableStep)
{
	NestedViewer* viewer = openNested(0);
	entries[0]->setFlag(GTreeEntry::kFolder, true);
	// c1 is made a folder so that it could take a drop. The refusal further down then comes from
	// the rule about an entry's own subtree.
	entries[2]->getFirstSubEntry()->setFlag(GTreeEntry::kFolder, true);
	selectRows(viewer, {1});
	// The pack carries no object and names the viewer as its source, which makes the viewer move
	// its own selection.
	UDragPack pack(nullptr, viewer, 0);
	// b onto a: the informer declines, the move command carries it out.
	EXPECT_EQ(viewer->onDrop(rowPoint(0), &pack), 1);
	EXPECT_EQ(drops().calls, std::vector<std::string>{"move b > a -1"});
	EXPECT_EQ(entries[1]->getParentEntry(), entries[0]);
	EXPECT_EQ(informer->getDropTarget(), nullptr);
	// A single undo has to bring b back to the root, so the move may not be split into several
	// steps. It also restores the rows for the next part.
	EXPECT_TRUE(manager->undo());
	EXPECT_EQ(entries[1]->getParentEntry(), tree->getRoot());

	// The informer takes it: the tree is left alone.
	drops().calls.clear();
	drops().moves = true;
	viewer->getSelection()->removeAll();
	selectRows(viewer, {1});
	EXPECT_EQ(viewer->onDrop(rowPoint(0), &pack), 1);
	EXPECT_EQ(entries[1]->getParentEntry(), tree->getRoot());

	// c onto its own child c1 is refused.
	drops().calls.clear();
	viewer->getSelection()->removeAll();
	selectRows(viewer, {2});
	EXPECT_EQ(viewer->onDrop(rowPoint(3), &pack), 0);
	// The informer accepts every target here, so the empty log shows that the viewer refuses by
	// itself, before asking for the move.
	EXPECT_TRUE(drops().calls.empty());
	EXPECT_EQ(entries[2]->getParentEntry(), tree->getRoot());
}

TEST_F(TreeViewerMouseTest, AnOptionDragCopiesButNeverIntoTheOwnSubtree)
{
	NestedViewer* viewer = openNested(GTreeViewerBase::kAllowCopyDrag | GTreeViewerBase::kNoIcons);
	entries[1]->setFlag(GTreeEntry::kFolder, true);
	entries[2]->getFirstSubEntry()->setFlag(GTreeEntry::kFolder, true);
	drops().copies = true;
	auto drag = [&](int32 from, int32 to) {
		viewer->getSelection()->removeAll();
		selectRows(viewer, {from});
		// Moves and button-up are queued with the Option modifier before startDrag, which works
		// through them and returns after the drop.
		postOver(viewer, MouseEventRecord::kMove, to, kOption);
		postOver(viewer, MouseEventRecord::kMove, to, kOption);
		postOver(viewer, MouseEventRecord::kUp, to, kOption);
		viewer->startDrag();
	};
	drag(2, 1); // c onto b
	EXPECT_EQ(drops().calls, std::vector<std::string>{"copy c > b"});
	drops().calls.clear();
	drag(2, 3); // c onto its own child c1
	EXPECT_TRUE(drops().calls.empty());
	EXPECT_EQ(entries[2]->getParentEntry(), tree->getRoot());
	EXPECT_EQ(informer->getDropTarget(), nullptr);
}

TEST_F(TreeViewerMouseTest, DropsFromElsewhereInsertCopiesOfEntriesOfAnotherTree)
{
	// The source entry belongs to a tree of its own and the pack names the window as source, so
	// the viewer treats this as a drop from elsewhere and not as a move.
	IPtr<GTree> other = owned(new GTree(u"other", nullptr, 0));
	GTreeEntry* x = other->addEntry(other->getRoot(), u"x", nullptr, -1);
	FlatViewer* viewer = open();
	UDragPack pack(x, host, 0);
	EXPECT_EQ(viewer->onDrop(rowPoint(1), &pack), 2);
	EXPECT_EQ(drops().calls, std::vector<std::string>{"drop 1 > b -1"});
	GTreeEntry* inserted = entries[1]->getFirstSubEntry();
	ASSERT_NE(inserted, nullptr);
	EXPECT_NE(inserted, x);
	EXPECT_EQ(nameOf(inserted), "x");
	EXPECT_EQ(x->getParentEntry(), other->getRoot()) << "the source keeps its entry";
	EXPECT_TRUE(manager->undo());
	// Undo takes the inserted copy out again, which also leaves b empty for the checks below.
	EXPECT_EQ(entries[1]->getFirstSubEntry(), nullptr);

	// The informer handles the drop itself; a target that takes nothing gets nothing.
	drops().dropAnswer = 1;
	EXPECT_EQ(viewer->onDrop(rowPoint(1), &pack), 1);
	EXPECT_EQ(entries[1]->getFirstSubEntry(), nullptr);
	// Says yes only to a null object, so x is refused by every row and by the root.
	drops().accepts = [](CmObject* object, CmObject*) { return object == nullptr; };
	EXPECT_EQ(viewer->onDrop(rowPoint(1), &pack), 0);
}

TEST_F(TreeViewerMouseTest, ADropTargetThatLeavesTheTreeDuringTheHoverTakesNothing)
{
	Testing::ManualTimers timers;
	FlatViewer* viewer = openFlat(GTreeViewerBase::kFullRowWidth);
	UDragPack pack(outside, host, 0);
	viewer->onDragMove(rowPoint(1, 10), &pack);
	ASSERT_EQ(informer->getDropTarget(), entries[1]);
	// Keeps the entry alive after its removal, so that its flags and children can still be
	// examined.
	IPtr<GTreeEntry> gone(entries[1]);
	ASSERT_TRUE(tree->removeEntry(gone));
	// Longer than the 500 ms of the expand timer, which must not open an entry that has left the
	// tree.
	timers.advance(600);
	EXPECT_FALSE(gone->hasFlag(GTreeEntry::kExpanded));
	// Row 1 shows c by now, yet the drop does not pass on to it: the target was chosen during the
	// hover, and once that is gone the informer is not asked at all.
	EXPECT_EQ(viewer->onDrop(rowPoint(1, 10), &pack), 0);
	EXPECT_EQ(gone->getFirstSubEntry(), nullptr);
	EXPECT_TRUE(drops().calls.empty());
	EXPECT_EQ(informer->getDropTarget(), nullptr);
}

TEST_F(TreeViewerMouseTest, TheWindowClosingDuringTheViewersOwnDragEndsIt)
{
	FlatViewer* viewer = openFlat(GTreeViewerBase::kNoIcons);
	selectRows(viewer, {1});
	postOver(viewer, MouseEventRecord::kMove, 2);
	// Queued between two moves, so the window closes with the drag under way and another move
	// still to come. No button-up follows; the closing alone has to end the drag, and the viewer
	// must not be touched after startDrag.
	controller->postJob([this] {
		host->closeAndRelease();
		host.reset();
	});
	postOver(viewer, MouseEventRecord::kMove, 3);
	viewer->startDrag();
	EXPECT_FALSE(controller->isDragging());
	EXPECT_EQ(informer->getDropTarget(), nullptr);
	controller->processAll();
}

} // namespace

} // namespace Quillmark
