// Docking a child into a container along one axis: the children beyond it move, those attached
// to both edges of the axis change their size, and taking the child out again restores them.

#include "gui/view/UView.h"

#include <gtest/gtest.h>

#include <string>

namespace Quillmark {
namespace {

std::string text(const Rect& rect)
{
	return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
	       std::to_string(rect.bottom);
}

class ViewDockingTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		container = owned(new UView(Rect(0, 0, 300, 200), nullptr));
		content = add(Rect(0, 0, 300, 170), UView::kAttachMask);
		status = add(Rect(0, 170, 300, 200), UView::kAttachLeft | UView::kAttachRight | UView::kAttachBottom);
	}
	UView* add(const Rect& rect, uint32 attach)
	{
		auto* view = new UView(rect, nullptr);
		view->setAttachFlags(attach);
		container->addView(view);
		return view;
	}

	IPtr<UView> container;
	UView* content = nullptr;
	UView* status = nullptr;
};

TEST_F(ViewDockingTest, InsertingPushesOrShrinksAndRemovingRestores)
{
	struct Case
	{
		Rect docked;
		int32 margin;
		int32 side;
		const char* content;
		const char* status;
	};
	const Case cases[] = {
	    // A toolbar at the top pushes down: the content shrinks, the status bar moves.
	    {Rect(0, 0, 300, 30), 0, 3, "0,30,300,170", "0,200,300,230"},
	    {Rect(0, 0, 300, 30), 4, 3, "0,34,300,170", "0,204,300,234"},
	    // Below the content only the status bar is beyond.
	    {Rect(0, 170, 300, 190), 0, 3, "0,0,300,170", "0,190,300,220"},
	    // A side bar at the left pushes right; both are held at left and right and shrink.
	    {Rect(0, 0, 40, 200), 0, 2, "40,0,300,170", "40,170,300,200"},
	    // Docked at the bottom towards smaller coordinates: what ends at or above it moves up.
	    {Rect(0, 180, 300, 200), 0, 1, "0,0,300,150", "0,150,300,180"},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(text(test.docked) + " side " + std::to_string(test.side));
		const Rect contentBefore = content->getFrameRect(), statusBefore = status->getFrameRect();
		auto* docked = new UView(test.docked, nullptr);
		ASSERT_TRUE(UView::insertDocked(container, docked, test.margin, test.side));
		EXPECT_EQ(docked->getParent(), container.get());
		EXPECT_EQ(text(content->getFrameRect()), test.content);
		EXPECT_EQ(text(status->getFrameRect()), test.status);

		IPtr<UView> keep(docked);
		ASSERT_TRUE(UView::removeDocked(container, docked, test.margin, test.side));
		docked->release();
		EXPECT_EQ(docked->getParent(), nullptr);
		EXPECT_EQ(text(content->getFrameRect()), text(contentBefore));
		EXPECT_EQ(text(status->getFrameRect()), text(statusBefore));
	}
	EXPECT_FALSE(UView::removeDocked(container, content->getChild(0), 0, 3)) << "no such child";
	EXPECT_FALSE(UView::insertDocked(nullptr, content, 0, 3));
}

} // namespace
} // namespace Quillmark
