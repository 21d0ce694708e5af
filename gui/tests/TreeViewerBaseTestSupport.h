/*
 * Supplies a four-entry tree, an informer that writes down the calls it gets, and a viewer whose
 * row positions are plain arithmetic. SetUp builds the tree before the informer that refers to it,
 * and open() then joins viewer, informer and window. Tests act on the viewer or tree and read the
 * results from the informer's logs, the viewer's invalidated rows and the window's heard messages.
 * Tree changes reach the viewer as deferred updates, so drain() belongs between a change and its
 * check. TearDown closes the window before it releases the informer and the tree.
 */
#pragma once
// What the tree viewer base tests share: a viewer whose rows are the root's sub-entries, one
// row per entry below the scheme's top margin, with a label as wide as the entry's text, and an
// informer that logs what the viewer tells it and hands out the icons a case chooses.

#include "platform/headless/tests/HeadlessTestSupport.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/UpdateHandler.h"
#include "base/values/Value.h"
#include "graphics/UBitmap.h"
#include "graphics/IconFonts.h"
#include "gui/tests/TreeTestSupport.h"
#include "gui/trees/GTreeIterator.h"
#include "gui/trees/GTreeSelection.h"
#include "gui/trees/GTreeViewerBase.h"
#include "gui/trees/ITreeScheme.h"
#include "gui/window/UWindow.h"
#include "ui/context/UIEvents.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmark::TreeViewerTesting {

using TreeTesting::narrow;

// Callbacks append text lines in call order, so a test can compare both content and sequence. An
// icon source left null refuses, which lets a test see which source is asked next.
class LoggingInformer : public GTreeInformer
{
public:
	explicit LoggingInformer(GTree* tree) : GTreeInformer(tree, 2) {}

	void entryHovered(GTreeEntry* entry, int32 row, int32 column) override
	{
		// The entry is null when the mouse is below the last row, while the row number is still
		// given, as in "hover none 8,0".
		log.push_back("hover " + (entry ? narrow(entry->getOwnName().text16()) : std::string("none")) + " " +
		              std::to_string(row) + "," + std::to_string(column));
	}
	bool setCellValue(GTreeEntry* entry, int32 column, CmObject* value, void* viewerData) override
	{
		// The viewers are counted during the call, which shows whether the committing viewer was
		// still registered at that moment.
		log.push_back("cell " + (entry ? narrow(entry->getOwnName().text16()) : std::string("none")) + " " +
		              std::to_string(column) + " viewers " + std::to_string(countViewers()));
		// The address is kept for identity checks only. The rect behind it is copied at once, so
		// it can be examined after the viewer has gone. A null pointer leaves the earlier copy in
		// place.
		cellRect = viewerData;
		if(viewerData)
			cellRectSeen = *static_cast<const Rect*>(viewerData);
		return true;
	}
	bool handleEntryKey(GTreeEntry* focus, CmObject*, const UI::KeyEvent& key) override
	{
		// Needs a focus entry, unlike the two callbacks above, which accept null.
		log.push_back("key " + narrow(focus->getOwnName().text16()) + " " + std::to_string(key.keyCode));
		return keysTaken;
	}
	// While a mapped object is set, it replaces whatever is passed in, null included.
	CmObject* mapObject(CmObject* object) override { return mapped ? mapped.get() : object; }
	// The test for an assigned function comes first because calling an empty std::function throws.
	// Without one the informer reports no columns.
	bool setupColumns(CmObject*, UColumnList* list, int32) override { return columns && columns(list); }

	// The icon sources a case offers, as the drawing asks them in turn.
	int32 getIcon(CmObject* object, bool open, IPtr<UBitmap>& icon) override
	{
		// Logged before the check, so refused requests show up too. Of the four icon callbacks
		// only this one records the open state.
		asked.push_back(std::string("icon") + (open ? " open" : ""));
		if(!dataBitmap)
			return 0;
		icon = dataBitmap;
		return 1;
	}
	int32 getIconGlyph(CmObject* object, bool open, IconFonts::Icon*& glyph, double& scale) override
	{
		asked.push_back("glyph");
		if(!dataGlyph)
			return 0;
		// Each call makes a new copy and keeps no pointer to it, so the receiver has to delete it.
		// The original stays with the informer, and the counter lets a test compare copies made
		// with copies freed.
		glyph = new IconFonts::Icon(*dataGlyph);
		scale = 1;
		glyphsHandedOut++;
		return 1;
	}
	bool getEntryIcon(GTreeEntry* entry, bool open, IPtr<UBitmap>& icon) override
	{
		asked.push_back("entry icon");
		if(!entryBitmap)
			return false;
		icon = entryBitmap;
		return true;
	}
	bool getEntryIconGlyph(GTreeEntry* entry, bool open, IconFonts::Icon*& glyph, double& scale) override
	{
		asked.push_back("entry glyph");
		if(!entryGlyph)
			return false;
		glyph = new IconFonts::Icon(*entryGlyph);
		scale = 1;
		glyphsHandedOut++;
		return true;
	}

	std::function<bool(UColumnList*)> columns;
	std::vector<std::string> log;
	std::vector<std::string> asked;
	void* cellRect = nullptr;
	Rect cellRectSeen;
	IPtr<CmObject> mapped;
	IPtr<UBitmap> dataBitmap;
	IPtr<UBitmap> entryBitmap;
	std::unique_ptr<IconFonts::Icon> dataGlyph;
	std::unique_ptr<IconFonts::Icon> entryGlyph;
	int32 glyphsHandedOut = 0;
	bool keysTaken = false;
};

// The root's sub-entries as rows; labels 100 pixels wide from the left margin.
class FlatViewer : public GTreeViewerBase
{
public:
	FlatViewer(const Rect& frame, GTreeInformer* informer) : GTreeViewerBase(frame, informer, 0) {}

	// Returns a new iterator for the caller to delete, or null when there is no tree or no root.
	GTreeIterator* newRowIterator() override
	{
		GTree* tree = getTree();
		return tree && tree->getRoot() ? new GTreeIterator(tree, tree->getRoot(), GTreeIterator::kAll) : nullptr;
	}
	GTreeEntry* getDropEntry() override { return getInformer()->getDropTarget(); }
	bool activateFocusEntry(int32) override { return false; }
	void calcRodaridSize(Rect& rect) override
	{
		// The top margin is used again below the last row: four rows of 16 with a margin of 6 give
		// 6 + 64 + 6 = 76.
		rect = Rect(0, 0, 150, getRowTop(getRowCount()) + getTreeScheme()->getTopMargin());
	}
	bool selectParent() override { return false; }
	bool getEntryRect(const RowInfo& info, Rect& rect) override
	{
		// Only negative rows are refused; a row past the end still gets a rect. Each rect ends
		// where the next row starts, so row 2 runs from 38 to 54.
		if(info.row < 0)
			return false;
		const int32 left = getTreeScheme()->getLeftMargin();
		rect = Rect(left, getRowTop(info.row), left + 100, getRowTop(info.row + 1));
		return true;
	}
	int32 getRowCount() override
	{
		GTree* tree = getTree();
		return tree && tree->getRoot() ? tree->getRoot()->countSubEntries(false) : 0;
	}
	int32 getRowTop(int32 row) override
	{
		return getTreeScheme()->getTopMargin() + row * getTreeScheme()->getRowHeight();
	}
	int32 getRowAt(int32 y) override
	{
		const int32 offset = y - getTreeScheme()->getTopMargin();
		// The sign is tested before dividing because integer division rounds toward zero: y = 3
		// gives -3 / 16 = 0, which would wrongly be row 0. Positions below the last row give an
		// index beyond the row count.
		return offset < 0 ? -1 : offset / getTreeScheme()->getRowHeight();
	}
	// Records the row instead of repainting it.
	void invalidateRow(const RowInfo& info) override { invalidated.push_back(info.row); }
	void selectRowEntry(const RowInfo& info, const Rect&, bool exclusive) override
	{
		// The old selection has to be emptied before the entry is added, otherwise an exclusive
		// selection would end up empty.
		GSelection* selection = getSelection();
		if(exclusive)
			selection->removeAll();
		selection->add(info.entry);
		setFocusEntry(info.entry);
	}
	void deselectRowEntry(const RowInfo& info, const Rect&) override { getSelection()->remove(info.entry); }
	// The names of the selected entries in selection order.
	std::string selected()
	{
		std::string names;
		GTreeSelection* selection = getTreeSelection();
		// Walks the entries themselves, not the data objects that newIterator() hands out. Without
		// a selection the result is an empty string.
		std::unique_ptr<CmIterator> walk(selection ? selection->newEntryIterator() : nullptr);
		while(walk && !walk->done())
			if(auto* entry = castTo<GTreeEntry>(walk->next()))
				names += (names.empty() ? "" : " ") + narrow(entry->getOwnName().text16());
		return names;
	}

	std::vector<int32> invalidated;
};

// Keeps the "Entry Selected" messages it hears with the entry's name.
class RecordingWindow : public UWindow
{
public:
	RecordingWindow() : UWindow(Rect(100, 100, 400, 300), 0, u"tree") {}
	int32 notify(FMessage* message) override
	{
		// Answered here and not passed on; other messages go to the base class. The message must
		// carry a viewer as well as the entry.
		if(message->nameEquals("Entry Selected"))
		{
			auto* entry = castTo<GTreeEntry>(message->getObject("Entry"));
			EXPECT_TRUE(castTo<GTreeViewerBase>(message->getObject("Viewer")));
			heard.push_back(std::string("Entry Selected ") + (entry ? narrow(entry->getOwnName().text16()) : "?"));
			return 1;
		}
		return UWindow::notify(message);
	}
	// What a dialog button would send.
	using UWindow::update;
	void update(CmObject* changed, int32 message) override
	{
		// Notes the tag of a changed value and still lets the base class handle the change.
		if(auto* value = castTo<Binding::Value>(changed))
			heard.push_back("value " + std::to_string(value->getTag()));
		UWindow::update(changed, message);
	}
	std::vector<std::string> heard;
};

class TreeViewerBaseTest : public HeadlessTesting::HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		// Viewers follow their trees through the handler.
		UpdateHandler::instance(true);
		// Created only when there is none yet, so the member may stay null and TearDown ends just
		// what this fixture started.
		if(!FMessenger::instance())
			messenger = std::make_unique<FMessenger>();
		tree = owned(new GTree(u"root", nullptr, 0));
		for(const char16* name : {u"a", u"b", u"c", u"d"})
			entries.push_back(tree->addEntry(tree->getRoot(), name, nullptr, -1));
		informer = owned(new LoggingInformer(tree));
	}
	void TearDown() override
	{
		// The host is null in tests that never open a window, and a test may already have closed
		// it.
		if(host && host->isWindowLive())
			host->closeAndRelease();
		host.reset();
		informer.reset();
		tree.reset();
		messenger.reset();
		HeadlessTest::TearDown();
	}
	// The viewer in a window, at (10, 10).
	FlatViewer* open(const Rect& frame = Rect(10, 10, 210, 160))
	{
		// The window is held by the fixture; the returned viewer is a plain pointer, valid while
		// it stays in that window.
		host = owned(new RecordingWindow);
		auto* viewer = new FlatViewer(frame, informer);
		host->addView(viewer);
		host->open();
		controller->flush();
		return viewer;
	}
	// Valid only when the host is a RecordingWindow, as open() makes it. A test that puts a plain
	// UWindow there must not call this.
	RecordingWindow* window() const { return static_cast<RecordingWindow*>(host.get()); }
	static void drain() { UpdateHandler::instance(true)->triggerDeferredUpdates(nullptr); }

	std::unique_ptr<FMessenger> messenger;
	IPtr<GTree> tree;
	// Plain pointers in the order of insertion, so entries[0] is "a" whatever the tree's present
	// order. They do not keep a removed entry alive.
	std::vector<GTreeEntry*> entries;
	IPtr<LoggingInformer> informer;
	IPtr<UWindow> host;
};

} // namespace Quillmark::TreeViewerTesting
