// Drawing a view through a bitmap: the view and its parent-drawn children land in an offscreen
// first, pre-bitmap functions see and replace it in order, and the result is drawn in one piece.

#include "ViewTestSupport.h"

#include "gui/view/UViewRenderIntoBitmapDrawable.h"
#include "gui/view/ViewDrawPortFactory.h"

namespace Quillmark {

namespace {

constexpr uint32 kThroughRed = 0xFFFF0000u, kThroughGreen = 0xFF00FF00u, kThroughBlue = 0xFF0000FFu;

// A red view that draws through a bitmap.
class ThroughBitmapView : public ViewTesting::PaintView
{
public:
	ThroughBitmapView(const Rect& frame, UViewRenderIntoBitmapDrawable::PreBitmapRenderFunc function)
	: PaintView(frame, "through", kThroughRed), drawable(this, std::move(function))
	{
		setParentDrawn(true);
	}
	UI::IDrawable* getDrawable() override { return drawable.isRendering() ? UView::getDrawable() : &drawable; }

	UViewRenderIntoBitmapDrawable drawable;
};

struct SeenBitmap
{
	int32 calls = 0;
	int32 width = -1;
	double scale = 0;
};

UViewRenderIntoBitmapDrawable::PreBitmapRenderFunc recordAndPass(SeenBitmap& seen)
{
	return [&seen](UView*, UBitmap* bitmap, const UI::ViewDrawData&) -> UBitmap* {
		++seen.calls;
		seen.width = bitmap ? bitmap->getWidth() : -1;
		seen.scale = bitmap ? bitmap->getScaleFactor() : 0;
		if(bitmap)
			bitmap->addRef();
		return bitmap;
	};
}

class RenderIntoBitmapTest : public ViewTesting::ViewTest
{
protected:
	void SetUp() override
	{
		ViewTest::SetUp();
		window->setBackgroundBrush(GTK::Brush(GTK::Color(kThroughBlue)));
	}
	uint32 render(int32 x, int32 y, double scale = 1.0)
	{
		GTK::Bitmap rendered(300, 200, 0, scale);
		ViewTesting::renderWindow(*window, rendered);
		return ViewTesting::pixelOf(rendered, int32(x * scale), int32(y * scale));
	}
};

} // namespace

TEST_F(RenderIntoBitmapTest, TheViewAndItsChildrenArriveThroughTheBitmap)
{
	SeenBitmap seen;
	auto* view = new ThroughBitmapView(Rect(10, 10, 50, 40), recordAndPass(seen));
	window->addView(view);
	auto* child = add(view, Rect(5, 5, 15, 15), "child", kThroughGreen);
	child->setParentDrawn(true);
	EXPECT_EQ(render(12, 12), kThroughRed);
	EXPECT_EQ(render(20, 20), kThroughGreen);
	EXPECT_EQ(render(60, 20), kThroughBlue);
	EXPECT_GE(seen.calls, 1);
	EXPECT_EQ(seen.width, 40);
	// The child is drawn once, into the bitmap: not again over it.
	EXPECT_FALSE(view->drawable.isRendering());

	// On a device of scale 2 the bitmap has twice the pixels and is drawn back at the view's size.
	EXPECT_EQ(render(20, 20, 2.0), kThroughGreen);
	EXPECT_DOUBLE_EQ(seen.scale, 2.0);
	EXPECT_EQ(render(49, 39, 2.0), kThroughRed);
}

TEST_F(RenderIntoBitmapTest, FunctionsChainAndMayStopTheDrawing)
{
	SeenBitmap first, second;
	auto* view = new ThroughBitmapView(Rect(10, 10, 50, 40), recordAndPass(first));
	window->addView(view);
	view->drawable.addPreBitmapRenderFunc(recordAndPass(second));
	EXPECT_EQ(render(12, 12), kThroughRed);
	EXPECT_EQ(first.calls, second.calls);
	EXPECT_GE(second.calls, 1);

	// The first answers null: the second is not called and nothing is drawn.
	auto* stopped = new ThroughBitmapView(Rect(100, 10, 140, 40), [](UView*, UBitmap*, const UI::ViewDrawData&) {
		return static_cast<UBitmap*>(nullptr);
	});
	window->addView(stopped);
	SeenBitmap after;
	stopped->drawable.addPreBitmapRenderFunc(recordAndPass(after));
	EXPECT_EQ(render(112, 12), kThroughBlue);
	EXPECT_EQ(after.calls, 0);

	// A custom draw function replaces the view's drawing; an empty one restores it.
	int32 custom = 0;
	view->drawable.setCustomDrawViewFunc([&custom](const UI::ViewDrawData&) { ++custom; });
	EXPECT_EQ(render(12, 12), kThroughBlue);
	EXPECT_GE(custom, 1);
	view->drawable.setCustomDrawViewFunc(nullptr);
	EXPECT_EQ(render(12, 12), kThroughRed);

	// An empty pre-bitmap function passes the bitmap on.
	auto* plain = new ThroughBitmapView(Rect(200, 10, 240, 40), nullptr);
	window->addView(plain);
	EXPECT_EQ(render(212, 12), kThroughRed);
}

TEST_F(RenderIntoBitmapTest, AnEmptyViewStillRunsTheDrawFunction)
{
	SeenBitmap seen;
	auto* view = new ThroughBitmapView(Rect(10, 10, 10, 10), recordAndPass(seen));
	window->addView(view);
	int32 custom = 0;
	view->drawable.setCustomDrawViewFunc([&custom](const UI::ViewDrawData&) { ++custom; });
	UI::ViewDrawData data;
	GTK::Bitmap target(10, 10, 0, 1.0);
	auto offscreen = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&target));
	UI::ViewDrawPortFactory factory(offscreen.get());
	data.portFactory = &factory;
	view->drawable.draw(data);
	EXPECT_EQ(custom, 1);
	EXPECT_TRUE(view->drawable.afterChildren(data));
	EXPECT_EQ(render(10, 10), kThroughBlue);
}

} // namespace Quillmark
