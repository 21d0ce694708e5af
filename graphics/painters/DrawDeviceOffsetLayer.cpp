/*
 * Wraps a drawing device and holds back a translation, adding it to the coordinates of the calls
 * instead of changing the inner device's transform. concatTransform absorbs the first transform it
 * gets and releases it when the exact inverse follows; in between, moved shifts points and
 * rectangles. Paths are replayed into shifted copies, line and rectangle batches are wrapped so
 * that elements shift as they are added, and a picture is drawn under a temporary transform on the
 * inner device. Without an absorbed transform, moved changes nothing.
 */
#include "graphics/painters/DrawDeviceOffsetLayer.h"

#include "graphics/gtk/HiDPIBitmapDrawing.h"

#include <vector>

namespace Quillmark::Graphics {

namespace OffsetLayerDetail {

// Tells the layer's own batch wrappers from the inner device's batches. Not answered to
// FUnknown queries: only the layer asks for it.
class IBatchTag
{
public:
	virtual FUnknown* innerBatch() = 0;

protected:
	~IBatchTag() = default;
};

template <class Batch>
class Wrapper : public Batch, public IBatchTag
{
public:
	Wrapper(IPtr<Batch> inner, PointF offset) : inner(std::move(inner)), offset(offset) {}
	Wrapper(const Wrapper&) = delete;
	Wrapper& operator=(const Wrapper&) = delete;

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(!obj)
			return ResultInvalidArgument;
		*obj = nullptr;
		if(iid != FUnknown::iid && iid != Batch::iid)
			return ResultNoInterface;
		*obj = static_cast<Batch*>(this);
		addRef();
		return ResultOk;
	}
	uint32 addRef() override { return ++references; }
	uint32 release() override
	{
		uint32 now = --references;
		if(now == 0)
			delete this;
		return now;
	}
	FUnknown* innerBatch() override { return inner; }

protected:
	// Virtual because release deletes through a Wrapper pointer, while the object is a FastLines
	// or FastRects.
	virtual ~Wrapper() = default;

	IPtr<Batch> inner;
	// Fixed when the batch is created: a later change of the layer's transform does not affect
	// lines or rectangles added to it.
	PointF offset;

private:
	// Starts at 1, the reference handed to whoever called createFastLines or createFastRects.
	std::atomic<uint32> references{1};
};

class FastLines final : public Wrapper<IFastLines>
{
public:
	using Wrapper::Wrapper;
	tresult addLine(PointF from, PointF to) override
	{
		return inner->addLine({from.x + offset.x, from.y + offset.y}, {to.x + offset.x, to.y + offset.y});
	}
};

class FastRects final : public Wrapper<IFastRects>
{
public:
	using Wrapper::Wrapper;
	tresult addRect(const RectF& rect) override
	{
		return inner->addRect({rect.x + offset.x, rect.y + offset.y, rect.width, rect.height});
	}
};

// The inner batch when the batch is one of the layer's wrappers.
template <class Batch>
Batch* unwrapped(Batch* batch)
{
	// The inner device gets back the batch it made itself. dynamic_cast finds the tag without a
	// query; a null batch, or one that is no wrapper, passes through as it came.
	if(auto* wrapper = dynamic_cast<IBatchTag*>(batch))
		return static_cast<Batch*>(wrapper->innerBatch());
	return batch;
}

// Forwards every path element to a target accessor, moved by the layer's offset. Lives on the
// stack for one call: its count never drops to zero. Without a target every element answers 5.
class MovingAccessor final : public IGraphicsPathAccessor
{
public:
	MovingAccessor(const DrawDeviceOffsetLayer& layer, IGraphicsPathAccessor* target) : layer(layer), target(target) {}

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(!obj)
			return ResultInvalidArgument;
		*obj = nullptr;
		if(iid != FUnknown::iid && iid != IGraphicsPathAccessor::iid)
			return ResultNoInterface;
		*obj = static_cast<IGraphicsPathAccessor*>(this);
		// No addRef here: the object lives on the stack and its count is a constant.
		return ResultOk;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	tresult beginFigure(PointF start, bool filled) override
	{
		return target ? target->beginFigure(layer.moved(start), filled) : kNoTarget;
	}
	tresult endFigure(bool closed) override { return target ? target->endFigure(closed) : kNoTarget; }
	tresult addLine(PointF to) override { return target ? target->addLine(layer.moved(to)) : kNoTarget; }
	tresult addBezier(PointF control1, PointF control2, PointF to) override
	{
		return target ? target->addBezier(layer.moved(control1), layer.moved(control2), layer.moved(to)) : kNoTarget;
	}
	tresult addQuadratic(PointF control, PointF to) override
	{
		return target ? target->addQuadratic(layer.moved(control), layer.moved(to)) : kNoTarget;
	}
	tresult addRect(const RectF& rect) override { return target ? target->addRect(layer.moved(rect)) : kNoTarget; }
	tresult addPath(IGraphicsPath* path, bool connect) override
	{
		// A nested path holds its own coordinates, so it is copied and shifted through transform,
		// which may come back here for deeper nesting.
		return target ? target->addPath(layer.transform(path), connect) : kNoTarget;
	}

private:
	static constexpr tresult kNoTarget = 5;

	const DrawDeviceOffsetLayer& layer;
	IGraphicsPathAccessor* target;
};

} // namespace OffsetLayerDetail

DrawDeviceOffsetLayer::DrawDeviceOffsetLayer(IDrawDevice* inner) : DelegatedDrawDevice(inner) {}

tresult DrawDeviceOffsetLayer::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IDrawDeviceMesh::iid || iid == IDrawDeviceOneTimePathDrawing::iid)
	{
		if(!obj)
			return ResultInvalidArgument;
		*obj = nullptr;
		// The layer implements both interfaces but offers them only when the inner device does, so
		// that a caller's query tells what the inner device can do.
		if(!targetHas(iid))
			return ResultNoInterface;
		if(iid == IDrawDeviceMesh::iid)
			*obj = static_cast<IDrawDeviceMesh*>(this);
		else
			*obj = static_cast<IDrawDeviceOneTimePathDrawing*>(this);
		addRef();
		return ResultOk;
	}
	return DelegatedDrawDevice::queryInterface(iid, obj);
}

PointF DrawDeviceOffsetLayer::moved(PointF point) const
{
	if(!absorbed)
		return point;
	return {point.x + absorbed->tx, point.y + absorbed->ty};
}

RectF DrawDeviceOffsetLayer::moved(const RectF& rect) const
{
	PointF origin = moved(PointF{rect.x, rect.y});
	return {origin.x, origin.y, rect.width, rect.height};
}

// Answers a shifted copy, or the path itself when it cannot be replayed into one. The source feeds
// its elements to a MovingAccessor, which shifts each and passes it to the copy's accessor. A null
// path gives an empty pointer.
IPtr<IGraphicsPath> DrawDeviceOffsetLayer::transform(IGraphicsPath* path) const
{
	if(!path)
		return {};
	IPtr<IGraphicsPathAccessible> source = GTK::queryInterfaceOf<IGraphicsPathAccessible>(path);
	if(!source)
		return path;
	IPtr<IGraphicsPath> copy = GTK::getHiDPIBitmapDrawingObject();
	IPtr<IGraphicsPathAccessible> building = GTK::queryInterfaceOf<IGraphicsPathAccessible>(copy);
	IPtr<IGraphicsPathAccessor> target = building ? owned(building->openAccessor()) : IPtr<IGraphicsPathAccessor>();
	OffsetLayerDetail::MovingAccessor accessor(*this, target);
	// Without a copy to fill every element fails, and so does the replay of an empty path.
	if(source->replay(accessor) != ResultOk || !target)
		return path;
	return copy;
}

tresult DrawDeviceOffsetLayer::drawLine(PointF from, PointF to)
{
	return getTarget()->drawLine(moved(from), moved(to));
}

tresult DrawDeviceOffsetLayer::drawRect(const RectF& rect, int32 mode)
{
	return getTarget()->drawRect(moved(rect), mode);
}

tresult DrawDeviceOffsetLayer::drawEllipse(const RectF& rect, int32 mode)
{
	return getTarget()->drawEllipse(moved(rect), mode);
}

tresult DrawDeviceOffsetLayer::drawPath(IGraphicsPath* path, int32 mode, int32 options)
{
	return getTarget()->drawPath(transform(path), mode, options);
}

tresult DrawDeviceOffsetLayer::drawBitmap(IPlatformBitmap* bitmap, const RectF& destination, double alpha)
{
	return getTarget()->drawBitmap(bitmap, moved(destination), alpha);
}

tresult DrawDeviceOffsetLayer::drawBitmapAt(IPlatformBitmap* bitmap, const RectF& source, PointF destination, double alpha)
{
	// The source rectangle is in bitmap coordinates, so only the destination moves.
	return getTarget()->drawBitmapAt(bitmap, source, moved(destination), alpha);
}

tresult DrawDeviceOffsetLayer::drawText(const char8* text, const RectF& rect, IFontFace* face, uint32 color, int32 flags)
{
	return getTarget()->drawText(text, moved(rect), face, color, flags);
}

tresult DrawDeviceOffsetLayer::clearRect(const RectF& rect)
{
	return getTarget()->clearRect(moved(rect));
}

// Takes the first transform without telling the target and waits for its inverse as the closing
// call. {1, 0, 0, 1, 10, 20} sets the offset to (10, 20); {1, 0, 0, 1, -10, -20} then clears it,
// and the next transform is absorbed afresh. Other transforms in between go to the target.
tresult DrawDeviceOffsetLayer::concatTransform(const Transform& m)
{
	if(absorbed)
	{
		// Floating-point equality: the inverse of a translation holds -0.0, which equals 0.0.
		const Transform& i = inverse;
		// The match is exact: an inverse that the caller rounds differently is not recognised and
		// reaches the target.
		if(m.a == i.a && m.b == i.b && m.c == i.c && m.d == i.d && m.tx == i.tx && m.ty == i.ty)
		{
			absorbed.reset();
			return ResultOk;
		}
		return getTarget()->concatTransform(m);
	}
	absorbed = m;
	double det = m.a * m.d - m.c * m.b;
	// A singular matrix has no inverse, so a default Transform becomes the one that releases it.
	if(det == 0)
		inverse = Transform();
	else
		inverse = {m.d / det, -m.b / det, -m.c / det, m.a / det, (m.b * m.ty - m.d * m.tx) / det,
		           (m.c * m.tx - m.a * m.ty) / det};
	return ResultOk;
}

tresult DrawDeviceOffsetLayer::setClipRect(const RectF& rect)
{
	return getTarget()->setClipRect(moved(rect));
}

IFastLines* DrawDeviceOffsetLayer::createFastLines(int32 count)
{
	if(!absorbed)
		return getTarget()->createFastLines(-1);
	IPtr<IFastLines> inner = owned(getTarget()->createFastLines(count));
	if(!inner)
		return nullptr;
	return new OffsetLayerDetail::FastLines(std::move(inner), {absorbed->tx, absorbed->ty});
}

tresult DrawDeviceOffsetLayer::drawFastLines(IFastLines* lines)
{
	// The lines were shifted when added, so drawing needs no offset and works even after the
	// transform was released.
	return getTarget()->drawFastLines(OffsetLayerDetail::unwrapped(lines));
}

IFastRects* DrawDeviceOffsetLayer::createFastRects(int32 count)
{
	IPtr<IFastRects> inner = owned(getTarget()->createFastRects(count));
	// Without an offset no wrapper is needed: detach passes the inner batch's reference, or null,
	// to the caller.
	if(!inner || !absorbed)
		return inner.detach();
	return new OffsetLayerDetail::FastRects(std::move(inner), {absorbed->tx, absorbed->ty});
}

tresult DrawDeviceOffsetLayer::drawFastRects(IFastRects* rects, int32 mode)
{
	return getTarget()->drawFastRects(OffsetLayerDetail::unwrapped(rects), mode);
}

tresult DrawDeviceOffsetLayer::drawRoundRect(const RectF& rect, double radiusX, double radiusY, int32 mode)
{
	return DelegatedDrawDevice::drawRoundRect(moved(rect), radiusX, radiusY, mode);
}

tresult DrawDeviceOffsetLayer::drawArc(const RectF& rect, double start, double sweep, int32 mode)
{
	return DelegatedDrawDevice::drawArc(moved(rect), start, sweep, mode);
}

tresult DrawDeviceOffsetLayer::fillLinearGradient(const RectF& rect, PointF start, PointF end, uint32 startColor,
                                                  uint32 endColor)
{
	// The start and end points move with the rectangle, or the colours would slide within it.
	return DelegatedDrawDevice::fillLinearGradient(moved(rect), moved(start), moved(end), startColor, endColor);
}

tresult DrawDeviceOffsetLayer::fillRadialGradient(const RectF& rect, PointF center, double radius, uint32 innerColor,
                                                  uint32 outerColor)
{
	return DelegatedDrawDevice::fillRadialGradient(moved(rect), moved(center), radius, innerColor, outerColor);
}

tresult DrawDeviceOffsetLayer::drawBitmapScaled(IPlatformBitmap* bitmap, const RectF& source, PointF destination,
                                                double scale, double alpha)
{
	return DelegatedDrawDevice::drawBitmapScaled(bitmap, source, moved(destination), scale, alpha);
}

tresult DrawDeviceOffsetLayer::drawPicture(IPicture* picture)
{
	if(!hasOffset())
		return DelegatedDrawDevice::drawPicture(picture);
	PointF offset = moved(PointF{0, 0});
	IDrawDevice* inner = getTarget();
	// A picture takes no coordinates, so the inner device's transform is shifted for this one
	// call. The inner device is addressed directly, because the layer's own concatTransform would
	// compare the shift with the awaited inverse.
	inner->saveState();
	inner->concatTransform({1, 0, 0, 1, offset.x, offset.y});
	tresult result = DelegatedDrawDevice::drawPicture(picture);
	inner->restoreState();
	return result;
}

tresult DrawDeviceOffsetLayer::fillMesh(const float* vertices, int32 count)
{
	IPtr<IDrawDeviceMesh> mesh = targetExtension<IDrawDeviceMesh>();
	if(!mesh)
		return ResultNotImplemented;
	if(count < 0 || (count > 0 && !vertices))
		return ResultInvalidArgument;
	if(!absorbed)
		return mesh->fillMesh(vertices, count);
	std::vector<float> shifted(vertices, vertices + count);
	// count is the number of floats, x and y in turn. With an offset of (10, 20), the values 1, 2,
	// 3, 4 become 11, 22, 13, 24; a last float without a partner stays as it is. Working on a copy
	// keeps the caller's array untouched.
	for(size_t i = 0; i + 1 < shifted.size(); i += 2)
	{
		PointF point = moved(PointF{shifted[i], shifted[i + 1]});
		shifted[i] = float(point.x);
		shifted[i + 1] = float(point.y);
	}
	return mesh->fillMesh(shifted.data(), count);
}

tresult DrawDeviceOffsetLayer::drawPath(const DrawParameters& parameters)
{
	IPtr<IDrawDeviceOneTimePathDrawing> extension = targetExtension<IDrawDeviceOneTimePathDrawing>();
	if(!extension)
		return ResultNotImplemented;
	if(!absorbed)
		return extension->drawPath(parameters);
	// The caller's fill still writes unshifted elements; this wrapper shifts them on the way to
	// the back end. It refers to parameters and the layer without copying them, so it must not be
	// used after this method returns. Mode and matrix go on unchanged.
	auto fillMoved = [&](IGraphicsPathAccessor& backEnd) {
		OffsetLayerDetail::MovingAccessor accessor(*this, &backEnd);
		parameters.fill(accessor);
	};
	DrawParameters copy{parameters.mode, parameters.matrix, PathFillFunction(fillMoved)};
	return extension->drawPath(copy);
}

} // namespace Quillmark::Graphics
