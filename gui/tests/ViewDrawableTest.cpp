#include "gui/controls/UControl.h"
#include "gui/tests/ViewTestSupport.h"
#include "gui/views/UViewDrawable.h"

#include <memory>

namespace Quillmark::ViewTesting {

namespace ViewDrawableTesting {

constexpr uint32 kFill = 0xFF2040C0u;

// Records each pass it receives, with the update rectangle and offset of its draw data.
class PassLogView : public UViewDrawable<UView>
{
public:
	PassLogView(const Rect& frame, std::vector<std::string>& log) : UViewDrawable<UView>(frame, nullptr), log(log) {}

	using UViewDrawable<UView>::draw;
	using UViewDrawable<UView>::drawBackground;
	void draw(const UI::ViewDrawData& data) override { record("draw", data); }
	void drawBackground(const UI::ViewDrawData& data) override { record("background", data); }
	bool afterChildren(const UI::ViewDrawData& data) override
	{
		record("overlay", data);
		return true;
	}
	bool wantsChildrenDrawnAfter(const UI::ViewDrawData& data, UI::ViewDrawData&) override
	{
		record("children?", data);
		return drawChildren;
	}

	bool drawChildren = true;

private:
	void record(const char* pass, const UI::ViewDrawData& data)
	{
		const Geometry::Rect& r = data.updateRect;
		char text[128];
		std::snprintf(text, sizeof text, "%s %g,%g %gx%g at %g,%g", pass, r.origin.x, r.origin.y, r.size.width,
		              r.size.height, data.offset.x, data.offset.y);
		log.push_back(text);
	}
	std::vector<std::string>& log;
};

// Draws nothing of its own: only the adapter's defaults.
class SilentControl : public UViewDrawable<UControl>
{
public:
	explicit SilentControl(const Rect& frame) : UViewDrawable<UControl>(frame, nullptr, nullptr, 0) {}
};

} // namespace ViewDrawableTesting

class ViewDrawableTest : public ViewTest
{
};

TEST_F(ViewDrawableTest, PassesRunInOrderWithTheViewsOwnDrawData)
{
	std::vector<std::string> log;
	auto* view = new ViewDrawableTesting::PassLogView(Rect(10, 20, 110, 70), log);
	window->addView(view);
	view->setInsets(5, 5, 5, 5);
	PaintView* child = add(view, Rect(0, 0, 20, 20), "child");

	UI::ViewDrawData parentData;
	parentData.updateRect = {{0.5, 0}, {50, 30}};
	parentData.offset = {3, 4};
	view->drawIntoParent(parentData);
	// The data arrives in the view's frame coordinates; its own passes get the client part.
	const std::vector<std::string> expected = {"background 0.5,0 50x30 at 3,4", "draw 0,0 45.5x25 at 8,9",
	                                           "children? 0,0 45.5x25 at 8,9", "overlay 0,0 45.5x25 at 8,9"};
	EXPECT_EQ(log, expected);
	EXPECT_EQ(child->log, std::vector<std::string>{"draw 0,0,20,20"});

	// A drawable that keeps its children to itself gets them left out of the pass.
	log.clear();
	child->log.clear();
	view->drawChildren = false;
	view->drawIntoParent(parentData);
	EXPECT_EQ(log.size(), 4u);
	EXPECT_TRUE(child->log.empty());

	// An update area beside the view gives the background pass only.
	log.clear();
	parentData.updateRect = {{200, 0}, {50, 30}};
	view->drawIntoParent(parentData);
	EXPECT_EQ(log, std::vector<std::string>{"background 200,0 50x30 at 3,4"});
}

TEST_F(ViewDrawableTest, TheViewIsItsOwnDrawableAndItsChildrenStillDraw)
{
	auto* control = new ViewDrawableTesting::SilentControl(Rect(10, 10, 110, 60));
	window->addView(control);
	UI::IDrawable* face = control->getDrawable();
	EXPECT_EQ(face, control->getDrawable());
	EXPECT_EQ(face, static_cast<UI::IDrawable*>(static_cast<UI::DrawableAdapter*>(control)));
	add(control, Rect(5, 5, 25, 25), "inner", ViewDrawableTesting::kFill);

	GTK::Bitmap painted(300, 200, 0, 1.0);
	renderWindow(*window, painted);
	EXPECT_EQ(pixelOf(painted, 20, 20), ViewDrawableTesting::kFill);
	EXPECT_NE(pixelOf(painted, 40, 40), ViewDrawableTesting::kFill);
}

} // namespace Quillmark::ViewTesting
