// Point, filter and class searches over a view tree, and the stored state of a tree written to
// an XML attribute file and read back.

#include "ViewTestSupport.h"

#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "base/CmArray.h"
#include "base/CmRect.h"
#include "files/FMemoryStream.h"
#include "gui/menus/UKeyCode.h"
#include "gui/view/UScrollView.h"
#include "gui/view/UViewCore.h"
#include "gui/view/ViewFilters.h"
#include "ui/context/Focusable.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace Quillmark {

namespace {

// A persistent view that keeps one number.
class StateView : public UView
{
public:
	SW_OBJECT_CLASS(StateView, UView)
	StateView(const Rect& frame, int32 number) : UView(frame, nullptr), number(number) { setFlag(kPersistentState, true); }
	// Stored as a 64-bit value and read back as a 32-bit one, so the round trip also crosses the
	// two integer widths.
	bool writeAttributes(FAttributes& attributes) override
	{
		attributes.setInt64("number", number);
		return true;
	}
	bool readAttributes(FAttributes& attributes) override
	{
		attributes.getInt32("number", number);
		return true;
	}
	int32 number;
};

class ViewSearchTest : public ViewTesting::ViewTest
{
protected:
	// A (0,0)-(100,100) in the window with B (10,10)-(60,60) and C (40,40)-(90,90) in it; D
	// (5,5)-(20,20) inside C.
	void SetUp() override
	{
		// Must run first: it creates the window that A is added to.
		ViewTest::SetUp();
		a = add(window, Rect(0, 0, 100, 100), "A");
		b = add(a, Rect(10, 10, 60, 60), "B");
		c = add(a, Rect(40, 40, 90, 90), "C");
		// D's frame is in C's coordinates, so in A it covers (45,45)-(60,60).
		d = add(c, Rect(5, 5, 20, 20), "D");
	}
	static std::string labelOf(UView* view)
	{
		// The cast is unchecked, so pass only null or views made by add(). A StateView or the
		// window has no label to read.
		return view ? static_cast<ViewTesting::PaintView*>(view)->label : "none";
	}
	ViewTesting::PaintView *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

class TakesFocus : public UI::FocusableAdapter
{
public:
	TakesFocus() { focusEnabled = true; }
};

} // namespace

TEST_F(ViewSearchTest, PointSearches)
{
	// Points are in A's coordinates. (50,50) lies in both B and C; C was added later and wins. The
	// deep search goes on into C, where the point is (10,10), inside D. Where no child matches, as
	// at (95,5), A itself is the answer.
	const struct
	{
		Point point;
		bool deep;
		const char* found;
	} cases[] = {
	    {{95, 5}, true, "A"},  // outside every child
	    {{50, 50}, false, "C"}, // both overlap: the later one wins
	    {{50, 50}, true, "D"},
	    {{70, 70}, true, "C"}, // in C, outside D
	    {{20, 20}, true, "B"},
	};
	for(const auto& entry : cases)
		EXPECT_EQ(labelOf(a->findLastViewAt(entry.point, entry.deep)), entry.found) << entry.point.x;

	// A closed view is never found.
	c->close();
	// Closing C takes D out of the search too, although D was not closed itself.
	EXPECT_EQ(labelOf(a->findLastViewAt(Point(50, 50), true)), "B");
	c->open();

	auto notC = [this](const UView* view) { return view != c; };
	// Refusing a view does not refuse its children: C fails the filter, yet D below it is found.
	EXPECT_EQ(labelOf(a->findLastViewAtIf(Point(50, 50), notC, true)), "D");
	// Only C covers (70,70) among the children. With C refused, the search falls back to A, which
	// passes the filter.
	EXPECT_EQ(labelOf(a->findLastViewAtIf(Point(70, 70), notC, true)), "A");
	auto onlyB = [this](const UView* view) { return view == b; };
	// The fallback to A is filtered as well. B does not cover the point and A fails the filter, so
	// the result is null.
	EXPECT_EQ(labelOf(a->findLastViewAtIf(Point(70, 70), onlyB, true)), "none");
	EXPECT_EQ(labelOf(a->findLastViewIf(onlyB, true)), "B");
}

TEST_F(ViewSearchTest, DepthFirstOrdersAndClasses)
{
	auto any = [](const UView*) { return true; };
	// Children are visited before their parent, and A is left out of its own results. From the
	// last end the first hit is D, inside C; from the first end it is B, which has no children.
	EXPECT_EQ(labelOf(a->findDeepestLastViewIf(any)), "D");
	EXPECT_EQ(labelOf(a->findDeepestFirstViewIf(any)), "B");
	std::vector<std::string> order;
	for(const IPtr<UView>& view : a->collectViewsIf(any))
		order.push_back(labelOf(view.get()));
	EXPECT_EQ(order, (std::vector<std::string>{"B", "D", "C"}));

	// The search reports through this flag that it has passed the start view, so it must be false
	// again before each new search.
	bool found = false;
	EXPECT_EQ(labelOf(UView::findDeepestNextViewIf(a, any, b, found)), "D");
	found = false;
	// Going backwards a child still comes before its parent, giving D, C, B. The step from C is
	// therefore B, not D.
	EXPECT_EQ(labelOf(UView::findDeepestPrevViewIf(a, any, c, found)), "B");

	// B and C are direct children of A; the deep search adds D. A is not counted.
	EXPECT_EQ(a->findViewsOfClass("UView", false).size(), 2u);
	EXPECT_EQ(a->findViewsOfClass("UView", true).size(), 3u);
	IPtr<CmArray> array = owned(new CmArray);
	a->collectViewsOfClass("UView", *array, true);
	EXPECT_EQ(array->count(), 3);
	EXPECT_EQ(d->getRootView(), static_cast<UView*>(window.get()));
	EXPECT_EQ(d->findParentScrollView(5), nullptr);
}

TEST_F(ViewSearchTest, StoredStateRoundTripsThroughAnXmlFile)
{
	auto* first = new StateView(Rect(0, 0, 10, 10), 1);
	auto* second = new StateView(Rect(0, 0, 10, 10), 2);
	auto* deep = new StateView(Rect(0, 0, 5, 5), 3);
	b->addView(first);
	c->addView(second);
	d->addView(deep);

	IPtr<FAttributes> stored = owned(new FAttributes);
	ASSERT_TRUE(a->storeViewTreeState(*stored));
	// Only the three StateViews are listed; A to D do not set the persistent flag.
	EXPECT_EQ(stored->countListItems("SubViews"), 3);
	// The process id keeps test processes running at the same time from sharing a file.
	const std::filesystem::path path =
	    std::filesystem::temp_directory_path() / ("sw-view-state-" + std::to_string(::getpid()) + ".xml");
	{
		FMemoryStream xml;
		FXmlArchive writer(&xml, 1);
		ASSERT_TRUE(writer.writeAttributes("ViewState", *stored));
		// The temporary stream is destroyed at the end of this statement, which flushes and closes
		// the file before it is read below.
		std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(xml.getData()), xml.getSize());
	}

	// Wipes the numbers and changes A's frame, so the checks below can pass only through the
	// restore.
	first->number = second->number = deep->number = 0;
	a->setRect(Rect(0, 0, 80, 70), false);
	IPtr<FAttributes> loaded = owned(new FAttributes);
	{
		std::ifstream file(path, std::ios::binary);
		std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
		// The bytes are already in memory. Removing the file before the assertions means a failing
		// one leaves nothing behind.
		std::filesystem::remove(path);
		ASSERT_NE(bytes.find("View Depth"), std::string::npos);
		FMemoryStream xml(bytes.data(), int64(bytes.size()));
		FXmlArchive reader(&xml, 0);
		ASSERT_TRUE(reader.readAttributes("ViewState", *loaded));
	}
	ASSERT_TRUE(a->restoreViewTreeState(*loaded));
	EXPECT_EQ(a->getFrameRect(), Rect(0, 0, 100, 100));
	EXPECT_EQ(first->number, 1);
	EXPECT_EQ(second->number, 2);
	EXPECT_EQ(deep->number, 3);
	// Restoring takes the list out of the attributes, so a set can't be restored twice. The tests
	// below restore from copies for that reason.
	EXPECT_FALSE(loaded->contains("SubViews"));
}

TEST_F(ViewSearchTest, RestoresThatStopOrRefuse)
{
	auto* first = new StateView(Rect(0, 0, 10, 10), 1);
	auto* second = new StateView(Rect(0, 0, 10, 10), 2);
	b->addView(first);
	d->addView(second);
	IPtr<FAttributes> stored = owned(new FAttributes);
	a->storeViewTreeState(*stored);

	// A depth that no longer matches stops there; the views before it keep what they read.
	IPtr<FAttributes> moved = owned(new FAttributes(*stored));
	first->number = second->number = 0;
	// The reference that comes back from C is handed on to A. The second view now sits one level
	// higher than its stored depth.
	c->removeView(d);
	a->addView(d);
	EXPECT_TRUE(a->restoreViewTreeState(*moved));
	EXPECT_EQ(first->number, 1);
	EXPECT_EQ(second->number, 0);

	// A different number of persistent views restores the frame only.
	auto* third = new StateView(Rect(0, 0, 10, 10), 9);
	// Three persistent views now stand against two stored ones.
	c->addView(third);
	IPtr<FAttributes> counted = owned(new FAttributes(*stored));
	first->number = 0;
	EXPECT_TRUE(a->restoreViewTreeState(*counted));
	EXPECT_EQ(first->number, 0);

	// Without a frame, or with one that cannot be (edges beyond 32 bits, negative sizes),
	// nothing is applied.
	IPtr<FAttributes> empty = owned(new FAttributes);
	EXPECT_FALSE(a->restoreViewTreeState(*empty));
	IPtr<FAttributes> huge = owned(new FAttributes);
	writeRectAttributes(*huge, "FrameRect", Rect(0, 0, 10, 10));
	huge->setObject("ClientSize", nullptr, 0);
	auto* size = new FAttributes;
	// The largest int32. Added to a left edge of 10, where A is placed below, it gives 2147483657.
	size->setInt64("H", 2147483647);
	size->setInt64("V", 10);
	huge->setObject("ClientSize", size, FAttributes::kAdopted);
	a->setRect(Rect(10, 0, 110, 100), false);
	// Taken after the move, so both refusals are compared with the same frame.
	const Rect before = a->getFrameRect();
	EXPECT_FALSE(a->restoreViewTreeState(*huge));
	EXPECT_EQ(a->getFrameRect(), before);
	IPtr<FAttributes> inverted = owned(new FAttributes);
	writeRectAttributes(*inverted, "FrameRect", Rect(50, 50, 10, 10));
	EXPECT_FALSE(a->restoreViewTreeState(*inverted));
	EXPECT_EQ(a->getFrameRect(), before);
}

TEST_F(ViewSearchTest, SubViewTreesRestoreByClass)
{
	auto* first = new StateView(Rect(1, 2, 11, 12), 1);
	auto* inner = new StateView(Rect(0, 0, 4, 4), 2);
	a->addView(first);
	first->addView(inner);
	IPtr<FAttributes> stored = owned(new FAttributes);
	ASSERT_TRUE(a->storeSubViewTree(*stored, 0));
	// Counts A's direct children: B, C and first. D and inner belong to their own parents.
	EXPECT_EQ(stored->getInt64Value("NumSubViews"), 3);

	first->setRect(Rect(0, 0, 30, 30), false);
	first->number = inner->number = 0;
	IPtr<FAttributes> copy = owned(new FAttributes(*stored));
	EXPECT_TRUE(a->restoreSubViewTree(*copy, 0));
	EXPECT_EQ(first->getFrameRect(), Rect(1, 2, 11, 12));
	EXPECT_EQ(first->number, 1);
	EXPECT_EQ(inner->number, 2);
}

TEST_F(ViewSearchTest, Filters)
{
	TakesFocus focusable;
	b->focusable = &focusable;
	ViewFilters::IsFocusable any;
	EXPECT_TRUE(any(b));
	EXPECT_FALSE(any(nullptr));
	EXPECT_FALSE(any(c));
	// A core flag in the mask refuses it.
	const uint32 flag = b->getCore()->flags & ~(b->getCore()->flags - 1);
	ASSERT_NE(flag, 0u);
	EXPECT_FALSE(ViewFilters::IsFocusable{flag}(b));
	// Moved out of its parent's client area: nothing of it shows.
	b->setRect(Rect(200, 200, 250, 250), false);
	EXPECT_FALSE(any(b));
	// The point checks below need B back in place. A starts at the window's origin, so window
	// points and B's frame use the same numbers.
	b->setRect(Rect(10, 10, 60, 60), false);

	// Window point on the frame; right edge outside.
	EXPECT_TRUE(ViewFilters::ContainsPoint{Point(10, 10)}(b));
	EXPECT_TRUE(ViewFilters::ContainsPoint{Point(59, 59)}(b));
	EXPECT_FALSE(ViewFilters::ContainsPoint{Point(60, 30)}(b));

	EXPECT_TRUE(ViewFilters::canFocus()(b));
	EXPECT_FALSE(ViewFilters::canFocus()(c));
	c->setFlag(UView::kWantsRightMouse, true);
	EXPECT_TRUE(ViewFilters::wantsRightMouse()(c));
	EXPECT_FALSE(ViewFilters::wantsRightMouse()(b));
	IPtr<UScrollView> scrollView = owned(new UScrollView(Rect(0, 0, 10, 10), nullptr, 0, 0));
	EXPECT_TRUE(ViewFilters::isScrollable()(scrollView.get()));
	EXPECT_FALSE(ViewFilters::isScrollable()(a));
}

TEST_F(ViewSearchTest, VirtualKeyListener)
{
	int32 calls = 0;
	auto listener = ViewVirtualKeyListener::create(d, {UKeyCode::kPageUp, UKeyCode::kSpace}, [&] {
		++calls;
		return true;
	});
	EXPECT_TRUE(d->onKeyDown(UKeyCode(0, UKeyCode::kSpace, 0)));
	EXPECT_TRUE(d->onKeyDown(UKeyCode(0, UKeyCode::kPageUp, 0)));
	// A plain character has no virtual key from the list, so the callback isn't run and the count
	// stays at 2.
	EXPECT_FALSE(d->onKeyDown(UKeyCode(u'x', 0, 0)));
	EXPECT_EQ(calls, 2);

	// An empty callback lets its keys pass.
	auto empty = ViewVirtualKeyListener::create(c, {UKeyCode::kSpace}, nullptr);
	EXPECT_FALSE(c->onKeyDown(UKeyCode(0, UKeyCode::kSpace, 0)));

	// Once its view is gone, the listener's end touches nothing.
	c->removeView(d);
	// removeView gives back the parent's reference, and this release frees D while the listener
	// still exists. Resetting the listener earlier would miss the case.
	d->release();
	d = nullptr;
	listener.reset();
	EXPECT_EQ(calls, 2);
}

} // namespace Quillmark
