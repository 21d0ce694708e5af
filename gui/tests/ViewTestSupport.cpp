/*
 * Sets up the window that view tests run in and makes its drawing readable. SetUp builds the
 * context, desktop and open window in that order, and add hangs logging views into it.
 * renderWindow then paints the window into a bitmap, which pixelOf samples.
 */
#include "gui/tests/ViewTestSupport.h"

#include "base/FMessage.h"
#include "graphics/tests/GraphicsTestSupport.h"

namespace Quillmark::ViewTesting {

int32 PaintView::notify(FMessage* message)
{
	if(message->nameEquals("Wheel"))
	{
		int64 axis = 0;
		double distance = 0;
		message->getInt("Axis", axis);
		message->getFloat("Distance", distance);
		// The distance is cut to a whole number, so 1.5 is logged as 1.
		log.push_back("wheel axis " + std::to_string(axis) + " distance " + std::to_string(int(distance)));
		// Wheel messages end here; UView sees only the others.
		return 0;
	}
	return UView::notify(message);
}

uint32 pixelOf(GTK::Bitmap& bitmap, int32 x, int32 y)
{
	return GTK::Testing::pixelAt(bitmap.getDefaultRepresentation().bitmap, x, y);
}

void renderWindow(UWindow& window, GTK::Bitmap& bitmap)
{
	auto offscreen = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&bitmap));
	DirtyRectList rects;
	Point size = window.getFrameSize();
	rects.add({{0, 0}, {double(size.x), double(size.y)}});
	window.drawWindow(*offscreen, rects);
}

void ViewTest::SetUp()
{
	application = Core::createAppContext();
	ASSERT_TRUE(UI::registerContext(application->registry(), config));
	desktop = owned(new UDesktop);
	window = owned(static_cast<UWindow*>(new URenderWindow(Rect(100, 100, 400, 300), 0, u"test")));
	window->open();
}

void ViewTest::TearDown()
{
	// The window goes before the desktop, and both before the UI context is unregistered.
	window->close();
	window.reset();
	desktop.reset();
	UI::unregisterContext(application->registry());
	Core::createAppContext();
}

PaintView* ViewTest::add(UView* parent, const Rect& frame, const char* label, uint32 fill)
{
	auto* view = new PaintView(frame, label, fill);
	parent->addView(view);
	return view;
}

} // namespace Quillmark::ViewTesting
