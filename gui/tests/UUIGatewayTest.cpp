/*
 * Exercises the gateway through which core views are created, nested, shown, inset, invalidated
 * and destroyed. The calls take core views, and UView::ofCore leads from those to the GUI views
 * whose state the tests then check. A view is created first, added to a parent second, and removed
 * from that parent before it is destroyed.
 */
#include "gui/tests/ViewTestSupport.h"

#include "gui/view/UUIGateway.h"

using namespace Quillmark;
using namespace Quillmark::ViewTesting;

namespace {

class UUIGatewayTest : public ViewTest
{
protected:
	UUIGateway gateway;
};

TEST_F(UUIGatewayTest, InstallsOnceUnderItsName)
{
	Core::IComponentRegistry& registry = application->registry();
	UUIGateway::install(registry);
	UI::IFrontendGateway* installed = UUIGateway::find(registry);
	ASSERT_NE(installed, nullptr);
	EXPECT_EQ(UI::getFrontendGateway(), installed);
	// A second install must leave the first gateway in place, because the pointer found before it
	// is still compared afterwards.
	UUIGateway::install(registry);
	EXPECT_EQ(UUIGateway::find(registry), installed);
}

TEST_F(UUIGatewayTest, CreatesViewsAndTakesThemBack)
{
	UI::View* core = gateway.createView();
	ASSERT_NE(core, nullptr);
	EXPECT_STREQ(UView::ofCore(core)->isA(), "UView");
	EXPECT_TRUE(gateway.destroyView(*core));

	UI::View* container = gateway.createContainer();
	UView* containerView = UView::ofCore(container);
	EXPECT_STREQ(containerView->isA(), "UContainer");
	// The extra reference makes destroyView answer false; the earlier view, with no other holder,
	// gave true.
	containerView->addRef();
	EXPECT_FALSE(gateway.destroyView(*container)) << "another reference is held";
	containerView->release();

	UI::WindowDescription description;
	description.kind = UI::WindowDescription::kDocumentWindow;
	EXPECT_EQ(gateway.createWindow(description), nullptr);
}

TEST_F(UUIGatewayTest, ChildrenOpenStateAndInsetsGoThroughTheViews)
{
	UI::View* parentCore = gateway.createView();
	UView* parent = UView::ofCore(parentCore);
	window->addView(parent);
	parent->setRect(Rect(0, 0, 100, 100), false);
	UI::View* childCore = gateway.createView();
	UView* child = UView::ofCore(childCore);
	EXPECT_TRUE(gateway.addChild(*parentCore, *childCore));
	EXPECT_EQ(child->getParent(), parent);
	EXPECT_TRUE(child->isAttached());

	gateway.setShown(*childCore, false);
	EXPECT_FALSE(child->hasFlag(UView::kOpen));
	gateway.setShown(*childCore, true);
	EXPECT_TRUE(child->isOpen());

	child->setRect(Rect(0, 0, 40, 30), false);
	// The pairs are left and top, then right and bottom: in a 40 by 30 view the client ends at 40
	// - 4 = 36 and 30 - 5 = 25.
	EXPECT_TRUE(gateway.setSpacings(*childCore, {{2, 3}, {4, 5}}));
	EXPECT_EQ(child->getClientRect(), Rect(2, 3, 36, 25));

	EXPECT_TRUE(gateway.removeChild(*parentCore, *childCore));
	EXPECT_EQ(child->getParent(), nullptr);
	EXPECT_TRUE(gateway.destroyView(*childCore));
}

TEST_F(UUIGatewayTest, InvalidationMovesIntoTheParentAndClips)
{
	PaintView* parent = add(window, Rect(20, 20, 60, 60));
	PaintView* child = add(parent, Rect(10, 10, 100, 100));
	window->clearDirtyRects();
	EXPECT_TRUE(gateway.invalidate(*child->getUIView(), {{0, 0}, {5, 5}}));
	ASSERT_EQ(window->getDirtyRects().count(), 1u);
	EXPECT_EQ(window->getDirtyRects().at(0), (Geometry::Rect{{30, 30}, {5, 5}}));
	window->clearDirtyRects();
	// The child's origin is 20 + 10 = 30 in the window, so the area starts at 55; the parent ends
	// at 60, which leaves 5 of the 50 units.
	gateway.invalidate(*child->getUIView(), {{25, 25}, {50, 50}});
	ASSERT_EQ(window->getDirtyRects().count(), 1u);
	EXPECT_EQ(window->getDirtyRects().at(0), (Geometry::Rect{{55, 55}, {5, 5}}));
}

} // namespace
