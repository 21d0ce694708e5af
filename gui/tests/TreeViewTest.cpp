#include "platform/headless/tests/HeadlessTestSupport.h"

#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/lists/tree/CellView.h"
#include "gui/lists/tree/TextEditSession.h"
#include "gui/lists/tree/View.h"
#include "gui/tests/TreeViewTestSupport.h"
#include "graphics/tests/PictureTestSupport.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"

#include <cstdlib>
#include <fstream>
#include "gui/view/UScrollView.h"

namespace Quillmark::HeadlessTesting::TreeViewViewTesting {

using namespace TreeView;
using namespace TreeViewTesting;

// Records what the view asks and tells; refuses the rows in `refused`.
class RecordingFocusHandler : public FocusHandlerAdapter
{
public:
	void focusChanged(ITreeContextListener*, bool focused) override { log.push_back(focused ? "gained" : "lost"); }
	void focusRowChanged(ITreeContextListener*, uint32 row, bool focused) override
	{
		log.push_back("row " + std::to_string(row) + (focused ? " on" : " off"));
	}
	bool canFocusRow(ITreeContextListener*, uint32 row) override
	{
		return std::find(refused.begin(), refused.end(), row) == refused.end();
	}
	bool preNavigate(ITreeContextListener*, RowNavigation* navigation) override
	{
		navigations.push_back(navigation->code);
		return takeNavigation;
	}
	Structures::UInt32List getExtraFocusActions(ITreeContextListener*) override { return {4}; }
	int32 performFocusAction(int32 action, int32 flag) override
	{
		actions.push_back(action * 10 + flag);
		return action == 4 ? 0 : 1;
	}
	std::vector<std::string> log;
	std::vector<uint32> refused;
	std::vector<int32> navigations;
	std::vector<int32> actions;
	bool takeNavigation = false;
};

class RecordingKeyHandler : public Core::ReferenceImpl<IKeyHandler>
{
public:
	void onKeyEvent(ITreeContextListener* treeView, TreeKeyEvent& event) override
	{
		from = treeView;
		events.push_back(event);
		event.handled = handles;
	}
	ITreeContextListener* from = nullptr;
	std::vector<TreeKeyEvent> events;
	bool handles = true;
};

std::vector<RowSpec> numberedRows(int32 count)
{
	std::vector<RowSpec> rows;
	for(int32 i = 0; i < count; i++)
		rows.push_back({0, u"Row " + std::u16string(1, char16(u'A' + i % 26))});
	return rows;
}


// A window of 300 × 200 holding a vertical scroll view over the tree view.
class TreeViewTest : public HeadlessTest
{
protected:
	void TearDown() override
	{
		UController::instance().setModifiers(0);
		tree = nullptr;
		if(host)
			host->closeAndRelease();
		host.reset();
		context.reset();
		HeadlessTest::TearDown();
	}

	void makeContext(const std::vector<RowSpec>& rows)
	{
		context = Core::ReferencePtr<ColumnTreeContext>::adopt(new ColumnTreeContext);
		ASSERT_TRUE(context->setCells(makeRows(rows)));
	}

	// Opens the window with the tree view in a scroll view (of 200 points' height).
	void openTree()
	{
		host = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"tree"));
		tree = View::create(Rect(0, 0, 280, 0), context.get());
		scroll = new UScrollView(Rect(0, 0, 300, 200), tree, UScrollView::kVScroll, 0);
		host->addView(scroll);
		host->open();
		platform = platformOf(*host);
		controller->flush();
	}
	void mouse(int32 kind, double x, double y, uint16 buttons)
	{
		controller->postMouse(platform, kind, x, y, buttons, 0);
		controller->processAll();
		controller->flush();
	}
	void click(double x, double y)
	{
		mouse(UI::Platform::MouseEventRecord::kMove, x, y, 0);
		mouse(UI::Platform::MouseEventRecord::kDown, x, y, 1);
		mouse(UI::Platform::MouseEventRecord::kUp, x, y, 0);
	}
	// The row views' frames as "top-bottom" texts, "-" for closed ones.
	std::vector<std::string> rowFrames() const
	{
		std::vector<std::string> frames;
		for(int32 i = 0; i < tree->getChildCount(); i++)
		{
			UView* row = tree->getChild(i);
			const Rect& frame = row->getFrameRect();
			frames.push_back(row->isOpen() ? std::to_string(frame.top) + "-" + std::to_string(frame.bottom) : "-");
		}
		return frames;
	}
	int32 focusRow() const
	{
		for(int32 i = 0; i < tree->getChildCount(); i++)
			if(tree->getChild(i)->isSelectHilite())
				return i;
		return -1;
	}
	void savePicture(const char* name) { HeadlessTest::savePicture(platform, name); }

	Core::ReferencePtr<ColumnTreeContext> context;
	IPtr<UWindow> host;
	View* tree = nullptr;
	UScrollView* scroll = nullptr;
	HeadlessWindow* platform = nullptr;
};

TEST_F(TreeViewTest, RowsStackAndHiddenRowsTakeNoRoom)
{
	makeContext({{0, u"Alpha"}, {1, u"Beta"}, {1, u"Gamma"}, {0, u"Delta"}});
	openTree();
	ASSERT_EQ(tree->getChildCount(), 4);
	EXPECT_EQ(rowFrames(), (std::vector<std::string>{"0-20", "20-40", "40-60", "60-80"}));
	EXPECT_EQ(tree->getHeight(), 80);
	savePicture("tree-rows.png");

	// Collapsing Alpha hides its children; Delta moves up and the view shrinks.
	context->toggleExpanded(0);
	EXPECT_EQ(rowFrames(), (std::vector<std::string>{"0-20", "-", "-", "20-40"}));
	EXPECT_EQ(tree->getHeight(), 40);
	EXPECT_EQ(tree->getRowRect(1), Rect());
	EXPECT_EQ(tree->getRowRect(3), Rect(0, 20, tree->getWidth(), 40));
	EXPECT_EQ(tree->getRowRect(9), Rect());

	// Every row filtered out, the view keeps its width, so the rows come back as wide as before.
	IPtr<View> standalone = owned(View::create(Rect(0, 0, 200, 0), context.get()));
	context->applyFilter(u"nothing", 7);
	EXPECT_EQ(standalone->getHeight(), 0);
	EXPECT_EQ(standalone->getWidth(), 200);
	context->applyFilter(u"", 0);
	EXPECT_EQ(standalone->getRowRect(0), Rect(0, 0, 200, 20)) << "a tree outside a window lays out too";
	standalone.reset();
	context->setTreeContextListener(tree->asListener());
	context->setTreeViewAccessor(tree->asAccessor());

	// A taller row height applies to every row at the next layout; a negative one counts as 0.
	context->setRowHeight(30);
	context->allRowsChanged();
	EXPECT_EQ(rowFrames(), (std::vector<std::string>{"0-30", "-", "-", "30-60"}));
	context->setRowHeight(-5);
	context->allRowsChanged();
	EXPECT_EQ(rowFrames(), (std::vector<std::string>{"0-0", "-", "-", "0-0"}));
}

TEST_F(TreeViewTest, AViewWithoutRowsHasAnEmptyFrame)
{
	makeContext({});
	context = Core::ReferencePtr<ColumnTreeContext>::adopt(new ColumnTreeContext);
	IPtr<View> view = owned(View::create(Rect(10, 20, 110, 70), context.get()));
	EXPECT_EQ(view->getChildCount(), 0);
	EXPECT_EQ(view->getFrameRect(), Rect(10, 20, 10, 20));
	EXPECT_TRUE(view->isTypeOf("TreeView::View"));
	EXPECT_TRUE(view->isTypeOf("UView"));
	EXPECT_TRUE(view->isTypeOf("CmObject"));
	EXPECT_FALSE(view->isTypeOf("UView", false));
	EXPECT_FALSE(view->getFocusable()->acceptsFocus(0)) << "no focus handler, no focus";
	EXPECT_TRUE(view->getFocusActions().empty());
	EXPECT_EQ(view->handleFocusAction(10), ResultFalse);
	EXPECT_EQ(view->handleFocusCommand(2), ResultNotImplemented);
}

TEST_F(TreeViewTest, ChangeRecordsReachTheRows)
{
	makeContext(numberedRows(4));
	auto handler = Core::ReferencePtr<RecordingFocusHandler>::adopt(new RecordingFocusHandler);
	openTree();
	EXPECT_FALSE(tree->getFocusable()->acceptsFocus(0));
	context->setFocusHandler(handler.get());
	context->setHoverRow(1, true);
	EXPECT_FALSE(tree->getFocusable()->acceptsFocus(0)) << "only kFocusHandlerChanged asks again";
	tree->onTreeContextChanged({TreeContextChange::kFocusHandlerChanged, 0, false});
	EXPECT_TRUE(tree->getFocusable()->acceptsFocus(0));

	EXPECT_TRUE(tree->getRowView(1)->isMouseHilite());
	context->setHoverRow(1, false);
	EXPECT_FALSE(tree->getRowView(1)->isMouseHilite());

	// Focus changes set the selected state and tell the focus handler.
	context->setFocusRow(2, true);
	EXPECT_EQ(focusRow(), 2);
	context->clearFocusRows();
	EXPECT_EQ(focusRow(), -1);
	EXPECT_EQ(handler->log, (std::vector<std::string>{"row 2 on", "row 0 off", "row 1 off", "row 2 off", "row 3 off"}));

	// A changed row takes the context's renderer again; so do all rows on kAllRowsChanged.
	auto other = std::make_shared<DefaultColumnRenderer>(std::vector<Column>{{Column::kTextColumn, 100, false}}, -1);
	context->setDefaultRenderer(other);
	context->rowChanged(1);
	EXPECT_EQ(tree->getRowView(1)->getRenderer(), other);
	EXPECT_NE(tree->getRowView(2)->getRenderer(), other);
	context->allRowsChanged();
	EXPECT_EQ(tree->getRowView(2)->getRenderer(), other);

	// Unknown kinds and missing rows are ignored.
	tree->onTreeContextChanged({42, 1, true});
	tree->onTreeContextChanged({TreeContextChange::kRowFocus, 99, true});
	tree->onTreeContextChanged({TreeContextChange::kRowChanged, -1, true});
	EXPECT_EQ(focusRow(), -1);
	context->setFocusHandler(nullptr);
	tree->onTreeContextChanged({TreeContextChange::kFocusHandlerChanged, 0, false});
	EXPECT_FALSE(tree->getFocusable()->acceptsFocus(0));
}

TEST_F(TreeViewTest, ScrollingToARowOutsideTheView)
{
	makeContext(numberedRows(30));
	openTree();
	EXPECT_EQ(tree->getHeight(), 600);
	EXPECT_EQ(scroll->getVScrollPosition(), 0);
	// A visible row scrolls nothing.
	context->scrollToRow(3);
	EXPECT_EQ(scroll->getVScrollPosition(), 0);
	context->scrollToRow(20);
	const int32 position = scroll->getVScrollPosition();
	EXPECT_GE(position, 420 - 200);
	EXPECT_LE(position, 420);
	const uint32 vFlags = scroll->getVScrollValue()->getFlags();
	EXPECT_EQ(vFlags & Binding::Value::kImmediate, 0u) << "the flag is put back";
	// Back up to the first row.
	context->scrollToRow(0);
	EXPECT_EQ(scroll->getVScrollPosition(), 0);
}

TEST_F(TreeViewTest, NavigationMovesTheFocusRow)
{
	struct Case
	{
		const char* name;
		int32 from;
		int32 action; // focus action
		std::vector<uint32> refused;
		int32 to;
		tresult answer;
	};
	const std::vector<Case> cases{
	    {"down", 2, 10, {}, 3, ResultOk},
	    {"up", 2, 9, {}, 1, ResultOk},
	    {"down on the last row", 29, 10, {}, 29, ResultOk},
	    {"up on the first row", 0, 9, {}, 0, ResultOk},
	    {"first", 12, 11, {}, 0, ResultOk},
	    {"last", 3, 12, {}, 29, ResultOk},
	    {"first refused", 12, 11, {0, 1}, 2, ResultOk},
	    {"down skips a refused row", 2, 10, {3}, 4, ResultOk},
	    {"down with every row below refused", 27, 10, {28, 29}, 27, ResultOk},
	    {"up with every row above refused", 2, 9, {0, 1}, 2, ResultOk},
	    {"page down from the middle", 4, 14, {}, 9, ResultOk},
	    // From the row at the bottom edge, rows are passed until what is left of the view's
	    // height fits the next one: nine rows on.
	    {"page down from the bottom edge", 9, 14, {}, 18, ResultOk},
	    {"page up from the top", 0, 13, {}, 0, ResultOk},
	    {"no focus row", -1, 10, {}, -1, ResultFalse},
	    {"other action", 2, 7, {}, 2, ResultFalse},
	};
	makeContext(numberedRows(30));
	auto handler = Core::ReferencePtr<RecordingFocusHandler>::adopt(new RecordingFocusHandler);
	context->setFocusHandler(handler.get());
	// The visible area holds 10 rows of 20.
	openTree();
	for(const Case& c : cases)
	{
		context->clearFocusRows();
		context->scrollToRow(0);
		if(c.from >= 0)
			context->setFocusRow(uint32(c.from), true);
		handler->refused = c.refused;
		EXPECT_EQ(tree->handleFocusAction(uint32(c.action)), c.answer) << c.name;
		EXPECT_EQ(focusRow(), c.to) << c.name;
	}

	// The handler's own action, its navigation and a held modifier.
	context->clearFocusRows();
	context->setFocusRow(5, true);
	handler->actions.clear();
	EXPECT_EQ(tree->handleFocusAction(4), ResultOk);
	EXPECT_EQ(handler->actions, std::vector<int32>{41});
	handler->takeNavigation = true;
	handler->navigations.clear();
	EXPECT_EQ(tree->handleFocusAction(10), ResultOk);
	EXPECT_EQ(handler->navigations, std::vector<int32>{RowNavigation::kDown});
	EXPECT_EQ(focusRow(), 5) << "the handler navigated itself";
	handler->takeNavigation = false;
	UController::instance().setModifiers(UKeyCode::kShift);
	EXPECT_EQ(tree->handleFocusAction(10), ResultFalse);
	EXPECT_EQ(focusRow(), 5);
	UController::instance().setModifiers(0);
	EXPECT_EQ(tree->getFocusActions(), (Structures::UInt32List{9, 10, 11, 12, 13, 14, 4}));
	EXPECT_TRUE(tree->wantsNavigationKeys());
}

TEST_F(TreeViewTest, KeysGoToTheKeyHandler)
{
	makeContext(numberedRows(3));
	openTree();
	auto keys = Core::ReferencePtr<RecordingKeyHandler>::adopt(new RecordingKeyHandler);
	context->setKeyHandler(keys.get());
	EXPECT_TRUE(tree->onKeyDown(UKeyCode(u'a', 0, UKeyCode::kShift)));
	keys->handles = false;
	EXPECT_FALSE(tree->onKeyUp(UKeyCode(0, 12, 0)));
	ASSERT_EQ(keys->events.size(), 2u);
	EXPECT_EQ(keys->from, tree->asListener());
	EXPECT_EQ(keys->events[0].view, tree->getUIView());
	EXPECT_EQ(keys->events[0].kind, TreeKeyEvent::kKeyDown);
	EXPECT_EQ(keys->events[0].key.getRaw(), UKeyCode(u'a', 0, UKeyCode::kShift).getRaw());
	EXPECT_FALSE(keys->events[0].handled) << "the record starts unhandled";
	EXPECT_GT(keys->events[0].time, 0);
	EXPECT_EQ(keys->events[1].kind, TreeKeyEvent::kKeyUp);
	EXPECT_EQ(keys->events[1].key.virtualKey, 12);
}

TEST_F(TreeViewTest, TheContextForgetsAViewThatIsGone)
{
	makeContext(numberedRows(3));
	IPtr<View> view = owned(View::create(Rect(0, 0, 200, 0), context.get()));
	EXPECT_EQ(context->getTreeContextListener(), view->asListener());
	// A copy shares the context but is not its view.
	{
		IPtr<View> copy = owned(static_cast<View*>(view->clone()));
		EXPECT_EQ(copy->getContext(), context.get());
		EXPECT_EQ(copy->getSession(), nullptr);
		EXPECT_EQ(copy->getChildCount(), 0);
	}
	EXPECT_EQ(context->getTreeContextListener(), view->asListener());
	EXPECT_EQ(context->getTreeViewAccessor(), view->asAccessor());
	view.reset();
	EXPECT_EQ(context->getTreeContextListener(), nullptr);
	EXPECT_EQ(context->getTreeViewAccessor(), nullptr);
	// Notifying now reaches nobody (and touches no freed memory).
	context->rowChanged(0);
	context->allRowsChanged();
	context->toggleExpanded(0);
	context->setFocusRow(1, true);
	TextEditSession request;
	EXPECT_FALSE(context->beginTextEdit(request));

	// A second view registers itself; the first one going leaves the second in place.
	IPtr<View> first = owned(View::create(Rect(0, 0, 200, 0), context.get()));
	IPtr<View> second = owned(View::create(Rect(0, 0, 200, 0), context.get()));
	first.reset();
	EXPECT_EQ(context->getTreeContextListener(), second->asListener());
}

TEST_F(TreeViewTest, ScriptedClicksReachTheContext)
{
	makeContext({{0, u"Parent"}, {1, u"Child"}, {0, u"Other"}});
	ClickLog clicks;
	context->addClickListener(&clicks);
	context->enableFocusTracking();
	openTree();
	// A click on the text of row 2 (y 40-60): one click event, and the row takes the focus.
	click(100, 50);
	EXPECT_EQ(clicks.texts(), std::vector<std::string>{"102 2 0 5 1 off"});
	EXPECT_EQ(focusRow(), 2);
	// A click on the parent's expander collapses it.
	click(10, 10);
	EXPECT_EQ(rowFrames(), (std::vector<std::string>{"0-20", "-", "20-40"}));
}


uint8 redOf(uint32 argb)
{
	return uint8(argb >> 16);
}
uint8 greenOf(uint32 argb)
{
	return uint8(argb >> 8);
}
uint8 blueOf(uint32 argb)
{
	return uint8(argb);
}

// Sets scheme colours of the default scheme for a test and puts them back.
class SchemeColors
{
public:
	SchemeColors(std::initializer_list<std::pair<const char8*, uint32>> colors)
	{
		UScheme* scheme = UScheme::getDefault();
		for(const auto& [name, argb] : colors)
		{
			const int32 index = UScheme::findColorIndex(name);
			saved.push_back({index, scheme->getColor(index).getColor()});
			scheme->setColor(index, GTK::Color(argb));
		}
	}
	~SchemeColors()
	{
		for(const auto& [index, color] : saved)
			UScheme::getDefault()->setColor(index, color);
	}

private:
	std::vector<std::pair<int32, GTK::Color>> saved;
};


TEST_F(TreeViewTest, RowsDrawChecksExpandersTextsAndStates)
{
	SchemeColors colors{{"listfore", 0xFF0000FFu}, {"focus", 0xFF00C000u}};
	// Rows: a marked collapsed parent, an unmarked expanded parent with a child, a leaf.
	makeContext({{0, u"Marked"}, {1, u"hidden"}, {0, u"Open"}, {1, u"Child"}, {0, u"Leaf"}});
	context->setDefaultRenderer(std::make_shared<DefaultColumnRenderer>(
	    std::vector<Column>{{Column::kCheckColumn, 20, false},
	                        {Column::kExpanderColumn, 20, true},
	                        {Column::kTextColumn, 200, true}},
	    -1));
	context->modifyCell(0, [](ColumnCellData& cell) {
		cell.marked = true;
		cell.expanded = 0;
	});
	auto handler = Core::ReferencePtr<RecordingFocusHandler>::adopt(new RecordingFocusHandler);
	context->setFocusHandler(handler.get());
	openTree();
	ASSERT_NE(platform, nullptr);
	EXPECT_EQ(rowFrames(), (std::vector<std::string>{"0-20", "-", "20-40", "40-60", "60-80"}));
	scroll->setClientBackground(GTK::Brush(GTK::Color(0xFF808080u)));
	scroll->invalidateClient();
	controller->flush();
	savePicture("tree-states.png");
	auto isBlue = [this](int32 x, int32 y) {
		const uint32 p = platform->pixelAt(x, y);
		return blueOf(p) > 200 && redOf(p) < 100 && greenOf(p) < 100;
	};
	auto bluePixels = [&](const Rect& rect) {
		int32 count = 0;
		for(int32 y = rect.top; y < rect.bottom; y++)
			for(int32 x = rect.left; x < rect.right; x++)
				count += isBlue(x, y) ? 1 : 0;
		return count;
	};
	// Check boxes: the marked row shows the black check, the others a white box.
	auto isDark = [this](int32 x, int32 y) {
		const uint32 p = platform->pixelAt(x, y);
		return redOf(p) < 0x40 && greenOf(p) < 0x40 && blueOf(p) < 0x40;
	};
	EXPECT_TRUE(isDark(10, 10));
	EXPECT_EQ(platform->pixelAt(10, 30), 0xFFFFFFFFu);
	EXPECT_TRUE(isDark(3, 26)) << "the frame";
	// Expanders in "listfore": right for the collapsed parent, down for the open one, none for
	// rows without children; the child's expander is indented by 15.
	EXPECT_TRUE(isBlue(28, 11));
	EXPECT_FALSE(isBlue(31, 9));
	EXPECT_TRUE(isBlue(31, 29));
	EXPECT_FALSE(isBlue(28, 31));
	EXPECT_EQ(bluePixels(Rect(20, 40, 55, 60)), 0) << "a child without children";
	EXPECT_EQ(bluePixels(Rect(20, 60, 40, 80)), 0) << "a leaf";
	// Texts in "listfore", indented with their depth.
	EXPECT_GT(bluePixels(Rect(40, 20, 120, 40)), 20);
	EXPECT_EQ(bluePixels(Rect(40, 40, 55, 60)), 0) << "the child's text starts at 55";
	EXPECT_GT(bluePixels(Rect(55, 40, 120, 60)), 20);

	// Hover and focus fill the row with white at 6553 and 19660 of 65535 over the grey.
	const uint32 plain = platform->pixelAt(250, 70);
	EXPECT_EQ(redOf(plain), 0x80);
	context->setHoverRow(4, true);
	controller->flush();
	const int32 hovered = redOf(platform->pixelAt(250, 70));
	EXPECT_NEAR(hovered, 128 + 127 * 6553 / 65535, 2);
	context->setHoverRow(4, false);
	context->setFocusRow(4, true);
	controller->flush();
	const int32 focused = redOf(platform->pixelAt(250, 70));
	EXPECT_NEAR(focused, 128 + 127 * 19660 / 65535, 2);
	// The focus frame shows only while the tree has the keyboard focus: around the focus
	// column (the check column) of the focus row, in "focus".
	EXPECT_NE(platform->pixelAt(10, 60), 0xFF00C000u);
	UDesktop::getInstance()->chaseFocusFromView(tree);
	ASSERT_TRUE(tree->isFocusView());
	tree->invalid();
	controller->flush();
	savePicture("tree-focus.png");
	EXPECT_EQ(platform->pixelAt(10, 60), 0xFF00C000u);
	EXPECT_EQ(platform->pixelAt(0, 70), 0xFF00C000u);
	EXPECT_NE(platform->pixelAt(30, 60), 0xFF00C000u);
	EXPECT_EQ(handler->log.front(), "row 4 on");
	EXPECT_EQ(handler->log.back(), "gained");
}


TEST_F(TreeViewTest, TheStretchColumnTakesTheRestOfTheRowAndKeepsIt)
{
	makeContext(numberedRows(2));
	auto wide = std::make_shared<DefaultColumnRenderer>(
	    std::vector<Column>{{Column::kExpanderColumn, 20, true}, {Column::kTextColumn, 100, true}, {Column::kTextColumn, 50, false}},
	    1);
	context->setDefaultRenderer(wide);
	openTree();
	const int32 rowWidth = tree->getRowView(0)->getWidth();
	ASSERT_GT(rowWidth, 170);
	EXPECT_EQ(wide->getColumns()[1].width, rowWidth - 70);
	EXPECT_EQ(wide->getTotalWidth(), rowWidth);
	// Hit testing sees the widened column.
	EXPECT_EQ(wide->hitTest(Point(rowWidth - 60, 5), 0, 20).index, 1);
	EXPECT_EQ(wide->hitTest(Point(rowWidth - 40, 5), 0, 20).index, 2);

	// Fixed columns wider than the row leave the stretch column empty, never negative.
	auto narrow = std::make_shared<DefaultColumnRenderer>(
	    std::vector<Column>{{Column::kExpanderColumn, 200, false}, {Column::kTextColumn, 100, false}, {Column::kTextColumn, 200, false}},
	    1);
	context->setDefaultRenderer(narrow);
	context->allRowsChanged();
	tree->invalid();
	controller->flush();
	EXPECT_EQ(narrow->getColumns()[1].width, 0);
	EXPECT_EQ(narrow->getTotalWidth(), 400);
}


TEST_F(TreeViewTest, ScriptedHoverAndDragMarking)
{
	makeContext({{0, u"a"}, {0, u"b"}, {0, u"c"}, {0, u"d"}, {0, u"e"}});
	context->setDefaultRenderer(std::make_shared<DefaultColumnRenderer>(
	    std::vector<Column>{{Column::kCheckColumn, 20, false}, {Column::kTextColumn, 200, false}}, -1));
	context->enableHoverTracking();
	// Row 2 is hidden: row 3 lies at 40-60.
	context->modifyCell(2, [](ColumnCellData& cell) { cell.visible = false; });
	context->modifyCell(3, [](ColumnCellData& cell) { cell.marked = true; });
	openTree();
	ASSERT_EQ(rowFrames(), (std::vector<std::string>{"0-20", "20-40", "-", "40-60", "60-80"}));

	// Moving over the rows lights each row entered and clears the one left.
	mouse(UI::Platform::MouseEventRecord::kMove, 100, 10, 0);
	EXPECT_TRUE(tree->getRowView(0)->isMouseHilite());
	mouse(UI::Platform::MouseEventRecord::kMove, 100, 30, 0);
	EXPECT_FALSE(tree->getRowView(0)->isMouseHilite());
	EXPECT_TRUE(tree->getRowView(1)->isMouseHilite());
	EXPECT_EQ(tree->getRowView(1)->getTooltipText().length(), 0) << "no tool tips in this row";

	// A press in the check column of row 0 and a drag down to row 4: every row passed gets the
	// mark of the first, the already marked row 3 is left alone, the hidden row untouched.
	ClickLog clicks;
	context->addClickListener(&clicks);
	mouse(UI::Platform::MouseEventRecord::kMove, 10, 10, 0);
	mouse(UI::Platform::MouseEventRecord::kDown, 10, 10, 1);
	mouse(UI::Platform::MouseEventRecord::kMove, 10, 30, 1);
	mouse(UI::Platform::MouseEventRecord::kMove, 10, 50, 1);
	mouse(UI::Platform::MouseEventRecord::kMove, 10, 70, 1);
	mouse(UI::Platform::MouseEventRecord::kUp, 10, 70, 0);
	EXPECT_EQ(marks(*context), "11011");
	EXPECT_EQ(clicks.texts(), (std::vector<std::string>{"100 -1 0 1 0 on", "101 -1 0 1 0 on", "104 -1 0 1 0 on"}));
	context->removeClickListener(&clicks);
}


TEST_F(TreeViewTest, IconsShowOnlyInMarkedRows)
{
	// A skin with one red bitmap of 8 × 8.
	char folderName[] = "/tmp/sw-tree-icons-XXXXXX";
	ASSERT_NE(mkdtemp(folderName), nullptr);
	const std::string folder = folderName;
	PictureTesting::writeFile(folder + "/dot.png", PictureTesting::makePng(8, 8, 0xFFFF0000u));
	std::ofstream(folder + "/skin.xml", std::ios::trunc) << "<skin><resources><bitmap name='dot' file='dot.png'/></resources></skin>";
	UIWizard* wizard = UIWizard::getInstance();
	ASSERT_TRUE(wizard->loadSkin(folder + "/skin.xml"));

	makeContext({{0, u"marked"}, {0, u"plain"}, {0, u"unknown"}});
	context->setDefaultRenderer(std::make_shared<DefaultColumnRenderer>(
	    std::vector<Column>{{Column::kIconColumn, 20, false}, {Column::kTextColumn, 200, false}}, -1));
	context->modifyCell(0, [](ColumnCellData& cell) {
		cell.marked = true;
		cell.icons.push_back({"dot", u"a dot"});
	});
	context->modifyCell(1, [](ColumnCellData& cell) { cell.icons.push_back({"dot", u""}); });
	context->modifyCell(2, [](ColumnCellData& cell) {
		cell.marked = true;
		cell.icons.push_back({"nothing", u""});
	});
	openTree();
	savePicture("tree-icons.png");
	EXPECT_EQ(platform->pixelAt(4, 4), 0xFFFF0000u) << "the marked row's icon, at the row's top";
	EXPECT_EQ(platform->pixelAt(4, 24), 0xFFFFFFFFu) << "no icon in an unmarked row";
	EXPECT_EQ(platform->pixelAt(4, 44), 0xFFFFFFFFu) << "no icon for a name the skin lacks";

	host->closeAndRelease();
	host.reset();
	IPtr<UIDescription> empty = owned(new UIDescription);
	wizard->setDescription(empty);
	std::system(("rm -rf '" + folder + "'").c_str());
}

} // namespace Quillmark::HeadlessTesting::TreeViewViewTesting
