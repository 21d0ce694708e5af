/*
 * Plays the part of a draw device in tests: each drawing or state call becomes one line in a list,
 * and no pixels are touched. The calls answer success through record, so the code under test runs
 * on as if the drawing had worked. Beside the list the device keeps a current transform and a
 * stack of saved ones, because getTransform has to answer what earlier concat, save and restore
 * calls add up to. RecordedPhysicalDevice puts a PhysicalDevice on top and drops the lines of its
 * own setup, so a test sees just what it caused.
 */
#pragma once
// A draw device that records every call it gets as a line of text, to show what the toolkit
// sends to the graphics library.

#include "graphics/gtk/PhysicalDevice.h"
#include "platform/flatcanvas/DashPattern.h"
#include "platform/flatcanvas/IDrawDevice.h"

#include <string>
#include <vector>

namespace Quillmark::GTK::Testing {

class RecordingDrawDevice : public Graphics::IDrawDevice, public Graphics::IDrawDeviceExt2
{
public:
	// obj is cleared first, so a refused id leaves null behind. Each interface gets its own cast,
	// since the two bases sit at different addresses in the object. A granted request adds a
	// reference.
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		*obj = nullptr;
		if(iid == FUnknown::iid || iid == Graphics::IDrawDevice::iid)
			*obj = static_cast<Graphics::IDrawDevice*>(this);
		else if(iid == Graphics::IDrawDeviceExt2::iid && reportsTransform)
			*obj = static_cast<Graphics::IDrawDeviceExt2*>(this);
		if(!*obj)
			return ResultNoInterface;
		addRef();
		return ResultOk;
	}
	uint32 addRef() override { return ++references; }
	// Counts down without deleting at zero, because the device is a plain member of
	// RecordedPhysicalDevice and ends with it.
	uint32 release() override { return --references; }

	tresult drawLine(Graphics::PointF a, Graphics::PointF b) override
	{
		return record("line " + text(a.x) + "," + text(a.y) + " " + text(b.x) + "," + text(b.y));
	}
	tresult drawRect(const Graphics::RectF& r, int32 mode) override { return record("rect " + text(r) + " " + text(mode)); }
	tresult drawEllipse(const Graphics::RectF& r, int32 mode) override
	{
		return record("ellipse " + text(r) + " " + text(mode));
	}
	tresult drawPath(Graphics::IGraphicsPath*, int32 mode, int32) override { return record("path " + text(mode)); }
	tresult drawBitmap(Graphics::IPlatformBitmap*, const Graphics::RectF& r, double alpha) override
	{
		return record("bitmap " + text(r) + " " + text(alpha));
	}
	tresult drawBitmapAt(Graphics::IPlatformBitmap*, const Graphics::RectF& source, Graphics::PointF p, double alpha) override
	{
		return record("bitmapAt " + text(source) + " " + text(p.x) + "," + text(p.y) + " " + text(alpha));
	}
	tresult drawText(const char8* t, const Graphics::RectF& r, Graphics::IFontFace*, uint32 color, int32 flags) override
	{
		return record(std::string("text ") + t + " " + text(r) + " " + hex(color) + " " + text(flags));
	}
	tresult clearRect(const Graphics::RectF& r) override { return record("clear " + text(r)); }
	tresult setAntialias(bool on) override { return record(std::string("antialias ") + (on ? "on" : "off")); }
	tresult setStrokeColor(uint32 color) override { return record("stroke " + hex(color)); }
	tresult setLineWidth(double width) override { return record("width " + text(width)); }
	tresult setLineStyle(const DashPattern& style) override
	{
		return record("style " + text(style.kind) + " " + text(style.usedCount()));
	}
	tresult setFillColor(uint32 color) override { return record("fill " + hex(color)); }
	// Puts m in front of the current transform: a point goes through m first, then through what
	// was there. At scale 2, a plain shift with tx 10 gives tx = 10 * 2 + 0 * 0 + 0 = 20 and
	// leaves a at 2. The line shows m, not the product, and leaves out b and c.
	tresult concatTransform(const Graphics::Transform& m) override
	{
		transform = {m.a * transform.a + m.b * transform.c, m.a * transform.b + m.b * transform.d,
		             m.c * transform.a + m.d * transform.c, m.c * transform.b + m.d * transform.d,
		             m.tx * transform.a + m.ty * transform.c + transform.tx, m.tx * transform.b + m.ty * transform.d + transform.ty};
		return record("concat " + text(m.a) + "," + text(m.d) + "," + text(m.tx) + "," + text(m.ty));
	}
	tresult setClipRect(const Graphics::RectF& r) override { return record("clip " + text(r)); }
	tresult saveState() override
	{
		saved.push_back(transform);
		return record("save");
	}
	tresult restoreState() override
	{
		// A restore with nothing saved keeps the transform but is still recorded, so an unbalanced
		// pair shows in the list.
		if(!saved.empty())
		{
			transform = saved.back();
			saved.pop_back();
		}
		return record("restore");
	}
	Graphics::IFastLines* createFastLines(int32 count) override
	{
		record("createLines " + text(count));
		return nullptr;
	}
	tresult drawFastLines(Graphics::IFastLines*) override { return record("lines"); }
	Graphics::IFastRects* createFastRects(int32 count) override
	{
		record("createRects " + text(count));
		return nullptr;
	}
	tresult drawFastRects(Graphics::IFastRects*, int32 mode) override { return record("rects " + text(mode)); }

	tresult getTransform(Graphics::Transform& m) override
	{
		m = transform;
		return ResultOk;
	}
	tresult drawBitmapScaled(Graphics::IPlatformBitmap*, const Graphics::RectF& source, Graphics::PointF p, double scale,
	                         double alpha) override
	{
		return record("bitmapScaled " + text(source) + " " + text(p.x) + "," + text(p.y) + " " + text(scale) + " " +
		              text(alpha));
	}

	// The calls since the last take, and a fresh start.
	std::vector<std::string> take()
	{
		std::vector<std::string> result;
		// The swap empties calls in the same step. The transform and the saved states stay, so a
		// scale set earlier still holds after a take.
		result.swap(calls);
		return result;
	}

	std::vector<std::string> calls;
	Graphics::Transform transform;
	std::vector<Graphics::Transform> saved;
	// When false, queryInterface refuses IDrawDeviceExt2, and the device passes for one that
	// cannot report its transform.
	bool reportsTransform = true;
	uint32 references = 1;

private:
	tresult record(std::string line)
	{
		calls.push_back(std::move(line));
		return ResultOk;
	}
	// Six significant digits without trailing zeros: 100.0 becomes 100 and 0.5 stays 0.5. Integer
	// modes and counts come through here too, as doubles.
	static std::string text(double value)
	{
		char buffer[32];
		std::snprintf(buffer, sizeof(buffer), "%g", value);
		return buffer;
	}
	static std::string text(const Graphics::RectF& r)
	{
		return text(r.x) + "," + text(r.y) + "," + text(r.width) + "," + text(r.height);
	}
	static std::string hex(uint32 value)
	{
		char buffer[16];
		std::snprintf(buffer, sizeof(buffer), "%08X", value);
		return buffer;
	}
};

// A physical device over a recording draw device at a scale, clipped to 0, 0, 100, 100, with
// its state already sent.
struct RecordedPhysicalDevice
{
	explicit RecordedPhysicalDevice(double scale = 1.0)
	{
		if(scale != 1.0)
			device.concatTransform({scale, 0, 0, scale, 0, 0});
		physical = Core::ReferencePtr<PhysicalDevice>::adopt(new PhysicalDevice(&device));
		physical->setClipRect(Rect(0, 0, 100, 100));
		physical->getDrawPort()->applyState(Graphics::kDrawFillAndStroke);
		device.take();
	}
	// Declared before physical and so destroyed after it: the pointer given to PhysicalDevice
	// stays valid to the end.
	RecordingDrawDevice device;
	Core::ReferencePtr<PhysicalDevice> physical;
};

} // namespace Quillmark::GTK::Testing
