// The size handles of sizable custom-settings items: the pad that wraps the item view, the
// opacity that follows the pointer, the line drawn, the fade on the test clock, drags within
// the item's limits, and handles that outlive their model's tree or die while they fade.

#include "CustomSettingsControllerSupport.h"
#include "ViewTestSupport.h"

#include "base/UpdateHandler.h"
#include "gui/UAnimator.h"
#include "gui/controls/UHoverPad.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/customsettings/CustomSettingsViewSizeHandle.h"

namespace Quillmark::CustomSettings {
namespace {

using ItemSizers::ViewSizeHandle;
using Kind = UI::Platform::MouseEventRecord;

// The backdrop colour of the drawing test: a pixel that still equals it was not touched by a
// handle's line.
constexpr uint32 kBlack = 0xFF000000;

// Animation time in these tests is the member now. It moves only inside runAnimations, so a fade
// is at a known point whenever a test looks at it.
class ViewSizeHandleTest : public Testing::ControllerTest
{
protected:
	void SetUp() override
	{
		ControllerTest::SetUp();
		// The lambda captures the fixture, so TearDown has to take it out again before the fixture
		// is destroyed.
		UAnimator::setClock([this] { return now; });
	}
	void TearDown() override
	{
		UAnimator::setClock(nullptr);
		// The controller is used here before the base TearDown runs, so a button left down by a
		// test does not carry on.
		controller->setMouseButtons(0);
		ControllerTest::TearDown();
	}
	// Value changes reach the handles as deferred updates, so a test calls this between setting a
	// value and checking its effect. The null check covers a run in which no handler exists.
	static void deliver()
	{
		if(UpdateHandler* handler = UpdateHandler::instance(false))
			handler->triggerDeferredUpdates();
	}
	// Advances in whole ticks until at least the given time has passed, so it may overshoot by
	// less than one tick. Zero runs no tick but still delivers pending updates.
	void runAnimations(uint64 forMilliseconds)
	{
		for(uint64 end = now + forMilliseconds; now < end;)
		{
			// The clock moves before the tick, so the animator computes each step for the new
			// time.
			now += UAnimator::kTickMilliseconds;
			UAnimator::instance()->tick();
		}
		deliver();
	}
	// The pointer at that point of the view's coordinates.
	void pointAt(UView& view, Point where)
	{
		// Converts in place; the parameter is a copy, so the caller's point stays as it was.
		view.localToScreen(where);
		controller->setMousePosition({double(where.x), double(where.y)});
	}
	// A press at the window point, a move by the offset and the release there.
	void drag(Point at, Point by)
	{
		auto* platform = platformOf(*window);
		// The three events are queued and handled together by processAll. The points are window
		// coordinates, so callers convert a handle's local point with localToWindow first.
		controller->postMouse(platform, Kind::kDown, at.x, at.y, 1);
		controller->postMouse(platform, Kind::kMove, at.x + by.x, at.y + by.y, 1);
		controller->postMouse(platform, Kind::kUp, at.x + by.x, at.y + by.y, 1);
		controller->processAll();
	}
	// The row of the items with its views built, 400 wide.
	void buildRow(std::vector<ItemPtr> items)
	{
		const int32 spacing[4] = {0, 0, 0, 0};
		// Kept in a member because bind receives only the raw pointer.
		factory = createViewFactory(1, spacing);
		bind(makeModel(std::move(items)), factory.get());
		view->setRect(Rect(0, 0, 400, 20), true);
		// Handles get their final positions in the layout, and the drags convert points from those
		// positions.
		view->layoutNow();
	}
	// Expects the wrapped form: the item view as child 0 and the handle as child 1. A null pad,
	// another child count or another class at index 1 gives null, so callers assert the result
	// before using it.
	ViewSizeHandle* handleOf(UView* pad)
	{
		return pad && pad->getChildCount() == 2 ? castTo<ViewSizeHandle>(pad->getChild(1)) : nullptr;
	}
	// A free handle with its own hover value, not in any window.
	IPtr<ViewSizeHandle> freeHandle(const Rect& rect, int32 direction = ViewSizeHandle::kHorizontal)
	{
		// Each call replaces the member, so the tests steer the handle made last through hover.
		// That handle has no callback.
		hover = owned(new Binding::Value);
		return owned(new ViewSizeHandle(rect, direction, sizable.get(), hover, nullptr));
	}

	uint64 now = 1000;
	ViewFactoryPtr factory;
	IPtr<Binding::Value> hover;
	ItemPtr sizable = Testing::templateItem("a", kItemTemplate, kItemSizable);
};

TEST_F(ViewSizeHandleTest, ASizableItemViewSitsInAHoverPadBesideItsHandle)
{
	struct Case
	{
		int32 direction;
		// Expected grip inside a pad of 30 by 20: 4 wide over the full height 20 for the row
		// directions, 4 high over the full width 30 for the vertical one.
		Rect handle;
		bool vertical;
	};
	const Case cases[] = {{ViewSizeHandle::kHorizontal, Rect(0, 0, 4, 20), false},
	                      {ViewSizeHandle::kToolbar, Rect(0, 0, 4, 20), false},
	                      {ViewSizeHandle::kVertical, Rect(0, 0, 30, 4), true}};
	for(const Case& c : cases)
	{
		UView* made = new UView(Rect(0, 0, 30, 20), nullptr);
		// The wrap call takes the pointer by reference and puts the pad in its place, so the item
		// view is remembered here for the comparison with child 0.
		UView* item = made;
		ItemSizers::wrapSizableItemView(c.direction, sizable.get(), made, nullptr);
		IPtr<UView> pad = owned(made);
		ASSERT_TRUE(castTo<UHoverPad>(made)) << c.direction;
		EXPECT_EQ(made->getFrameRect(), Rect(0, 0, 30, 20));
		ASSERT_EQ(made->getChild(0), item);
		ViewSizeHandle* handle = handleOf(made);
		ASSERT_TRUE(handle);
		EXPECT_EQ(handle->getFrameRect(), c.handle) << c.direction;
		EXPECT_EQ(handle->getDY() != 0, c.vertical);
		const UI::SizeLimits limits = handle->getLayoutSpec();
		// Minimum and maximum are both 4 across the grip, so a layout can neither stretch nor
		// squeeze it.
		EXPECT_EQ(c.vertical ? limits.minSize.height : limits.minSize.width, 4);
		EXPECT_EQ(c.vertical ? limits.maxSize.height : limits.maxSize.width, 4);
		EXPECT_EQ(handle->getHoverValue(), castTo<UHoverPad>(made)->getValue()) << "pad and handle share the value";
		EXPECT_TRUE(handle->isTypeOf("USizeHandle"));
		// With false as second argument only the exact class name counts, so the base class no
		// longer matches.
		EXPECT_FALSE(handle->isTypeOf("USizeHandle", false));
	}
	// A null view stays null: no pad is made around nothing.
	UView* none = nullptr;
	ItemSizers::wrapSizableItemView(1, sizable.get(), none, nullptr);
	EXPECT_EQ(none, nullptr);
	IPtr<UView> plain = owned(new UView(Rect(0, 0, 30, 20), nullptr));
	UView* same = plain.get();
	ItemSizers::wrapSizableItemView(1, nullptr, same, nullptr);
	EXPECT_EQ(same, plain.get()) << "no item, no pad";

	buildRow({sizable, Testing::templateItem("b")});
	ASSERT_EQ(view->getChildCount(), 2);
	EXPECT_TRUE(handleOf(view->getChild(0))) << "the controller wraps the sizable item";
	EXPECT_FALSE(castTo<UHoverPad>(view->getChild(1)));
}

TEST_F(ViewSizeHandleTest, TheOpacityFollowsThePointersDistanceFromTheGripsEdge)
{
	// The opacity is 16 bit: 60 % of 65535 is 39321, and 30 % is 19660 after truncation. At
	// distance 0 the grip has the 60 %, at 60 pixels half of that, at 150 nothing.
	IPtr<UView> base = owned(new UView(Rect(10, 10, 210, 110), nullptr));
	window->addView(base.get());
	auto* tall = new ViewSizeHandle(Rect(20, 10, 24, 50), ViewSizeHandle::kHorizontal, sizable.get(), nullptr, nullptr);
	auto* wide = new ViewSizeHandle(Rect(20, 60, 120, 64), ViewSizeHandle::kVertical, sizable.get(), nullptr, nullptr);
	base->addView(tall);
	base->addView(wide);
	struct Case
	{
		int32 distance;
		uint16 opacity;
	};
	// The case of -60 shows that the distance counts the same on both sides of the edge.
	for(const Case& c : {Case{0, 39321}, Case{60, 19660}, Case{150, 0}, Case{-60, 19660}})
	{
		// Only the distance across the grip matters. The y of 100 lies below the 40 high grip, and
		// the x of 300 further down lies beyond the 100 wide one, yet neither lowers the opacity.
		pointAt(*tall, {c.distance, 100});
		// Called by hand in place of a running timer; the handler reads the pointer position set
		// just before.
		tall->onTimer(nullptr);
		EXPECT_EQ(tall->getOpacity(), c.opacity) << "tall, " << c.distance;
		pointAt(*wide, {300, c.distance});
		wide->onTimer(nullptr);
		EXPECT_EQ(wide->getOpacity(), c.opacity) << "wide, " << c.distance;
	}
	// Taken out of the window before the local pointer goes out of scope.
	window->removeView(base.get());
}

TEST_F(ViewSizeHandleTest, TheLineLiesInsetAlongTheGrip)
{
	IPtr<UView> back(owned(static_cast<UView*>(new ViewTesting::PaintView(Rect(0, 0, 200, 100), "back", kBlack))));
	window->addView(back.get());
	auto* wide = new ViewSizeHandle(Rect(10, 10, 110, 14), ViewSizeHandle::kVertical, sizable.get(), nullptr, nullptr);
	auto* tall = new ViewSizeHandle(Rect(150, 20, 154, 60), ViewSizeHandle::kHorizontal, sizable.get(), nullptr, nullptr);
	back->addView(wide);
	back->addView(tall);
	// Setting the fade value stands in for a hovering pointer; the opacity follows once the update
	// is delivered.
	wide->getFadeValue()->setValue(60);
	tall->getFadeValue()->setValue(60);
	deliver();
	EXPECT_EQ(wide->getOpacity(), 39321) << "fade value 60 gives 60 %";
	window->invalid();
	controller->flush();
	// Samples the centre of a pixel given in the view's own coordinates. It reads what was last
	// painted, so each change needs invalid and flush before it.
	auto pixel = [this](UView* in, int32 x, int32 y) {
		Point at(x, y);
		in->localToWindow(at);
		return platformOf(*window)->pixelAt(at.x + 0.5, at.y + 0.5);
	};
	EXPECT_NE(pixel(wide, 50, 1), kBlack) << "the grip shows";
	// The grip is 4 high, but the line covers only part of that: row 1 is painted, row 3 is not.
	EXPECT_EQ(pixel(wide, 50, 3), kBlack);
	EXPECT_EQ(pixel(wide, 2, 1), kBlack) << "before (4, 1)";
	EXPECT_EQ(pixel(wide, 98, 1), kBlack) << "after (96, 1)";
	EXPECT_NE(pixel(tall, 1, 20), kBlack);
	EXPECT_EQ(pixel(tall, 1, 5), kBlack) << "above (1, 8)";
	EXPECT_EQ(pixel(tall, 1, 35), kBlack) << "below (1, 31)";

	// The same spot that showed the line above has to be plain backdrop again after the repaint.
	wide->getFadeValue()->setValue(0);
	deliver();
	window->invalid();
	controller->flush();
	EXPECT_EQ(pixel(wide, 50, 1), kBlack) << "opacity 0 draws nothing";
	window->removeView(back.get());
}

TEST_F(ViewSizeHandleTest, HoveringTicksAndLeavingFadesOutIn400Milliseconds)
{
	IPtr<ViewSizeHandle> handle = freeHandle(Rect(0, 0, 4, 40));
	hover->setValue(1);
	deliver();
	EXPECT_TRUE(handle->hasTimer()) << "a 50 ms tick while hovering";
	// The handle is in no window, so the test sets the starting opacity itself.
	handle->getFadeValue()->setValue(60);
	deliver();
	ASSERT_EQ(handle->getOpacity(), 39321);

	// The end of hovering does two things once delivered: it stops the timer and starts the
	// animation towards 0.
	hover->setValue(0);
	deliver();
	EXPECT_FALSE(handle->hasTimer());
	EXPECT_TRUE(UAnimator::isAnimating(handle.get()));
	// A linear fade from 60 over 400 ms stands at 60 * (1 - 192 / 400) = 31.2 here, inside the
	// tolerance of 30 plus or minus 2.
	runAnimations(192);
	EXPECT_NEAR(handle->getFadeValue()->getValue(), 30, 2) << "half way";
	EXPECT_GT(handle->getOpacity(), 0);
	// 192 + 224 = 416 ms, past the end of the fade, so the value is exactly 0 and the animation is
	// gone.
	runAnimations(224);
	EXPECT_EQ(handle->getFadeValue()->getValue(), 0);
	EXPECT_EQ(handle->getOpacity(), 0);
	EXPECT_FALSE(UAnimator::isAnimating(handle.get()));
}

// The copy's fade belongs to the copy, and it hears the hover value as the original does.
TEST_F(ViewSizeHandleTest, ACopyHasItsOwnFadeAndNoTimer)
{
	IPtr<ViewSizeHandle> handle = freeHandle(Rect(0, 0, 4, 40));
	hover->setValue(1);
	// Delivered before the copy is made, so the original has been told of the hovering and the
	// copy's missing timer is its own state.
	deliver();
	IPtr<ViewSizeHandle> copy = owned(static_cast<ViewSizeHandle*>(handle->clone()));
	EXPECT_FALSE(copy->hasTimer());
	EXPECT_NE(copy->getFadeValue(), handle->getFadeValue());
	EXPECT_EQ(copy->getHoverValue(), hover.get());
	EXPECT_EQ(copy->getItem(), sizable.get());
	EXPECT_STREQ(copy->isA(), "ViewSizeHandle");
	// With the original gone, whatever the copy does next cannot come through it.
	handle.reset();
	// A value above 0 gives the copy something to fade from.
	copy->getFadeValue()->setValue(30);
	hover->setValue(0);
	deliver();
	EXPECT_TRUE(UAnimator::isAnimating(copy.get())) << "the copy fades on its own";
	hover->setValue(1);
	deliver();
	EXPECT_TRUE(copy->hasTimer());
}

// Destroyed while fading and without ever being removed from a parent: the fade and the values
// call back nothing (ASan).
TEST_F(ViewSizeHandleTest, AHandleDestroyedDuringItsFadeIsNotCalledAgain)
{
	IPtr<ViewSizeHandle> handle = freeHandle(Rect(0, 0, 4, 40));
	// A reference of the test's own keeps the fade value alive after the handle, so its listener
	// can be inspected and it can be changed later.
	IPtr<Binding::IntValue> fade(handle->getFadeValue());
	hover->setValue(1);
	deliver();
	fade->setValue(60);
	deliver();
	hover->setValue(0);
	deliver();
	ASSERT_TRUE(UAnimator::isAnimating(handle.get()));
	handle.reset();
	EXPECT_EQ(fade->getListener(), nullptr) << "the handle left the fade value";
	// From here each route back to the dead handle is tried: the animation clock, the hover value,
	// and the fade value through both a change and a commit.
	runAnimations(400);
	hover->setValue(1);
	fade->setValue(10);
	fade->commit();
	deliver();
	EXPECT_EQ(UAnimator::instance()->countRunning(), 0);
}

TEST_F(ViewSizeHandleTest, ADragStoresTheSizeWithinTheItemsLimits)
{
	buildRow({sizable, Testing::templateItem("b")});
	ViewSizeHandle* handle = handleOf(view->getChild(0));
	ASSERT_TRUE(handle);
	// The limits are set after the views were built, so the drag has to read them from the item
	// and not from a copy taken at build time.
	sizable->setMinSize(50);
	sizable->setMaxSize(200);
	// The middle of the grip, which is 4 wide and 20 high.
	Point grip(2, 10);
	handle->localToWindow(grip);
	drag(grip, {300, 0});
	drain();
	view->layoutNow();
	EXPECT_EQ(sizable->getUserSize(), 200) << "300 is clamped to the maximum";
	// The row is rebuilt after the drag, so the handle is looked up again instead of using the
	// earlier pointer.
	ASSERT_TRUE(handleOf(view->getChild(0)));
	EXPECT_EQ(view->getChild(0)->getWidth(), 200) << "the rebuilt pad has the stored size";
	EXPECT_EQ(view->getChild(0)->getAttachFlags(), 0u);
}

TEST_F(ViewSizeHandleTest, OnlyTheRightGroupOfAToolbarHasClosedHandles)
{
	const int32 spacing[4] = {0, 0, 0, 0};
	factory = createViewFactory(3, spacing);
	ItemPtr right = Testing::templateItem("b", kItemTemplate, kItemSizable);
	// The divider flagged as right splits the row: "a" stays on the left, and the item after the
	// divider belongs to the right group.
	bind(makeModel({sizable, Testing::templateItem("x", kItemDivider | kItemRight), right}, kModelSizeWindow),
	     factory.get());
	std::vector<ViewSizeHandle*> handles;
	for(int32 index = 0; index < view->getChildCount(); index++)
	{
		UView* found = nullptr;
		// A result of 0 means found. The filter by class name is what makes the static cast valid,
		// and children without a handle, such as the divider, are passed over.
		if(!findChildViewOfClass(view->getChild(index), ViewClassFilter{ViewSizeHandle::kClassName}, found))
			handles.push_back(static_cast<ViewSizeHandle*>(found));
	}
	ASSERT_EQ(handles.size(), 2u);
	// The handles were gathered in child order, so index 0 is the left item and index 1 the right
	// one.
	EXPECT_EQ(handles[0]->getDirection(), ViewSizeHandle::kToolbar);
	EXPECT_TRUE(handles[0]->isOpen());
	EXPECT_EQ(handles[1]->getItem(), right.get());
	EXPECT_FALSE(handles[1]->isOpen()) << "right-hand items cannot be resized";
}

TEST_F(ViewSizeHandleTest, AClosedHandleReportsTheOldSizeAndWithoutACallbackNothingIsStored)
{
	// The callback holds a reference to this vector, which is therefore declared before the views
	// and outlives them.
	std::vector<int32> told;
	UView* made = new UView(Rect(0, 0, 30, 20), nullptr);
	ItemSizers::wrapSizableItemView(1, sizable.get(), made, [&told](Item*, int32 size) { told.push_back(size); });
	UView* second = new UView(Rect(0, 0, 30, 20), nullptr);
	ItemSizers::wrapSizableItemView(1, sizable.get(), second, nullptr);
	IPtr<UView> row = owned(new UView(Rect(0, 0, 300, 20), nullptr));
	row->addView(made);
	// Moved to x = 100 so that the pads do not overlap and the drag below hits only the second
	// handle.
	second->setRect(Rect(100, 0, 130, 20), false);
	row->addView(second);
	window->addView(row.get());
	sizable->setUserSize(70);
	sizable->setMaxSize(200);
	handleOf(made)->setOpen(false);
	// A closed handle takes the press and reports at once, without any move: the callback gets the
	// user size of 70 that the item already had.
	EXPECT_TRUE(handleOf(made)->onMouseDown({2, 10}));
	EXPECT_EQ(told, std::vector<int32>{70});

	Point other(2, 10);
	handleOf(second)->localToWindow(other);
	drag(other, {40, 0});
	EXPECT_EQ(sizable->getUserSize(), 70) << "no callback: nothing stored";
	window->removeView(row.get());
}

// A reset replaces the model's tree while the views still show the old items; the handle keeps
// its item, so the drag that follows reads a live item (ASan).
TEST_F(ViewSizeHandleTest, AResetWhileAHandleLivesThenItsDrag)
{
	buildRow({sizable, Testing::templateItem("b")});
	// The extra reference keeps the handle alive even if the row drops its views.
	IPtr<ViewSizeHandle> handle(handleOf(view->getChild(0)));
	ASSERT_TRUE(handle);
	Item* shown = handle->getItem();
	settings->getModelImpl()->getRootItem()->getChild(1)->setHidden(true);
	settings->getModelImpl()->reset();
	// The old item is still alive at this point, so a new one cannot have been given its address
	// and the comparison is meaningful.
	ASSERT_NE(settings->getModelImpl()->getRootItem()->getChild(0), shown) << "the tree was replaced";
	// Drops the fixture's own reference, so that it is not the test that keeps the item alive
	// during the drag.
	sizable.reset();
	Point grip(2, 10);
	handle->localToWindow(grip);
	drag(grip, {20, 0});
	drain();
	EXPECT_EQ(handle->getItem(), shown);
	EXPECT_EQ(handle->getItem()->getName(), "a");
}

} // namespace
} // namespace Quillmark::CustomSettings
