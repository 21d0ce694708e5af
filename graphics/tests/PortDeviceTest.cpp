/*
 * Tests ports, the short-lived devices that draw into a physical device with a client's origin and
 * clip. A port asks its client for the device, bounds and origin when it is built, changes the
 * transform and clip of that shared device, and undoes this when it ends. Ports on one device
 * therefore nest, and several cases check what the inner one sees and what is left after it. The
 * rest cover view ports, pixel ports, clip setters and offscreens, which work on the same clip and
 * scale state.
 */
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/ClipSetter.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/gtk/PortDevice.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "graphics/tests/GraphicsTestSupport.h"
#include "graphics/tests/RecordingDrawDevice.h"

#include <gtest/gtest.h>
#include <limits>

namespace Quillmark::GTK {
namespace {

using Log = std::vector<std::string>;
using Testing::RecordingDrawDevice;

// A client that hands out a fixed physical device, origin and bounds, and counts prepares.
class TestClient : public IDeviceClient
{
public:
	TestClient(IPhysicalDevice* physical, Graphics::PointF origin, Rect bounds)
	: physical(physical), origin(origin), bounds(bounds)
	{
	}
	void attachPort(AttachRequest& request) override
	{
		// A null device stands for a client that is not ready. Otherwise the clip is read now,
		// before the port narrows it, because it is what comes back when the outermost port ends.
		request.physicalDevice = physical;
		if(physical)
			physical->getClipRect(request.savedClip);
		request.bounds = bounds;
		request.origin = origin;
		request.visible = {double(bounds.left), double(bounds.top), double(bounds.getWidth()), double(bounds.getHeight())};
	}
	void preparePort(PrepareRequest& request) override
	{
		prepares++;
		// These values differ from those of attachPort, so a test can tell that a prepare took
		// place.
		request.origin = {0, 0};
		request.bounds = Rect(0, 0, 5, 5);
	}

	IPhysicalDevice* physical;
	Graphics::PointF origin;
	Rect bounds;
	int32 prepares = 0;
};

using Recorded = Testing::RecordedPhysicalDevice;

Rect clipOf(IDevice& device)
{
	Rect clip;
	device.getClipRect(clip);
	return clip;
}

TEST(PortDevices, TranslateClipAndRestore)
{
	Recorded r;
	TestClient client(r.physical, {3, 4}, Rect(0, 0, 50, 50));
	{
		auto port = Core::ReferencePtr<PortDevice>::adopt(new PortDevice(&client));
		EXPECT_EQ(port->asPhysicalDevice(), nullptr);
		EXPECT_EQ(port->asPortDevice(), port.get());
		EXPECT_EQ(port->getClient(), &client);
		port->moveTo({0, 0});
		port->lineTo({0, 0});
		EXPECT_EQ(r.device.transform.tx, 3);
		EXPECT_EQ(r.device.transform.ty, 4);
		port->setPen(Pen(Color(kRedColor), 2, false));
	}
	EXPECT_EQ(r.device.transform.tx, 0);
	// The pen stays with the physical device; the clip is back.
	EXPECT_EQ(r.physical->getPen().getWidth(), 2);
	EXPECT_EQ(clipOf(*r.physical), Rect(0, 0, 100, 100));
	EXPECT_EQ(PortDevice::countActivePorts(), 0u);
}

TEST(PortDevices, AnEmptyClipOfTheOwnerComesBackWhenTheOutermostPortEnds)
{
	Recorded r;
	r.physical->setClipRect(Rect(30, 30, 30, 30));
	TestClient outerClient(r.physical, {0, 0}, Rect(0, 0, 50, 50));
	TestClient innerClient(r.physical, {0, 0}, Rect(5, 5, 20, 20));
	{
		auto outer = Core::ReferencePtr<PortDevice>::adopt(new PortDevice(&outerClient));
		{
			// The inner port saw the outer port's clip, which comes back when it ends.
			auto inner = Core::ReferencePtr<PortDevice>::adopt(new PortDevice(&innerClient));
		}
		EXPECT_EQ(clipOf(*r.physical), Rect(0, 0, 50, 50));
	}
	// Nothing may draw through the device afterwards, as before the port.
	EXPECT_TRUE(clipOf(*r.physical).isEmpty());
	// Entries from the ports are dropped first, so an empty log afterwards proves that the fill
	// itself was discarded.
	r.device.take();
	r.physical->fillRect(Rect(0, 0, 100, 100));
	EXPECT_TRUE(r.device.take().empty());
}

TEST(PortDevices, ClipsAreIntersectedWithTheBounds)
{
	Recorded r;
	TestClient client(r.physical, {0, 0}, Rect(10, 10, 50, 50));
	auto port = Core::ReferencePtr<PortDevice>::adopt(new PortDevice(&client));
	EXPECT_EQ(clipOf(*r.physical), Rect(10, 10, 50, 50));
	port->setClipRect(Rect(0, 0, 100, 100));
	EXPECT_EQ(clipOf(*port), Rect(10, 10, 50, 50));
	// No overlap with 10 to 50: the right edge would be 50, left of 60, so it is pulled to 60 and
	// the clip is empty at its own corner.
	port->setClipRect(Rect(60, 60, 70, 70));
	EXPECT_EQ(clipOf(*port), Rect(60, 60, 60, 60));

	// prepare with the current mode does nothing; another mode asks the client.
	port->prepareClient();
	EXPECT_EQ(client.prepares, 0);
	port->prepareFrame();
	EXPECT_EQ(client.prepares, 1);
	EXPECT_EQ(port->getBounds(), Rect(0, 0, 5, 5));
}

TEST(PortDevices, InnerPortsSuspendOuterOnes)
{
	Recorded r;
	TestClient outerClient(r.physical, {10, 20}, Rect(0, 0, 80, 80));
	TestClient innerClient(r.physical, {5, 5}, Rect(2, 2, 8, 8));
	auto outer = Core::ReferencePtr<PortDevice>::adopt(new PortDevice(&outerClient));
	EXPECT_EQ(r.device.transform.tx, 10);
	{
		auto inner = Core::ReferencePtr<PortDevice>::adopt(new PortDevice(&innerClient));
		// Only the inner translation is in force.
		EXPECT_EQ(r.device.transform.tx, 5);
		EXPECT_EQ(clipOf(*r.physical), Rect(2, 2, 8, 8));
		EXPECT_EQ(PortDevice::countActivePorts(), 2u);
	}
	EXPECT_EQ(r.device.transform.tx, 10);
	EXPECT_EQ(r.device.transform.ty, 20);
	EXPECT_EQ(clipOf(*r.physical), Rect(0, 0, 80, 80));
	EXPECT_EQ(r.physical->getDrawPort()->getState().clipBound.width, 80);
}

TEST(PortDevices, APortEndedOutOfOrderLeavesNoEntry)
{
	Recorded r;
	TestClient first(r.physical, {0, 0}, Rect(0, 0, 50, 50));
	TestClient second(r.physical, {1, 1}, Rect(0, 0, 40, 40));
	auto outer = Core::ReferencePtr<PortDevice>::adopt(new PortDevice(&first));
	auto inner = Core::ReferencePtr<PortDevice>::adopt(new PortDevice(&second));
	outer.reset(); // ended while it is not the innermost port
	// The entry of the outer port must vanish at once, leaving the inner one as the single active
	// port.
	EXPECT_EQ(PortDevice::countActivePorts(), 1u);
	inner.reset(); // nothing refers to the ended port any more
	EXPECT_EQ(PortDevice::countActivePorts(), 0u);

	// A client that is not ready to draw gives a port that ignores everything.
	r.device.take();
	TestClient notReady(nullptr, {0, 0}, Rect(0, 0, 10, 10));
	auto idle = Core::ReferencePtr<PortDevice>::adopt(new PortDevice(&notReady));
	idle->fillRect(Rect(0, 0, 5, 5));
	EXPECT_EQ(idle->DEPRECATED_toDrawDevice(IDevice::kFrame), nullptr);
	EXPECT_TRUE(r.device.take().empty());
}

TEST(PortDevices, PixelPortsConvertToDevicePixels)
{
	Bitmap bitmap(50, 50, 0, 2.0);
	auto screen = Core::ReferencePtr<Offscreen>::adopt(new Offscreen(&bitmap));
	ViewDrawPort view(*screen, 0, 0, {0, 0, 50, 50});
	{
		PixelPortDevice pixels(*view.getPortDevice());
		EXPECT_EQ(pixels.toPixelRect(Rect(1, 1, 3, 3)), Rect(2, 2, 6, 6));
		// The outset adds 4 device pixels per side, 2 units at this scale: 2 to 6 becomes -2 to
		// 10.
		EXPECT_EQ(pixels.toPixelRectOutset(Rect(1, 1, 3, 3)), Rect(-2, -2, 10, 10));
		EXPECT_EQ(pixels.getScale(), 1.0);
		EXPECT_EQ(pixels.getBounds(), Rect(0, 0, 100, 100));
		pixels.setBrush(Brush(Color(kRedColor)));
		pixels.fillRect(Rect(0, 0, 1, 1)); // one device pixel
	}
	EXPECT_EQ(screen->getScale(), 2.0);
	IPtr<Graphics::IPlatformBitmap> target = bitmap.getDefaultRepresentation().bitmap;
	EXPECT_EQ(Testing::pixelAt(target, 0, 0), 0xFFFF0000u);
	EXPECT_EQ(Testing::pixelAt(target, 1, 1), 0u);

	Bitmap odd(20, 20, 0, 1.5);
	auto oddScreen = Core::ReferencePtr<Offscreen>::adopt(new Offscreen(&odd));
	ViewDrawPort oddView(*oddScreen, 0, 0, {0, 0, 20, 20});
	PixelPortDevice oddPixels(*oddView.getPortDevice());
	// Scaled edges are 1.5 and 3; the left one goes down to 1, so that the partly covered pixel is
	// included.
	EXPECT_EQ(oddPixels.toPixelRect(Rect(1, 1, 2, 2)), Rect(1, 1, 3, 3));

	Recorded unit;
	ViewDrawPort plain(*unit.physical, 0, 0, {0, 0, 10, 10});
	PixelPortDevice unchanged(*plain.getPortDevice());
	EXPECT_EQ(unchanged.toPixelRect(Rect(1, 1, 3, 3)), Rect(1, 1, 3, 3));
}

TEST(ViewDrawPorts, ShiftAndClipToTheView)
{
	Recorded r;
	{
		// The view's right edge is 0.3 + 10 = 10.3. The clip rounds outwards, 0.3 down to 0 and
		// 10.3 up to 11, so no partly covered unit is lost. A shift of zero sends nothing to the
		// device.
		ViewDrawPort view(*r.physical, 0.0, 0.0, {0.3, 0, 10, 10});
		EXPECT_EQ(r.device.take(), (Log{}));
		EXPECT_EQ(clipOf(*view.getDevice()), Rect(0, 0, 11, 10));
	}
	{
		// The clip is read in the port's coordinates, so the shift moves the transform and leaves
		// the same numbers.
		ViewDrawPort view(*r.physical, 0.5, 0, {0.3, 0, 10, 10});
		EXPECT_EQ(r.device.transform.tx, 0.5);
		EXPECT_EQ(clipOf(*view.getDevice()), Rect(0, 0, 11, 10));
		view.getDevice()->setBrush(Brush(Color(kBlueColor)));
	}
	EXPECT_EQ(r.device.transform.tx, 0);
	EXPECT_EQ(r.physical->getBrush().getColor(), Color(kBlueColor));
}

TEST(ViewDrawPorts, RectanglesBeyondTheIntegerRangeSaturate)
{
	Recorded r;
	{
		// The right edge is -1e300 + 2e300 = 1e300, beyond int32, so both sides are held at the
		// limits. NaN spreads to the bottom edge as well, since NaN + 10 is NaN.
		ViewDrawPort view(*r.physical, 0, 0, {-1e300, std::numeric_limits<double>::quiet_NaN(), 2e300, 10});
		// A NaN edge gives 0.
		EXPECT_EQ(clipOf(*r.physical), Rect(INT32_MIN, 0, INT32_MAX, 0));
	}
	Bitmap bitmap(10, 10, 0, 2.0);
	auto offscreen = Core::ReferencePtr<Offscreen>::adopt(new Offscreen(&bitmap));
	ViewDrawPort view(*offscreen, 0, 0, {0, 0, 10, 10});
	PixelPortDevice pixels(*view.getPortDevice());
	// Doubling INT32_MIN or INT32_MAX would overflow, so those edges stay at the limits while -5
	// and 5 become -10 and 10.
	EXPECT_EQ(pixels.toPixelRect(Rect(INT32_MIN, -5, INT32_MAX, 5)), Rect(INT32_MIN, -10, INT32_MAX, 10));
}

TEST(ClipSetters, NarrowForAScope)
{
	Recorded r;
	r.physical->setClipRect(Rect(10, 10, 50, 50));
	{
		ClipSetter setter(*r.physical);
		// With nothing in common setClip reports false and leaves the clip as it was; the caller
		// has to skip its drawing, as the clip does not block it.
		EXPECT_FALSE(setter.setClip(Rect(60, 60, 70, 70)));
		EXPECT_EQ(clipOf(*r.physical), Rect(10, 10, 50, 50));
		Rect narrowed(0, 20, 30, 80);
		EXPECT_TRUE(setter.clipRect(narrowed));
		EXPECT_EQ(narrowed, Rect(10, 20, 30, 50));
		Rect outside(70, 0, 80, 5);
		// The clip runs from 10 to 30 across by now, so this rectangle misses it and comes back
		// with no width.
		EXPECT_FALSE(setter.clipRect(outside));
		EXPECT_EQ(outside.right, outside.left);
	}
	EXPECT_EQ(clipOf(*r.physical), Rect(10, 10, 50, 50));
	{
		ClipSetter setter(*r.physical);
		EXPECT_TRUE(setter.setClip(Rect(0, 0, 20, 20)));
		EXPECT_EQ(clipOf(*r.physical), Rect(10, 10, 20, 20));
	}
	EXPECT_EQ(clipOf(*r.physical), Rect(10, 10, 50, 50));
}

TEST(Offscreens, ScaleClipAndMissingServices)
{
	Bitmap bitmap(100, 50, 0, 2.0);
	auto offscreen = Core::ReferencePtr<Offscreen>::adopt(new Offscreen(&bitmap));
	EXPECT_EQ(clipOf(*offscreen), Rect(0, 0, 100, 50));
	EXPECT_EQ(offscreen->getScale(), 2.0);
	EXPECT_TRUE(offscreen->isOffscreen());
	EXPECT_EQ(offscreen->getBitmap(), &bitmap);

	// A null argument still gives a device that can draw, as long as a factory exists.
	Core::ReferencePtr<IDevice> temporary = createTemporaryDevice(nullptr);
	EXPECT_NE(temporary->DEPRECATED_toDrawDevice(IDevice::kClient), nullptr);

	// From here on no factory is available, so the objects above had to be made first. Devices
	// built now have no draw device and must ignore drawing calls.
	Testing::NoFactoryScope noFactory;
	Bitmap orphan;
	auto inert = Core::ReferencePtr<Offscreen>::adopt(new Offscreen(&orphan));
	EXPECT_TRUE(inert->isOffscreen());
	EXPECT_EQ(inert->getBitmap(), &orphan);
	EXPECT_EQ(inert->DEPRECATED_toDrawDevice(IDevice::kClient), nullptr);
	inert->fillRect(Rect(0, 0, 10, 10));
	Core::ReferencePtr<IDevice> idle = createTemporaryDevice(nullptr);
	EXPECT_EQ(idle->DEPRECATED_toDrawDevice(IDevice::kClient), nullptr);
}

} // namespace
} // namespace Quillmark::GTK
