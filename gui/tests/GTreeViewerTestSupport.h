/*
 * Builds the world a tree viewer test runs in and turns its state into short strings that can be
 * compared. SetUp makes the data objects, the tree and the informer; open() then puts a viewer on
 * them into a window, and helpers that read the viewer work only after that. Tests steer the
 * informer through its public fields and read back its log and counters. rows(), selected(),
 * focus() and opened() give entry names, so an expectation reads like "root A B c".
 */
#pragma once
// What the tree viewer tests share: a tree of named folders and leaves with data objects, an
// informer that names them, loads their children, offers columns and records activations,
// expander clicks and cells, and a tree viewer in a scroll view of a headless window.

#include "platform/headless/tests/HeadlessTestSupport.h"

#include "base/FMessenger.h"
#include "base/UpdateHandler.h"
#include "gui/tests/TreeTestSupport.h"
#include "gui/trees/GTreeSelection.h"
#include "gui/trees/GTreeViewer.h"
#include "gui/trees/ITreeScheme.h"
#include "gui/undo/GUndoManager.h"
#include "gui/view/UScrollView.h"
#include "gui/window/UWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmark::TreeViewerTesting {

using TreeTesting::NamedObject;
using TreeTesting::narrow;

// An informer whose answers are set by the test through plain fields. With the defaults it offers
// no columns, refuses activation, leaves expander clicks to the viewer and draws no cells.
class ViewerInformer : public TreeTesting::TestInformer
{
public:
	using TestInformer::TestInformer;

	bool setupColumns(CmObject*, UColumnList* list, int32) override { return columns && columns(list); }
	bool activate(GTreeEntry* entry, const Rect& cell, int32 column, CmObject*, int32 kind) override
	{
		// Column first, then kind: "activate A 0 1" is column 0, kind 1.
		log.push_back("activate " + name(entry) + " " + std::to_string(column) + " " + std::to_string(kind));
		return activates;
	}
	bool expandClicked(GTreeEntry* entry) override
	{
		log.push_back("expand " + name(entry));
		return takesExpanderClicks;
	}
	bool drawCell(GTreeEntry* entry, GTK::IDevice& port, const Rect& cell, int32 column, int32 row) override
	{
		// Logged before drawsCells is consulted, so a request shows up even when nothing is drawn.
		// The numbers are column, then row.
		log.push_back("cell " + name(entry) + " " + std::to_string(column) + " " + std::to_string(row));
		return drawsCells && drawsCells(entry, port, cell, column);
	}
	bool isColumnClickable(int32 column) override { return column != unclickableColumn; }
	void selectionChanged(CmObject*) override { selectionChanges++; }
	int32 getTextWidth(const char16* text) override
	{
		// Counts each measurement, which lets tests tell how many names were measured for a
		// content size.
		measured++;
		return TestInformer::getTextWidth(text);
	}
	std::string name(GTreeEntry* entry)
	{
		// A null entry reads "none", which is how a missing focus or opened entry appears in
		// expectations.
		return entry && tree ? narrow(tree->getEntryName(entry)) : "none";
	}

	std::function<bool(UColumnList*)> columns;
	std::function<bool(GTreeEntry*, GTK::IDevice&, const Rect&, int32)> drawsCells;
	std::vector<std::string> log;
	bool activates = false;
	bool takesExpanderClicks = false;
	// Equal to no column index, so all columns are clickable until a test picks one.
	int32 unclickableColumn = -2;
	int32 selectionChanges = 0;
	int32 measured = 0;
};

// Owns everything but the views. The tree starts collapsed below the root, and entries are loaded
// from the data objects when a path or an expansion needs them.
class GTreeViewerTest : public HeadlessTesting::HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		UpdateHandler::instance(true);
		// Made only if there is none yet, so the reset in TearDown destroys just a messenger this
		// fixture created.
		if(!FMessenger::instance())
			messenger = std::make_unique<FMessenger>();
		manager = owned(new GUndoManager);
		setDefaultUndoManager(manager);
		// root: A (a1, a2, S (s1)), B (b1), c
		rootObject = owned(new NamedObject(u"root", true));
		NamedObject* a = rootObject->add(u"A", true);
		a->add(u"a1");
		a->add(u"a2");
		a->add(u"S", true)->add(u"s1");
		rootObject->add(u"B", true)->add(u"b1");
		rootObject->add(u"c");
		tree = owned(new GTree(u"root", rootObject, GTree::kAddsDataReference));
		informer = owned(new ViewerInformer(tree));
	}
	void TearDown() override
	{
		// Tests may have closed the window themselves. A live one must go first, as its viewer
		// still uses the informer and the tree released below.
		if(host && host->isWindowLive())
			host->closeAndRelease();
		host.reset();
		informer.reset();
		tree.reset();
		manager->clear();
		setDefaultUndoManager(nullptr);
		messenger.reset();
		HeadlessTest::TearDown();
	}
	// The viewer as the client of a scroll view filling a 300 x 200 window.
	GTreeViewer* open(int32 creationFlags = 0, const Rect& scrollRect = Rect(0, 0, 300, 200))
	{
		// Replaces the fixture's window, so a test that opens several viewers closes the previous
		// one first.
		host = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"tree"));
		auto* made = new GTreeViewer(Rect(0, 0, scrollRect.getWidth(), scrollRect.getHeight()), informer, creationFlags);
		scroller = new UScrollView(scrollRect, made, UScrollView::kVScroll, 0);
		host->addView(scroller);
		host->open();
		// Lets the pending work of opening finish, so tests start from a settled viewer.
		controller->flush();
		viewer = made;
		return made;
	}
	// The entry named so, loading the path down to it.
	GTreeEntry* entry(const char16* path)
	{
		return tree->findPath(path, u'/', tree->getRoot(), false);
	}
	void expand(const char16* path) { tree->setExpanded(entry(path), true); }
	// The names of the rows, joined by spaces.
	std::string rows()
	{
		std::string text;
		// A new iterator on each call, so the text reflects the rows as they are now. A null
		// iterator gives an empty string.
		std::unique_ptr<GTreeIterator> walk(viewer->newRowIterator());
		for(; walk && !walk->isDone(); walk->next())
			text += (text.empty() ? "" : " ") + informer->name(walk->current());
		return text;
	}
	std::string selected()
	{
		std::string names;
		// Follows the selection's own order. Here next() returns the entry and advances, unlike
		// the row iterator with its separate current().
		std::unique_ptr<CmIterator> walk(viewer->getTreeSelection()->newEntryIterator());
		while(walk && !walk->done())
			names += (names.empty() ? "" : " ") + informer->name(castTo<GTreeEntry>(walk->next()));
		return names;
	}
	std::string focus() { return informer->name(viewer->getFocusEntry()); }
	std::string opened() { return informer->name(viewer->getOpenedEntry()); }
	int32 rowHeight() const { return informer->getScheme()->getRowHeight(); }
	int32 topMargin() const { return informer->getScheme()->getTopMargin(); }
	static void drain() { UpdateHandler::instance(true)->triggerDeferredUpdates(nullptr); }

	std::unique_ptr<FMessenger> messenger;
	IPtr<GUndoManager> manager;
	IPtr<NamedObject> rootObject;
	IPtr<GTree> tree;
	IPtr<ViewerInformer> informer;
	IPtr<UWindow> host;
	UScrollView* scroller = nullptr;
	// Borrowed, like the scroller: both live in the window and dangle once it is gone.
	GTreeViewer* viewer = nullptr;
};

} // namespace Quillmark::TreeViewerTesting
