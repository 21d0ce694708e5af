// Dividers on a headless window: where the bar lies for thin views, the colours it takes from
// the scene around it or the application scene, and scene changes.

#include "ViewTestSupport.h"

#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/AppScene.h"
#include "gui/appui/views/Dividers.h"
#include "gui/appui/views/FrameViews.h"

#include <functional>

namespace Quillmark::AppUI {

// Checks divider geometry and colour against what a window really renders. The first test puts all
// the dividers in one window, renders once and compares each pixel of their frames with the bar
// rectangle the divider reports. The second follows one divider through a group frame: it takes a
// colour on being added, a new one when the group's actors are updated, and is no longer
// registered once removed.
class AppUIDividersTest : public ViewTesting::ViewTest
{
protected:
	IPtr<UBitmap> render() { return owned(window->renderToBitmap(false)); }
};

TEST_F(AppUIDividersTest, TheBarLiesBelowOrRightOfTheMiddle)
{
	using Make = std::function<DividerBase*(const Rect&)>;
	const Make horizontal = [](const Rect& r) { return new HorizontalDivider(r); };
	const Make vertical = [](const Rect& r) { return new VerticalDivider(r); };
	const Make background = [](const Rect& r) { return new HorizontalBackgroundDivider(r); };
	struct Case
	{
		const char* label;
		Make make;
		Rect frame;
		Rect line;
		Point drawn; // -1: nothing visible
	};
	// A horizontal bar starts at half the height, rounded down, plus 1: 3 high gives 1 + 1 = 2,
	// while 2 high gives 2, just past the last row. A vertical bar starts at half the width
	// without the extra 1, so 3 wide gives 1.
	const Case cases[] = {
	    {"1 pixel high: below the view", horizontal, Rect(0, 0, 40, 1), Rect(0, 1, 40, 2), Point(-1, -1)},
	    {"2 pixels high: below the view", horizontal, Rect(0, 10, 40, 12), Rect(0, 2, 40, 3), Point(-1, -1)},
	    {"3 pixels high: the last row", horizontal, Rect(0, 20, 40, 23), Rect(0, 2, 40, 3), Point(0, 2)},
	    {"vertical: 3 below the top", vertical, Rect(50, 0, 53, 20), Rect(1, 3, 2, 20), Point(1, 3)},
	    {"vertical, too short: empty", vertical, Rect(60, 0, 63, 2), Rect(1, 3, 2, 2), Point(-1, -1)},
	    {"background: 2 thick", background, Rect(0, 30, 40, 34), Rect(0, 3, 40, 5), Point(0, 3)},
	};
	// Sampled before any divider is added, so it holds the bare window's pixel.
	const uint32 clear = ViewTesting::pixelOf(*render(), 0, 0);
	std::vector<DividerBase*> dividers;
	for(const Case& c : cases)
	{
		dividers.push_back(c.make(c.frame));
		window->addView(dividers.back());
	}
	IPtr<UBitmap> bitmap = render();
	for(size_t i = 0; i < std::size(cases); i++)
	{
		const Case& c = cases[i];
		DividerBase* divider = dividers[i];
		EXPECT_EQ(divider->getLineRect(), c.line) << c.label;
		for(int32 y = 0; y < c.frame.getHeight(); y++)
			for(int32 x = 0; x < c.frame.getWidth(); x++)
			{
				// Only the sign of drawn.x counts here; the expected pixels come from the line
				// rectangle.
				const bool inBar = c.drawn.x >= 0 && c.line.pointInside(Point(x, y));
				const uint32 pixel = ViewTesting::pixelOf(*bitmap, c.frame.left + x, c.frame.top + y);
				if(inBar)
					EXPECT_EQ(pixel, divider->getColor().toARGB() | 0xFF000000u) << c.label << " at " << x << "," << y;
				else
					EXPECT_EQ(pixel, clear) << c.label << " at " << x << "," << y;
			}
		EXPECT_EQ(divider->clone(), nullptr);
	}
	EXPECT_EQ(dividers[5]->getColor().toARGB(), Colors::AppScene::instance()->getSceneColor());

	// Now 10 high: 10 / 2 + 1 = 6.
	dividers[2]->setRect(Rect(0, 20, 40, 30), false);
	EXPECT_EQ(dividers[2]->getLineRect(), Rect(0, 6, 40, 7)) << "follows the size";
}

TEST_F(AppUIDividersTest, TheColourComesFromTheSceneAroundAtAttachAndOnSceneChanges)
{
	IPtr<HorizontalDivider> loose = owned(new HorizontalDivider(Rect(0, 0, 40, 5)));
	EXPECT_EQ(loose->getColor().toARGB(), 0u) << "transparent until the first colour";

	auto* group = new GroupFrame(Rect(0, 0, 200, 100), 0);
	window->addView(group);
	auto* divider = new VerticalDivider(Rect(0, 0, 3, 50));
	group->addView(divider);
	EXPECT_EQ(divider->getColor().toARGB(), group->getAlgorithm()->getColor(182));
	void* actor = nullptr;
	ASSERT_EQ(divider->queryInterface(Colors::IActor::iid, &actor), ResultOk);
	EXPECT_EQ(static_cast<Colors::IActor*>(actor)->getActorView(), divider);
	// Gives back the reference that queryInterface added.
	divider->release();

	group->setFillColor(0xFF2050A0u);
	group->updateActors();
	EXPECT_EQ(divider->getColor().toARGB(), group->getAlgorithm()->getColor(182));

	// The direct parent does the removing, as it need not be the group itself.
	UView* content = divider->getParent();
	content->removeView(divider);
	// Takes over the reference the parent held, so the divider stays alive for the check below.
	IPtr<UView> removed = owned(static_cast<UView*>(divider));
	EXPECT_FALSE(group->hasActor(divider));
}

} // namespace Quillmark::AppUI
