// The stretch view: the child's edges for each stretch mode over a table of positions and
// minimums, the deferred notice of construction, other messages left alone, ranges that would
// divide by zero, and the skin element with its attributes.

#include "ValueTestSupport.h"
#include "ViewCreationSupport.h"

#include "base/values/IntValue.h"
#include "gui/controls/UStretchView.h"
#include "gui/values/FloatValue.h"

#include <cmath>
#include <limits>

namespace Quillmark::ViewCreationTesting {

namespace StretchViewDetail {

struct StretchCase
{
	const char8* what;
	int32 style;
	int32 minimum; // of the value's range; the maximum is 100
	int32 position; // the value
	float minimumShare;
	Rect child; // before
	Rect expected;
};

// A view 110 × 60 holding one child.
IPtr<UStretchView> makeStretch(int32 style, Binding::Value* x, Binding::Value* y, float xMin, float yMin, const Rect& child)
{
	IPtr<UStretchView> view = owned(new UStretchView(Rect(0, 0, 110, 60), x, y, style, xMin, yMin));
	view->addView(new UView(child, nullptr));
	view->layoutChild();
	return view;
}

} // namespace StretchViewDetail

TEST(StretchViewTest, EachModeMovesTheEdgesItNames)
{
	using StretchViewDetail::StretchCase;
	const StretchCase cases[] = {
	    {"right, half way", UStretchView::kStretchRight, 0, 50, 0, Rect(10, 0, 30, 20), Rect(10, 0, 60, 20)},
	    {"left at 0 keeps 20 %", UStretchView::kStretchLeft, 0, 0, 0.2f, Rect(5, 0, 100, 20), Rect(80, 0, 100, 20)},
	    {"left at 1 reaches 0", UStretchView::kStretchLeft, 0, 100, 0.2f, Rect(5, 0, 100, 20), Rect(0, 0, 100, 20)},
	    {"share from the range", UStretchView::kStretchRight, 25, 25, 0, Rect(0, 0, 50, 20), Rect(0, 0, 27, 20)},
	    {"centred at 0 collapses", UStretchView::kStretchLeft | UStretchView::kStretchRight, 0, 0, 0, Rect(3, 0, 9, 20),
	     Rect(55, 0, 55, 20)},
	    {"centred at 1 fills", UStretchView::kStretchLeft | UStretchView::kStretchRight, 0, 100, 0, Rect(3, 0, 9, 20),
	     Rect(0, 0, 110, 20)},
	    {"inverted right", UStretchView::kStretchRight | UStretchView::kInvertX, 0, 100, 0.5f, Rect(10, 0, 30, 20),
	     Rect(10, 0, 60, 20)},
	    {"no horizontal bit", UStretchView::kStretchBottom, 0, 70, 0, Rect(10, 0, 30, 20), Rect(10, 0, 30, 20)},
	};
	for(const StretchCase& c : cases)
	{
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(c.minimum, 100));
		value->setValue(c.position);
		IPtr<UStretchView> view = StretchViewDetail::makeStretch(c.style, value, nullptr, c.minimumShare, 0, c.child);
		EXPECT_EQ(view->getFirstChild()->getFrameRect(), c.expected) << c.what;
	}
}

TEST(StretchViewTest, VerticalModesAndBothAxesTogether)
{
	IPtr<Binding::IntValue> x = owned(new Binding::IntValue(0, 100));
	IPtr<Binding::IntValue> y = owned(new Binding::IntValue(0, 100));
	// "stretch-all" at 0 with minimums of 0: the centre point of the view.
	IPtr<UStretchView> all = StretchViewDetail::makeStretch(UStretchView::kStretchAll, x, y, 0, 0, Rect(1, 2, 3, 4));
	EXPECT_EQ(all->getFirstChild()->getFrameRect(), Rect(55, 30, 55, 30));

	// "invert-yvalue" with "stretch-bottom": position 1 keeps the minimum height, 0 the room.
	IPtr<UStretchView> down = StretchViewDetail::makeStretch(UStretchView::kStretchBottom | UStretchView::kInvertY,
	                                                        nullptr, y, 0, 0.5f, Rect(0, 10, 20, 15));
	y->setValue(100);
	down->layoutChild();
	EXPECT_EQ(down->getFirstChild()->getFrameRect(), Rect(0, 10, 20, 35));
	y->setValue(0);
	down->layoutChild();
	EXPECT_EQ(down->getFirstChild()->getFrameRect(), Rect(0, 10, 20, 60));
	// "stretch-top" keeps the bottom edge.
	IPtr<UStretchView> up = StretchViewDetail::makeStretch(UStretchView::kStretchTop, nullptr, y, 0, 0.5f, Rect(0, 10, 20, 40));
	EXPECT_EQ(up->getFirstChild()->getFrameRect(), Rect(0, 20, 20, 40));
}

// Value changes lay the child out through the update pass; a message other than "changed" does
// not, and the construction's own deferred notice arrives as a change.
TEST(StretchViewTest, ChangesOfTheValueDriveTheLayout)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	IPtr<UStretchView> view = owned(new UStretchView(Rect(0, 0, 110, 60), value, nullptr, UStretchView::kStretchRight, 0, 0));
	auto* child = new UView(Rect(10, 0, 30, 20), nullptr);
	view->addView(child);
	Testing::deliverDeferred();
	EXPECT_EQ(child->getFrameRect(), Rect(10, 0, 10, 20)) << "the construction's notice lays out";
	value->setValue(50);
	Testing::deliverDeferred();
	EXPECT_EQ(child->getFrameRect(), Rect(10, 0, 60, 20));

	value->setValue(100);
	view->update(static_cast<CmObject*>(value.get()), 4);
	EXPECT_EQ(child->getFrameRect(), Rect(10, 0, 60, 20)) << "an edit-state message moves nothing";

	// The clone holds its own reference and follows the value too.
	IPtr<UStretchView> copy = owned(static_cast<UStretchView*>(view->clone()));
	EXPECT_EQ(copy->getXValue(), value.get());
	view.reset();
	Testing::deliverDeferred();
	EXPECT_EQ(value->getRefCount(), 2);
}

// A range whose maximum is 0 and a float range without width give finite layouts; an
// extreme frame does not overflow.
TEST(StretchViewTest, DegenerateRangesAndExtremeFramesStayFinite)
{
	IPtr<Binding::IntValue> upToZero = owned(new Binding::IntValue(-10, 0));
	upToZero->setValue(-5);
	IPtr<UStretchView> view = StretchViewDetail::makeStretch(UStretchView::kStretchRight, upToZero, nullptr, 0, 0, Rect(10, 0, 30, 20));
	EXPECT_EQ(view->getFirstChild()->getFrameRect(), Rect(10, 0, 60, 20));

	IPtr<Binding::FloatValue> flat = owned(new Binding::FloatValue(3, 3));
	IPtr<UStretchView> still = StretchViewDetail::makeStretch(UStretchView::kStretchLeft, flat, nullptr,
	                                                          std::numeric_limits<float>::quiet_NaN(), 0, Rect(0, 0, 100, 20));
	EXPECT_EQ(still->getFirstChild()->getFrameRect(), Rect(0, 0, 100, 20)) << "a NaN minimum counts as 0";

	int32 low = std::numeric_limits<int32>::min();
	int32 high = 0;
	UStretchView::stretchAxis(low, high, std::numeric_limits<int32>::max(), 1, 0, false, true);
	EXPECT_EQ(high, std::numeric_limits<int32>::max());
	UStretchView::stretchAxis(low, high, 100, std::numeric_limits<float>::infinity(), 2.0f, false, true);
	EXPECT_EQ(high, 100) << "a non-finite position counts as 0, a share above 1 as 1";
}

using StretchViewSkinTest = WizardFixture;

TEST_F(StretchViewSkinTest, TheElementReadsValuesStyleAndMinimums)
{
	ASSERT_TRUE(UStretchView::registerSkinCreator());
	controller->values["width"] = new Binding::IntValue(0, 100);
	ASSERT_TRUE(wizard.parseDescription(
	    "<skin><templates><template name='t' size='0,0,300,200'>"
	    "<control class='ustretchview' size='0,0,110,60' xvalue='width' yvalue='unknown' xminpercent='min20'"
	    " yminpercent='none' style='stretch-left invert-yvalue'><view size='5,0,100,20'/></control>"
	    "</template></templates></skin>"))
	    << utf8(wizard.getErrorText());
	UView* root = wizard.createView("t", controller, nullptr);
	ASSERT_NE(root, nullptr);
	auto* view = castTo<UStretchView>(root->getChild(0));
	ASSERT_NE(view, nullptr);
	EXPECT_EQ(view->getStyle(), UStretchView::kStretchLeft | UStretchView::kInvertY);
	EXPECT_EQ(view->getXValue(), controller->values["width"]);
	EXPECT_EQ(view->getYValue(), nullptr);
	EXPECT_FLOAT_EQ(view->getXMinimum(), 0.2f);
	EXPECT_FLOAT_EQ(view->getYMinimum(), 0);
	ASSERT_NE(view->getFirstChild(), nullptr);
	Testing::deliverDeferred();
	// The child's size reads as left, top, width and height: its right edge is 105.
	EXPECT_EQ(view->getFirstChild()->getFrameRect(), Rect(84, 0, 105, 20));
	root->release();
}

} // namespace Quillmark::ViewCreationTesting
