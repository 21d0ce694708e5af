// The draw-port factory of a pass: ports shift and clip drawing onto the pass's device.

#include "ViewTestSupport.h"

#include "gui/view/ViewDrawPortFactory.h"

namespace Quillmark {

namespace {

TEST(ViewDrawPortFactory, PortsShiftAndClipOntoTheDevice)
{
	GTK::Bitmap target(20, 20, 0, 1.0);
	auto offscreen = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&target));
	UI::ViewDrawPortFactory factory(offscreen.get());
	EXPECT_EQ(factory.getDevice(), offscreen.get());
	{
		UI::IViewDrawPortFactory& asInterface = factory;
		GTK::ViewDrawPort port = asInterface.createDrawPort(5, 5, {{0, 0}, {4, 4}});
		port.getDevice()->setBrush(GTK::Brush(GTK::Color(GTK::kBlueColor)));
		port.getDevice()->fillRect(Rect(-5, -5, 15, 15));
	}
	struct Probe
	{
		int32 x, y;
		uint32 pixel;
	};
	const Probe probes[] = {
	    {5, 5, 0xFF0000FFu}, {8, 8, 0xFF0000FFu}, // the clip, moved by the offset
	    {4, 4, 0},           {9, 9, 0},           // outside it
	    {0, 0, 0},                                // the view's drawing before its origin is clipped too
	};
	for(const Probe& probe : probes)
		EXPECT_EQ(ViewTesting::pixelOf(target, probe.x, probe.y), probe.pixel) << probe.x << ", " << probe.y;
}

TEST(ViewDrawPortFactory, AFactoryWithoutDeviceHasNone)
{
	UI::ViewDrawPortFactory factory(nullptr);
	EXPECT_EQ(factory.getDevice(), nullptr);
}

} // namespace

} // namespace Quillmark
