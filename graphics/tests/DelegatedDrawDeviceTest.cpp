/*
 * Checks a forwarding draw device, and the offset layer, against targets that write the calls they
 * get into a text log. ExtendedTarget puts three extension interfaces on the recording target,
 * with flags that a test can flip between two calls to see the wrapper's answers change. take()
 * empties the log as it returns it, so an expected list holds just the calls made since the last
 * take. The target's reference count is read as well, because a wrapper holds one reference for
 * its lifetime and must give back those it gets from queries.
 */
#include "graphics/DelegatedDrawDevice.h"
#include "graphics/painters/DrawDeviceOffsetLayer.h"
#include "graphics/tests/RecordingDrawDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmark::Graphics {
namespace {

using DelegatedLog = std::vector<std::string>;

// A recording target that can offer the rounded-shape, gradient and interpolation extensions,
// each switched on and off by the test.
class ExtendedTarget : public GTK::Testing::RecordingDrawDevice,
                       public IDrawDeviceExt1,
                       public IDrawDeviceGradient,
                       public IBitmapInterpolationDrawing
{
public:
	// The flags are read on each query, so an extension can come and go during the target's life.
	// With its flag off, an id falls through to the base class like one this class doesn't know.
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		*obj = nullptr;
		if(iid == IDrawDeviceExt1::iid && hasShapes)
			*obj = static_cast<IDrawDeviceExt1*>(this);
		else if(iid == IDrawDeviceGradient::iid && hasGradients)
			*obj = static_cast<IDrawDeviceGradient*>(this);
		else if(iid == IBitmapInterpolationDrawing::iid && hasInterpolation)
			*obj = static_cast<IBitmapInterpolationDrawing*>(this);
		else
			return RecordingDrawDevice::queryInterface(iid, obj);
		addRef();
		return ResultOk;
	}
	// The extension interfaces declare these two as well, and this one pair overrides them all. A
	// release through an extension pointer therefore lowers the same count as one through the
	// device.
	uint32 addRef() override { return RecordingDrawDevice::addRef(); }
	uint32 release() override { return RecordingDrawDevice::release(); }

	tresult drawRoundRect(const RectF& r, double rx, double ry, int32 mode) override
	{
		return note("roundRect " + numbers({r.x, r.y, r.width, r.height, rx, ry, double(mode)}));
	}
	tresult drawArc(const RectF& r, double start, double sweep, int32 mode) override
	{
		return note("arc " + numbers({r.x, r.y, r.width, r.height, start, sweep, double(mode)}));
	}
	tresult fillLinearGradient(const RectF& r, PointF a, PointF b, uint32 from, uint32 to) override
	{
		// Of the rectangle only the corner is logged, not the size: {1,2,3,4} with points {5,6}
		// and {7,8} starts "linear 1,2,5,6,7,8".
		return note("linear " + numbers({r.x, r.y, a.x, a.y, b.x, b.y, double(from), double(to)}));
	}
	tresult fillRadialGradient(const RectF& r, PointF c, double radius, uint32 inner, uint32 outer) override
	{
		return note("radial " + numbers({r.x, r.y, c.x, c.y, radius, double(inner), double(outer)}));
	}
	tresult setInterpolationMode(int32 mode) override { return note("interpolation " + numbers({double(mode)})); }

	bool hasShapes = true;
	bool hasGradients = true;
	bool hasInterpolation = true;

private:
	// A distinct answer, so that the test sees the result passed back unchanged.
	tresult note(std::string line)
	{
		calls.push_back(std::move(line));
		return 7;
	}
	static std::string numbers(std::initializer_list<double> values)
	{
		std::string result;
		for(double value : values)
		{
			char buffer[32];
			// %g drops trailing zeros, so 5.0 is logged as "5" and 0.5 as "0.5". It keeps six
			// significant digits, which is exact for small colour values such as 9 and 10 but
			// would round a full 32-bit colour.
			std::snprintf(buffer, sizeof(buffer), "%g", value);
			result += (result.empty() ? "" : ",") + std::string(buffer);
		}
		return result;
	}
};

TEST(DelegatedDrawDevices, SaveTheTargetForTheirLifetimeAndAnswerOnlyItsExtensions)
{
	GTK::Testing::RecordingDrawDevice target;
	target.reportsTransform = false;
	auto* device = new DelegatedDrawDevice(&target);
	// The log gives a transform as its two scales, then its shift, so "1,1,0,0" is the identity.
	// Construction saves twice, and the two restores at the end of this test pair with those
	// saves.
	EXPECT_EQ(target.take(), (DelegatedLog{"save", "concat 1,1,0,0", "save"}));
	// One reference is the test's own and one is the wrapper's.
	EXPECT_EQ(target.references, 2u);

	void* answer = nullptr;
	EXPECT_EQ(device->queryInterface(IDrawDeviceExt2::iid, &answer), ResultNoInterface);
	EXPECT_EQ(answer, nullptr);
	EXPECT_EQ(device->queryInterface(IBitmapInterpolationDrawing::iid, &answer), ResultNoInterface);
	EXPECT_EQ(device->queryInterface(IDrawDevice::iid, nullptr), ResultInvalidArgument);
	Transform matrix;
	EXPECT_EQ(device->getTransform(matrix), ResultNotImplemented);
	EXPECT_EQ(device->setInterpolationMode(kInterpolationNearest), ResultNotImplemented);
	// The wrapper was built while this was off, so the success below shows that it asks the target
	// at each query instead of remembering an answer from its construction.
	target.reportsTransform = true;
	ASSERT_EQ(device->queryInterface(IDrawDeviceExt2::iid, &answer), ResultOk);
	static_cast<IDrawDeviceExt2*>(answer)->release();
	EXPECT_EQ(target.references, 2u); // the target's answer was given back

	device->setClipRect({1, 2, 3, 4});
	device->drawLine({0, 0}, {1, 1});
	EXPECT_EQ(target.take(), (DelegatedLog{"clip 1,2,3,4", "line 0,0 1,1"}));
	// The last reference goes here, so the wrapper undoes both saves and gives up its hold on the
	// target.
	device->release();
	EXPECT_EQ(target.take(), (DelegatedLog{"restore", "restore"}));
	EXPECT_EQ(target.references, 1u);
}

TEST(DelegatedDrawDevices, ForwardExtensionCallsOnlyWhileTheTargetHasThem)
{
	ExtendedTarget target;
	auto* device = new DelegatedDrawDevice(&target);
	target.take();

	struct Case
	{
		const char* name;
		// A pointer to the member lets the loop switch whichever extension the case needs. Two
		// cases share hasShapes and two share hasGradients, so each must leave its flag on for the
		// next.
		bool ExtendedTarget::*offered;
		FUID iid;
		std::function<tresult()> call;
		const char* forwarded;
	};
	const Case cases[] = {
	    {"round rect", &ExtendedTarget::hasShapes, IDrawDeviceExt1::iid,
	     [&] { return device->drawRoundRect({1, 2, 3, 4}, 5, 6, 2); }, "roundRect 1,2,3,4,5,6,2"},
	    {"arc", &ExtendedTarget::hasShapes, IDrawDeviceExt1::iid,
	     [&] { return device->drawArc({1, 2, 3, 4}, 0.5, 1.5, 1); }, "arc 1,2,3,4,0.5,1.5,1"},
	    {"linear", &ExtendedTarget::hasGradients, IDrawDeviceGradient::iid,
	     [&] { return device->fillLinearGradient({1, 2, 3, 4}, {5, 6}, {7, 8}, 9, 10); }, "linear 1,2,5,6,7,8,9,10"},
	    {"radial", &ExtendedTarget::hasGradients, IDrawDeviceGradient::iid,
	     [&] { return device->fillRadialGradient({1, 2, 3, 4}, {5, 6}, 7, 8, 9); }, "radial 1,2,5,6,7,8,9"},
	    {"interpolation", &ExtendedTarget::hasInterpolation, IBitmapInterpolationDrawing::iid,
	     [&] { return device->setInterpolationMode(kInterpolationLinear); }, "interpolation 1"},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		target.*c.offered = false;
		// Starts out non-null, so that the null found after the failed query proves the wrapper
		// cleared it.
		void* answer = reinterpret_cast<void*>(1);
		EXPECT_EQ(device->queryInterface(c.iid, &answer), ResultNoInterface);
		EXPECT_EQ(answer, nullptr);
		EXPECT_EQ(c.call(), ResultNotImplemented);
		EXPECT_TRUE(target.take().empty());

		target.*c.offered = true;
		ASSERT_EQ(device->queryInterface(c.iid, &answer), ResultOk);
		EXPECT_NE(answer, nullptr);
		static_cast<FUnknown*>(answer)->release();
		EXPECT_EQ(c.call(), 7);
		EXPECT_EQ(target.take(), (DelegatedLog{c.forwarded}));
		EXPECT_EQ(target.references, 2u); // every extension reference was given back
	}
	device->release();
	EXPECT_EQ(target.references, 1u);
}

TEST(DelegatedDrawDevices, AnOffsetLayerMovesTheExtensionsCoordinates)
{
	ExtendedTarget target;
	auto* layer = new DrawDeviceOffsetLayer(&target);
	layer->concatTransform({1, 0, 0, 1, 10, 20});
	target.take();
	layer->drawRoundRect({1, 2, 3, 4}, 5, 6, 2);
	layer->drawArc({1, 2, 3, 4}, 0.5, 1.5, 1);
	layer->fillLinearGradient({1, 2, 3, 4}, {5, 6}, {7, 8}, 9, 10);
	layer->fillRadialGradient({1, 2, 3, 4}, {5, 6}, 7, 8, 9);
	// Corners and gradient points move by (10, 20): 1,2 becomes 11,22 and 5,6 becomes 15,26.
	// Sizes, radii, angles and colours stay as they were.
	EXPECT_EQ(target.take(), (DelegatedLog{"roundRect 11,22,3,4,5,6,2", "arc 11,22,3,4,0.5,1.5,1",
	                                       "linear 11,22,15,26,17,28,9,10", "radial 11,22,15,26,7,8,9"}));
	layer->release();
}

} // namespace
} // namespace Quillmark::Graphics
