// The cursor a view shows through the desktop, and the cursor view that shows one while the
// mouse is over it.

#include "ViewTestSupport.h"

#include "gui/views/UCursorView.h"

namespace Quillmark {

namespace {

class CursorViewTest : public ViewTesting::ViewTest
{
protected:
	static UI::MouseEvent mouseAt(double x, double y)
	{
		UI::MouseEvent event;
		event.position.x = x;
		event.position.y = y;
		return event;
	}
};

} // namespace

TEST_F(CursorViewTest, ViewsShowCursorsThroughTheDesktopAndResetOnlyTheirOwn)
{
	ViewTesting::PaintView* first = add(window, Rect(0, 0, 10, 10), "first");
	ViewTesting::PaintView* second = add(window, Rect(20, 0, 30, 10), "second");
	UCursor* hand = UCursor::getNamedCursor("movehand");
	ASSERT_NE(hand, nullptr);

	first->setCursor("movehand");
	EXPECT_EQ(desktop->getCursor(), hand);
	EXPECT_EQ(desktop->getCursorView(), first);
	// The same cursor already shows: the owner stays.
	second->setCursor(hand);
	EXPECT_EQ(desktop->getCursorView(), first);
	second->resetCursor();
	EXPECT_EQ(desktop->getCursor(), hand) << "only the owner resets";

	second->setCursor("split-vertical");
	EXPECT_EQ(desktop->getCursor(), UCursor::getNamedCursor("split-vertical"));
	EXPECT_EQ(desktop->getCursorView(), second);
	second->resetCursor();
	EXPECT_EQ(desktop->getCursor(), nullptr);
	EXPECT_EQ(desktop->getCursorView(), nullptr);

	first->setCursor("beam");
	window->removeView(first);
	first->release();
	EXPECT_EQ(desktop->getCursorView(), nullptr) << "a view that ends is forgotten";
}

TEST_F(CursorViewTest, CursorViewsShowTheirCursorWhileTheMouseIsOverThem)
{
	IPtr<UBitmap> arrowBitmap = owned(UBitmap::create(8, 8, 1.0));
	IPtr<UCursor> custom = owned(UCursor::createCustom(arrowBitmap, Point(2, 3)));
	ASSERT_TRUE(custom);
	auto* view = new UCursorView(Rect(10, 10, 50, 40), custom, UView::kAttachRight | UView::kAttachBottom);
	window->addView(view);
	EXPECT_EQ(view->getFrameRect(), Rect(10, 10, 50, 40));
	EXPECT_EQ(view->getAttachFlags(), uint32(UView::kAttachRight | UView::kAttachBottom));
	EXPECT_EQ(view->getCursor(), custom.get());

	UI::MouseEvent event = mouseAt(5, 5);
	view->dispatchMouseEntered(event);
	EXPECT_EQ(desktop->getCursor(), custom.get());
	EXPECT_EQ(desktop->getCursorView(), view);

	// Another view takes the cursor while the mouse stays; the next move takes it back.
	ViewTesting::PaintView* other = add(window, Rect(100, 100, 110, 110));
	other->setCursor("beam");
	event = mouseAt(6, 6);
	view->dispatchMouseMoved(event);
	EXPECT_EQ(desktop->getCursor(), custom.get());
	EXPECT_FALSE(event.consumed) << "the view under it still hears the mouse";

	event = mouseAt(60, 60);
	view->dispatchMouseExited(event);
	EXPECT_EQ(desktop->getCursor(), nullptr);

	// Leaving after another view took the cursor leaves that view's cursor.
	event = mouseAt(5, 5);
	view->dispatchMouseEntered(event);
	other->setCursor("beam");
	event = mouseAt(60, 60);
	view->dispatchMouseExited(event);
	EXPECT_EQ(desktop->getCursorView(), other);

	// Removed while its cursor shows: the cursor goes with it.
	event = mouseAt(5, 5);
	view->dispatchMouseEntered(event);
	ASSERT_TRUE(window->removeView(view));
	EXPECT_EQ(desktop->getCursor(), nullptr);
	view->release();

	// Without a cursor nothing changes.
	other->setCursor("beam");
	IPtr<UCursorView> empty = owned(new UCursorView(Rect(0, 0, 5, 5), nullptr, 0));
	event = mouseAt(1, 1);
	empty->dispatchMouseEntered(event);
	EXPECT_EQ(desktop->getCursorView(), other);
}

} // namespace Quillmark
