/*
 * Checks a draw device layer that keeps the first transform it is given to itself, adds its
 * translation to the coordinates of later calls, and drops it when the inverse arrives. Behind the
 * layer stands InnerDevice, which shares one log with its batches, so an expected list shows the
 * order of calls across all of them. Mesh floats and one-time path elements are kept in members of
 * their own. A test builds a LayerFixture, gives the layer transforms and drawing calls, then
 * takes the log. An absorbed transform shows by leaving no line there.
 */
#include "graphics/painters/DrawDeviceOffsetLayer.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/tests/GraphicsTestSupport.h"
#include "graphics/tests/RecordingDrawDevice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Quillmark::Graphics {
namespace {

using Log = std::vector<std::string>;

// %g writes a negative zero as "-0", so the expected texts tell it from a plain zero. A number
// takes at most 13 characters, and two of them fit the buffer easily.
std::string pointText(PointF p)
{
	char buffer[64];
	std::snprintf(buffer, sizeof(buffer), "%g,%g", p.x, p.y);
	return buffer;
}

// Writes down the elements it receives.
class ElementRecorder : public IGraphicsPathAccessor
{
public:
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	// Recorders live on the stack or inside another object, so the count is a fixed answer and
	// release deletes nothing.
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	tresult beginFigure(PointF start, bool) override { return add("begin " + pointText(start)); }
	tresult endFigure(bool) override { return add("end"); }
	tresult addLine(PointF to) override { return add("line " + pointText(to)); }
	tresult addBezier(PointF a, PointF b, PointF to) override
	{
		return add("bezier " + pointText(a) + " " + pointText(b) + " " + pointText(to));
	}
	tresult addQuadratic(PointF a, PointF to) override { return add("quad " + pointText(a) + " " + pointText(to)); }
	// Only the corner is written down; a change of the rectangle's size wouldn't show.
	tresult addRect(const RectF& r) override { return add("rect " + pointText({r.x, r.y})); }
	tresult addPath(IGraphicsPath*, bool) override { return add("path"); }

	Log elements;

private:
	tresult add(std::string line)
	{
		elements.push_back(std::move(line));
		return ResultOk;
	}
};

// A batch that writes what it receives into a log.
class RecordingLines : public IFastLines
{
public:
	explicit RecordingLines(Log& log) : log(log) {}
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	tresult addLine(PointF a, PointF b) override
	{
		log.push_back("addLine " + pointText(a) + " " + pointText(b));
		return ResultOk;
	}

private:
	// A reference to the device's own log, not a copy, so that batch lines fall in order between
	// the device's lines.
	Log& log;
};

class RecordingRects : public IFastRects
{
public:
	explicit RecordingRects(Log& log) : log(log) {}
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	tresult addRect(const RectF& r) override
	{
		log.push_back("addRect " + pointText({r.x, r.y}));
		return ResultOk;
	}

private:
	Log& log;
};

// A recording draw device whose batches, mesh and one-time paths also write to its log.
class InnerDevice : public GTK::Testing::RecordingDrawDevice, public IDrawDeviceMesh, public IDrawDeviceOneTimePathDrawing
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		// One flag governs both extensions. With it off, these ids go to the base class like any
		// other.
		if(extensions && iid == IDrawDeviceMesh::iid)
			*obj = static_cast<IDrawDeviceMesh*>(this);
		else if(extensions && iid == IDrawDeviceOneTimePathDrawing::iid)
			*obj = static_cast<IDrawDeviceOneTimePathDrawing*>(this);
		else
			return RecordingDrawDevice::queryInterface(iid, obj);
		addRef();
		return ResultOk;
	}
	uint32 addRef() override { return RecordingDrawDevice::addRef(); }
	uint32 release() override { return RecordingDrawDevice::release(); }

	IFastLines* createFastLines(int32 count) override
	{
		// The base call is made for its log line. The batch handed out is a member of this device,
		// so its release must do nothing.
		RecordingDrawDevice::createFastLines(count);
		return &lines;
	}
	// Tells whether the layer hands back the batch that came from here. A wrapper passed on as it
	// is would be logged as "lines other".
	tresult drawFastLines(IFastLines* batch) override { return record(batch == &lines ? "lines inner" : "lines other"); }
	IFastRects* createFastRects(int32 count) override
	{
		RecordingDrawDevice::createFastRects(count);
		return &rects;
	}
	tresult drawFastRects(IFastRects* batch, int32) override { return record(batch == &rects ? "rects inner" : "rects other"); }
	tresult drawPath(IGraphicsPath* path, int32 mode, int32 options) override
	{
		drawnPath = path;
		return RecordingDrawDevice::drawPath(path, mode, options);
	}

	tresult fillMesh(const float* vertices, int32 count) override
	{
		// The floats are copied because the layer may pass a temporary array. The pointer is kept
		// only to compare addresses and is never read through after the call.
		meshFloats.assign(vertices, vertices + count);
		meshPassed = vertices;
		return ResultOk;
	}
	tresult drawPath(const DrawParameters& parameters) override
	{
		// Runs the caller's function at once, so the elements are recorded before the layer's
		// drawPath returns.
		parameters.fill(elements);
		return ResultOk;
	}

	tresult record(std::string line)
	{
		calls.push_back(std::move(line));
		return ResultOk;
	}

	bool extensions = true;
	// The log is a member of the base class and so exists before these two batches bind to it.
	RecordingLines lines{calls};
	RecordingRects rects{calls};
	IPtr<IGraphicsPath> drawnPath; // kept: the layer drops its copy after the call
	std::vector<float> meshFloats;
	const float* meshPassed = nullptr;
	ElementRecorder elements;
};

// A layer over a fresh inner device, its construction calls already taken.
struct LayerFixture
{
	LayerFixture() { inner.take(); }
	// The layer is released in the destructor's body, while inner is still alive to receive its
	// last calls.
	~LayerFixture() { layer->release(); }

	// Must stay above layer: members are built in this order, and the layer calls into the device
	// as soon as it is constructed.
	InnerDevice inner;
	DrawDeviceOffsetLayer* layer = new DrawDeviceOffsetLayer(&inner);
};

TEST(OffsetLayers, AbsorbTheFirstTransformUntilItsInverse)
{
	LayerFixture f;
	f.layer->concatTransform({1, 0, 0, 1, 10, 20});
	f.layer->drawLine({0, 0}, {5, 5});
	f.layer->drawRect({1, 1, 4, 4}, kDrawFill);
	f.layer->setClipRect({0, 0, 50, 50});
	// Only positions move: the rectangle's corner 1,1 becomes 11,21 while its size stays 4 by 4.
	// The absorbed transform has no line of its own.
	EXPECT_EQ(f.inner.take(), (Log{"line 10,20 15,25", "rect 11,21,4,4 2", "clip 10,20,50,50"}));
	// A second, different transform reaches the inner device; the offset stays.
	f.layer->concatTransform({2, 0, 0, 2, 0, 0});
	f.layer->drawEllipse({0, 0, 2, 2}, kDrawStroke);
	EXPECT_EQ(f.inner.take(), (Log{"concat 2,2,0,0", "ellipse 10,20,2,2 1"}));
	// The inverse (holding -0.0) ends the offset without reaching the inner device.
	f.layer->concatTransform({1, 0, 0, 1, -10, -20});
	f.layer->drawLine({0, 0}, {5, 5});
	EXPECT_EQ(f.inner.take(), (Log{"line 0,0 5,5"}));
	EXPECT_FALSE(f.layer->hasOffset());
}

TEST(OffsetLayers, OnlyTheTranslationMovesAndSingularMatricesEndAtTheIdentity)
{
	LayerFixture f;
	// The first transform is absorbed whatever it holds. This scale is neither passed on nor
	// applied to the line, since only a translation moves coordinates and here it is zero.
	f.layer->concatTransform({2, 0, 0, 2, 0, 0});
	f.layer->drawLine({1, 1}, {2, 2});
	EXPECT_EQ(f.inner.take(), (Log{"line 1,1 2,2"}));
	f.layer->concatTransform({0.5, 0, 0, 0.5, 0, 0});
	EXPECT_FALSE(f.layer->hasOffset());

	// A matrix of zero scale has no inverse, so no ordinary inverse can end this offset of (3, 4);
	// the identity further down does, and it isn't passed on either.
	f.layer->concatTransform({0, 0, 0, 0, 3, 4});
	f.layer->concatTransform({0, 0, 0, 0, -3, -4}); // not the stored inverse: passed on
	// The rectangle stays at 0,0 and only the point moves, from 1,1 to 4,5.
	f.layer->drawBitmapAt(nullptr, {0, 0, 2, 2}, {1, 1}, 1);
	f.layer->drawText("A", {0, 0, 5, 5}, nullptr, 0xFF000000, 0);
	EXPECT_EQ(f.inner.take(), (Log{"concat 0,0,-3,-4", "bitmapAt 0,0,2,2 4,5 1", "text A 3,4,5,5 FF000000 0"}));
	f.layer->concatTransform({1, 0, 0, 1, 0, 0});
	EXPECT_FALSE(f.layer->hasOffset());
	EXPECT_TRUE(f.inner.take().empty());
}

TEST(OffsetLayers, BatchesAreWrappedWhileAnOffsetIsHeld)
{
	LayerFixture f;
	// With no offset to add, the layer hands out the inner device's own batch.
	IFastLines* plain = f.layer->createFastLines(8);
	EXPECT_EQ(plain, &f.inner.lines);
	f.layer->drawFastLines(plain);
	IFastRects* plainRects = f.layer->createFastRects(8);
	EXPECT_EQ(plainRects, &f.inner.rects);
	EXPECT_EQ(f.inner.take(), (Log{"createLines -1", "lines inner", "createRects 8"}));

	f.layer->concatTransform({1, 0, 0, 1, 10, 20});
	IPtr<IFastLines> lines = owned(f.layer->createFastLines(8));
	ASSERT_TRUE(lines);
	EXPECT_NE(lines.get(), &f.inner.lines);
	lines->addLine({0, 0}, {1, 1});
	// The inner device knows only its own batch, so the layer must unwrap this one before passing
	// it on; "lines inner" below shows that it did.
	f.layer->drawFastLines(lines);
	IPtr<IFastRects> rects = owned(f.layer->createFastRects(3));
	rects->addRect({1, 1, 2, 2});
	f.layer->drawFastRects(rects, kDrawFill);
	EXPECT_EQ(f.inner.take(), (Log{"createLines 8", "addLine 10,20 11,21", "lines inner", "createRects 3",
	                               "addRect 11,21", "rects inner"}));
}

TEST(OffsetLayers, MeshesMoveWholePairsInACopy)
{
	LayerFixture f;
	void* answer = nullptr;
	ASSERT_EQ(f.layer->queryInterface(IDrawDeviceMesh::iid, &answer), ResultOk);
	static_cast<IDrawDeviceMesh*>(answer)->release();

	// The count given to fillMesh is in floats, not points. The seventh value stands outside the
	// triangle and shows how an unpaired number is treated.
	const float triangle[7] = {0, 0, 10, 0, 0, 10, 99};
	EXPECT_EQ(f.layer->fillMesh(triangle, 6), ResultOk);
	EXPECT_EQ(f.inner.meshPassed, triangle); // no offset: the caller's array
	f.layer->concatTransform({1, 0, 0, 1, 1, 2});
	EXPECT_EQ(f.layer->fillMesh(triangle, 6), ResultOk);
	EXPECT_NE(f.inner.meshPassed, triangle);
	// The shift of (1, 2) turns 0,0 into 1,2, then 10,0 into 11,2 and 0,10 into 1,12.
	EXPECT_EQ(f.inner.meshFloats, (std::vector<float>{1, 2, 11, 2, 1, 12}));
	// An odd count moves whole pairs only and never reads past the array.
	EXPECT_EQ(f.layer->fillMesh(triangle, 7), ResultOk);
	EXPECT_EQ(f.inner.meshFloats, (std::vector<float>{1, 2, 11, 2, 1, 12, 99}));
	EXPECT_EQ(f.layer->fillMesh(triangle, -6), ResultInvalidArgument);

	// Both queries and calls follow the inner device's present state, so an extension that was
	// there a moment ago is now refused.
	f.inner.extensions = false;
	EXPECT_EQ(f.layer->queryInterface(IDrawDeviceMesh::iid, &answer), ResultNoInterface);
	EXPECT_EQ(f.layer->queryInterface(IDrawDeviceOneTimePathDrawing::iid, &answer), ResultNoInterface);
	EXPECT_EQ(f.layer->fillMesh(triangle, 6), ResultNotImplemented);
	auto nothing = [](IGraphicsPathAccessor&) {};
	EXPECT_EQ(f.layer->drawPath(IDrawDeviceOneTimePathDrawing::DrawParameters{kDrawFill, {}, PathFillFunction(nothing)}),
	          ResultNotImplemented);
}

TEST(OffsetLayers, PathsAreCopiedElementByElement)
{
	LayerFixture f;
	IPtr<IGraphicsPath> path = GTK::getHiDPIBitmapDrawingObject();
	ASSERT_TRUE(path);
	{
		IPtr<IGraphicsPathSink> sink = owned(path->openSink());
		sink->beginFigure({1, 1}, true);
		sink->addLine({5, 1});
		sink->addBezier({6, 2}, {6, 3}, {5, 4});
		sink->endFigure(true);
	}
	// A copy has another address, so paths are compared by replaying both and matching the element
	// texts.
	auto elementsOf = [](IGraphicsPath* drawn) {
		ElementRecorder recorder;
		if(IPtr<IGraphicsPathAccessible> accessible = GTK::queryInterfaceOf<IGraphicsPathAccessible>(drawn))
			accessible->replay(recorder);
		return recorder.elements;
	};

	// Without an offset the inner device still gets a copy.
	f.layer->drawPath(path, kDrawFill, 0);
	EXPECT_NE(f.inner.drawnPath, path.get());
	EXPECT_EQ(elementsOf(f.inner.drawnPath), elementsOf(path));

	f.layer->concatTransform({1, 0, 0, 1, 10, 20});
	IPtr<IGraphicsPath> moved = f.layer->transform(path);
	// The control points of the curve move along with its end point, which keeps its shape.
	EXPECT_EQ(elementsOf(moved), (Log{"begin 11,21", "line 15,21", "bezier 16,22 16,23 15,24", "end"}));
	EXPECT_FALSE(f.layer->transform(nullptr));

	// One-time paths: the caller's elements reach the back end moved.
	auto fill = [](IGraphicsPathAccessor& accessor) {
		accessor.beginFigure({0, 0}, true);
		accessor.addQuadratic({1, 1}, {2, 0});
		accessor.addRect({3, 3, 1, 1});
	};
	EXPECT_EQ(f.layer->drawPath(IDrawDeviceOneTimePathDrawing::DrawParameters{kDrawFill, {}, PathFillFunction(fill)}),
	          ResultOk);
	// A quadratic arrives as a quadratic, not turned into a cubic, with both of its points moved.
	EXPECT_EQ(f.inner.elements.elements, (Log{"begin 10,20", "quad 11,21 12,20", "rect 13,23"}));
}

TEST(OffsetLayers, PathsWithoutAFactoryPassUnchanged)
{
	LayerFixture f;
	// Both paths are built before the scope below takes the factory away, as building them needs
	// it.
	IPtr<IGraphicsPath> path = GTK::getHiDPIBitmapDrawingObject();
	{
		IPtr<IGraphicsPathSink> sink = owned(path->openSink());
		sink->beginFigure({1, 1}, true);
		sink->endFigure(true);
	}
	IPtr<IGraphicsPath> empty = GTK::getHiDPIBitmapDrawingObject();
	GTK::Testing::NoFactoryScope noFactory;
	// With no factory to make a copy from, the layer returns the very path it was given, for one
	// that holds a figure and for an empty one alike.
	EXPECT_EQ(f.layer->transform(path).get(), path.get());
	EXPECT_EQ(f.layer->transform(empty).get(), empty.get());
}

} // namespace
} // namespace Quillmark::Graphics
