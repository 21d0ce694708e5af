// The column header on the headless platform: its cells at chosen pixels, the hover zones,
// live resizing and fitting, sorting, the drop position of a moved column, Escape during a move,
// the context menu and its items, the width it takes from its owner, and the current header
// kept across a nested draw and across a list replaced during a resize.

#include "gui/tests/WindowTestSupport.h"

#include "base/FMessage.h"
#include "base/UpdateHandler.h"
#include "gui/app/UController.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UColumnScheme.h"
#include "gui/lists/UColumnView.h"
#include "gui/menus/UMenu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Quillmark::WindowTesting {

namespace ColumnHeaderTesting {

using Record = UI::Platform::MouseEventRecord;

std::vector<int32> columnOrder(const UColumnList& list)
{
	std::vector<int32> numbers;
	for(const IPtr<UColumn>& column : list)
		numbers.push_back(column->getNumber());
	return numbers;
}

// Notes every width of the first column that the list announces, as the content would see it.
class WidthWatcher : public CmObject
{
public:
	explicit WidthWatcher(UColumnList* list) : list(list) { list->addDependent(this); }
	~WidthWatcher() override { list->removeDependent(this); }
	using CmObject::update;
	void update(CmObject* changed, int32 message) override
	{
		if(changed == list && message == 1)
			widths.push_back(list->findColumnByID(0)->getWidth());
	}
	UColumnList* list;
	std::vector<int32> widths;
};

class FixedWidths : public IColumnContentWidthProvider
{
public:
	int32 getContentWidth(int32 number) override { return number == 0 ? 44 : 1000; }
};

class ColumnHeaderTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		UController::instance().install();
		UpdateHandler::instance();
		list = owned(new UColumnList(UColumnList::kMove | UColumnList::kSize | UColumnList::kSorted));
		// Number 0 "Name", 1 "Size", 2 "Kind", each 100 wide at the start.
		for(const char16* title : {u"Name", u"Size", u"Kind"})
			list->addColumn(100, title, 20, 0, nullptr, 400);
		shown = owned(new UWindow(Rect(100, 100, 500, 300), 0, u"header"));
		owner = new UView(Rect(0, 16, 400, 200), nullptr);
		shown->addView(owner);
		header = new UColumnView(Rect(0, 0, 400, 16), list, owner);
		shown->addView(header);
		ASSERT_TRUE(shown->open());
		platform = platformOf(*shown);
	}
	void TearDown() override
	{
		controller->setMouseButtons(0);
		controller->setUserCancel(false);
		shown->closeAndRelease();
		shown.reset();
		list.reset();
		UController::instance().shutDown();
		WindowCoreTest::TearDown();
	}
	void mouse(int32 kind, double x, double y = 8, uint16 buttons = 1)
	{
		controller->postMouse(platform, kind, x, y, buttons);
	}
	// A press at x that drags through the points and lets go at the last one.
	void drag(double from, std::vector<double> through)
	{
		mouse(Record::kMove, from, 8, 0);
		mouse(Record::kDown, from);
		for(double x : through)
			mouse(Record::kMove, x);
		mouse(Record::kUp, through.empty() ? from : through.back(), 8, 1);
		controller->processAll();
	}

	IPtr<UColumnList> list;
	IPtr<UWindow> shown;
	UView* owner = nullptr;
	UColumnView* header = nullptr;
	HeadlessTesting::HeadlessWindow* platform = nullptr;
};

} // namespace ColumnHeaderTesting

using namespace ColumnHeaderTesting;

TEST_F(ColumnHeaderTest, CellsSortIndicatorButtonsAndTheEmptyCellAtPixels)
{
	list->setColumnWidth(1, 50);
	list->setColumnWidth(2, 51);
	list->setSortColumn(0);
	list->setFlags(list->getFlags() | UColumnList::kColumnButtons);
	UpdateHandler::instance()->triggerDeferredUpdates();
	header->invalid();
	controller->flush();
	IPtr<Graphics::IPlatformBitmap> picture = platform->capture();
	HeadlessTest::savePicture(platform, "column-header.png");
	auto pixel = [&picture](int32 x, int32 y) { return GTK::Testing::pixelAt(picture.get(), x, y); };

	auto anyDiffers = [&](int32 left, int32 right) {
		for(int32 x = left; x < right; x++)
			for(int32 y = 3; y < 13; y++)
				if(pixel(x, y) != pixel(left, 3))
					return true;
		return false;
	};
	// The sort indicator lies in the first 12 pixels of the sorted cell.
	EXPECT_TRUE(anyDiffers(4, 13));
	// The 50-pixel column (100..150) has no button in its last 12 pixels; the 51-pixel one does.
	EXPECT_FALSE(anyDiffers(138, 147));
	EXPECT_TRUE(anyDiffers(189, 199));
	// Past the last column (ending at 201) the rest is an empty cell framed like the others:
	// its raised edge starts at 202.
	EXPECT_EQ(pixel(202, 8), pixel(151, 8));
	EXPECT_NE(pixel(202, 8), pixel(250, 8));
}

TEST_F(ColumnHeaderTest, HoverZonesMakeResizeAndMoveTargets)
{
	const struct
	{
		int32 x;
		bool fixed;
		int32 resize;
		int32 move;
	} cases[] = {
	    {50, false, -1, 0},  {96, false, -1, 0}, {97, false, 0, -1}, {100, false, 0, -1}, {103, false, 0, -1},
	    {104, false, -1, 1}, {97, true, -1, 0},  {100, true, -1, -1}, {250, false, -1, 2}, {350, false, -1, -1},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(std::to_string(entry.x) + (entry.fixed ? " fixed" : ""));
		UColumn* first = list->findColumnByID(0);
		list->setColumnFlags(0, entry.fixed ? first->getFlags() | UColumn::kFixedWidth
		                                    : first->getFlags() & ~uint32(UColumn::kFixedWidth));
		header->onMouseMoved(Point(entry.x, 8));
		EXPECT_EQ(header->getResizeTarget() ? header->getResizeTarget()->getNumber() : -1, entry.resize);
		EXPECT_EQ(header->getMoveTarget() ? header->getMoveTarget()->getNumber() : -1, entry.move);
	}
	header->onMouseExit(Point(500, 8));
	EXPECT_EQ(header->getMoveTarget(), nullptr);
}

TEST_F(ColumnHeaderTest, ResizingFollowsTheMouseLiveAndADoubleClickFits)
{
	WidthWatcher watcher(list);
	drag(100, {130, 60, 5});
	EXPECT_EQ(watcher.widths, (std::vector<int32>{130, 60, 20})) << "live, clamped to the minimum";
	EXPECT_EQ(list->findColumnByID(0)->getWidth(), 20);

	// A double click on the edge fits the column to its content plus twice the margin (8).
	FixedWidths provider;
	list->setRodaridWidthProvider(&provider);
	mouse(Record::kMove, 20, 8, 0);
	controller->postClick(platform, 20, 8);
	controller->postClick(platform, 20, 8);
	controller->processAll();
	EXPECT_EQ(list->findColumnByID(0)->getWidth(), 60);
	list->setRodaridWidthProvider(nullptr);
}

TEST_F(ColumnHeaderTest, ClickingSortsAndTogglesTheDirection)
{
	list->setSortColumn(0);
	std::vector<uint32> seen;
	struct FlagWatcher : CmObject
	{
		UColumnList* list;
		std::vector<uint32>* seen;
		using CmObject::update;
		void update(CmObject*, int32) override { seen->push_back(list->getFlags() & 0xE0); }
	} watcher;
	watcher.list = list;
	watcher.seen = &seen;
	list->addDependent(&watcher);
	// On the sorted column the direction toggles; on another it becomes the sort column, ascending.
	header->onMouseMoved(Point(50, 8));
	header->moveColumn(Point(50, 8));
	header->onMouseMoved(Point(150, 8));
	header->moveColumn(Point(150, 8));
	list->removeDependent(&watcher);
	EXPECT_EQ(seen, (std::vector<uint32>{0x20 | 0x40 | 0x80, 0x40}));
	EXPECT_EQ(list->getSortColumn(), 1);
	EXPECT_FALSE(list->getFlags() & UColumnList::kSortInverse);
}

TEST_F(ColumnHeaderTest, ADraggedColumnLandsByItsLeftEdge)
{
	// Moving needs no sorting in the way.
	list->setFlags(UColumnList::kMove | UColumnList::kSize);
	const struct
	{
		double from;
		std::vector<double> through;
		std::vector<int32> order;
	} cases[] = {
	    {50, {90}, {0, 1, 2}},         // its left edge stays before the next column's start
	    {50, {160}, {1, 0, 2}},        // past the next column's start
	    {50, {280}, {1, 2, 0}},        // beyond the last column's start
	    {250, {220, 140}, {0, 2, 1}},  // left edge between the previous start and its own
	    {250, {40}, {2, 0, 1}},        // left of the previous column's start
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.from);
		list->moveColumn(list->getPosition(list->findColumnByID(0)), 0);
		list->moveColumn(list->getPosition(list->findColumnByID(1)), 1);
		ASSERT_EQ(columnOrder(*list), (std::vector<int32>{0, 1, 2}));
		drag(entry.from, entry.through);
		EXPECT_EQ(columnOrder(*list), entry.order);
		EXPECT_EQ(header->getChildCount(), 0) << "the dragged cell's overlay is gone";
	}

	// Escape during the drag moves nothing.
	list->moveColumn(list->getPosition(list->findColumnByID(0)), 0);
	list->moveColumn(list->getPosition(list->findColumnByID(1)), 1);
	mouse(Record::kMove, 50, 8, 0);
	mouse(Record::kDown, 50);
	mouse(Record::kMove, 250);
	controller->postJob([this] { controller->setUserCancel(true); });
	mouse(Record::kMove, 260);
	mouse(Record::kUp, 260, 8, 1);
	controller->processAll();
	EXPECT_EQ(columnOrder(*list), (std::vector<int32>{0, 1, 2}));
	EXPECT_EQ(header->getChildCount(), 0);
}

TEST_F(ColumnHeaderTest, TheContextMenuOffersColumnsAndWidths)
{
	// The menu as a dependent of the list builds it when it hears of a column button's press.
	struct PressWatcher : CmObject
	{
		UColumnList* list = nullptr;
		std::function<void()> onPress;
		using CmObject::update;
		void update(CmObject*, int32) override
		{
			if(list->getFlags() & UColumnList::kButtonPressed)
				onPress();
		}
	};
	int32 answer = 0;
	auto duringButtonPress = [this, &answer](auto build) {
		PressWatcher watcher;
		watcher.list = list;
		std::vector<std::u16string> titles;
		watcher.onPress = [&] { titles = build(answer); };
		list->addDependent(&watcher);
		list->setFlags(list->getFlags() | UColumnList::kButtonPressed);
		list->removeDependent(&watcher);
		return titles;
	};
	auto menuTitles = [this](int32& answer) {
		IPtr<UMenu> menu = owned(new UMenu);
		IPtr<FMessage> message = owned(new FMessage("ContextMenu"));
		message->setObject("Menu", menu, 0);
		answer = header->notify(message);
		std::vector<std::u16string> titles;
		for(const IPtr<UMenuItem>& item : menu->getItems())
			titles.push_back(item->isSeparator() ? u"-" : std::u16string(item->getTitle().text16()) + (item->isChecked() ? u"*" : u""));
		return titles;
	};
	using Titles = std::vector<std::u16string>;
	// No column menu without 0x400, and no widths item while every width is its default.
	EXPECT_EQ(menuTitles(answer), Titles{});
	EXPECT_EQ(answer, 2);
	list->setColumnWidth(1, 60);
	EXPECT_EQ(menuTitles(answer), (Titles{u"-", u"Restore Default Column Widths"}));
	EXPECT_EQ(answer, 1);

	// One hideable column: listed, without the group items. The column items come while the
	// list tells of a column button's press.
	list->setColumnFlags(1, list->findColumnByID(1)->getFlags() | UColumn::kHideable);
	list->setColumnWidth(1, 100);
	UpdateHandler::instance()->triggerDeferredUpdates();
	EXPECT_EQ(duringButtonPress(menuTitles), (Titles{u"Size*"}));
	list->setColumnFlags(2, list->findColumnByID(2)->getFlags() | UColumn::kHideable);
	EXPECT_EQ(duringButtonPress(menuTitles), (Titles{u"Size*", u"Kind*", u"-", u"Show All", u"Hide All", u"-", u"More..."}));

	auto select = [this](int64 tag, bool withItem = true) {
		IPtr<UCommandMenuItem> item = owned(new UCommandMenuItem(u"x", int32(tag)));
		IPtr<FMessage> message = owned(new FMessage("MenuSelect"));
		message->setInt("Tag", tag);
		if(withItem)
			message->setObject("MenuItem", item, 0);
		return header->notify(message);
	};
	// "Hide All" keeps the column that may not hide.
	EXPECT_EQ(select(UColumnView::kHideAllTag), 1);
	EXPECT_EQ(list->countVisibleColumns(), 1);
	EXPECT_TRUE(list->findColumnByID(0)->isVisible());
	EXPECT_EQ(select(UColumnView::kShowAllTag), 1);
	EXPECT_EQ(list->countVisibleColumns(), 3);
	// A column item toggles the column found by its number, also past the count.
	EXPECT_EQ(select(UColumnView::kFirstColumnTag + 2), 1);
	EXPECT_FALSE(list->findColumnByID(2)->isVisible());
	list->insertColumn(0, 40, u"Gone", 20);
	UColumn* inserted = list->insertColumn(0, 40, u"Extra", 20);
	list->removeColumn(list->findColumnByTitle(u"Gone"));
	list->setColumnFlags(inserted->getNumber(), inserted->getFlags() | UColumn::kHideable);
	ASSERT_GE(inserted->getNumber(), list->getCount());
	EXPECT_EQ(select(UColumnView::kFirstColumnTag + inserted->getNumber()), 1);
	EXPECT_FALSE(inserted->isVisible());
	EXPECT_EQ(select(UColumnView::kFirstColumnTag + 99), 0);
	EXPECT_EQ(select(int64(UColumnView::kFirstColumnTag) + 0x7FFFFFFF), 0);
	EXPECT_EQ(select(999, false), 0);
	list->setColumnWidth(0, 300);
	EXPECT_EQ(select(UColumnView::kRestoreWidthsTag), 1);
	EXPECT_EQ(list->findColumnByID(0)->getWidth(), 100);
}

TEST_F(ColumnHeaderTest, TheHeaderFollowsItsOwnersWidth)
{
	owner->setRect(Rect(0, 16, 350, 200), true);
	EXPECT_EQ(header->getWidth(), 350);
	list->setColumnVisible(1, false);
	list->setColumnFlags(1, list->findColumnByID(1)->getFlags() | UColumn::kHideable);
	list->setColumnFlags(2, list->findColumnByID(2)->getFlags() | UColumn::kHideable);
	list->setColumnVisible(1, false);
	list->setColumnVisible(2, false);
	owner->setRect(Rect(0, 16, 300, 200), true);
	EXPECT_EQ(header->getWidth(), 330) << "one visible column: 30 pixels more";
}

TEST_F(ColumnHeaderTest, TheCurrentHeaderSurvivesNestedDrawsAndReplacedLists)
{
	// A second header drawn from inside the first one's background pass.
	IPtr<UColumnList> otherList = owned(new UColumnList);
	otherList->addColumn(50, u"Other");
	IPtr<UColumnView> other = owned(new UColumnView(Rect(0, 0, 100, 16), otherList, nullptr));
	class Nesting : public UDefaultColumnScheme
	{
	public:
		void drawBackground(GTK::IDevice& device, const Rect& rect) override
		{
			if(nested)
				nested->draw(Rect(0, 0, 100, 16));
			after = UColumnView::getCurrentHeader();
			UDefaultColumnScheme::drawBackground(device, rect);
		}
		UColumnView* nested = nullptr;
		UColumnView* after = nullptr;
	};
	auto* scheme = new Nesting;
	scheme->nested = other;
	header->setColumnScheme(scheme);
	header->draw(Rect(0, 0, 400, 16));
	EXPECT_EQ(scheme->after, header);
	EXPECT_EQ(UColumnView::getCurrentHeader(), nullptr);
	scheme->nested = nullptr;
	scheme->release();

	// The list goes away in the middle of a resize: the loop ends there.
	mouse(Record::kMove, 100, 8, 0);
	mouse(Record::kDown, 100);
	mouse(Record::kMove, 120);
	controller->postJob([this] {
		header->setColumnList(nullptr);
		list.reset();
	});
	mouse(Record::kMove, 140);
	mouse(Record::kUp, 140, 8, 1);
	controller->processAll();
	EXPECT_EQ(header->getColumnList(), nullptr);
}

} // namespace Quillmark::WindowTesting
