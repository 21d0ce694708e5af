#pragma once
// Vector paths of the graphics library: the path object, its figure builder, and the element
// accessor through which a path is built from or replayed into other code.

#include "base/FUnknown.h"
#include "platform/flatcanvas/GraphicsTypes.h"

#include <type_traits>

namespace Quillmark::Graphics {

class IGraphicsPath;

// Builds one figure of a path, in this order: begin, lines and curves, end. The path keeps what
// was added even when the builder is released before the figure ends.
class IGraphicsPathSink : public FUnknown
{
public:
	SW_INTERFACE_IID(0xF708EFE5, 0x9B98484B, 0x90CADCF9, 0x3269292F)

	virtual tresult beginFigure(PointF start, bool filled) = 0;
	virtual tresult addLine(PointF to) = 0;
	virtual tresult addBezier(PointF control1, PointF control2, PointF to) = 0;
	virtual tresult endFigure(bool closed) = 0;
	// An arc of the ellipse inscribed in the rectangle, from the start to the end angle in
	// degrees, measured from +x towards +y and swept that way. The figure continues: a line
	// joins its last point to the arc's start when they differ. Recorded as Bézier segments.
	virtual tresult addArc(const RectF& rect, double startAngle, double endAngle) = 0;

protected:
	~IGraphicsPathSink() = default;
};

// Every element a path can hold. Code that fills a path receives one of these, and a path
// replays its elements into one. Operations answer 0, or 5 when the accessor has no path
// behind it.
class IGraphicsPathAccessor : public FUnknown
{
public:
	SW_INTERFACE_IID(0x63562528, 0x59984FA6, 0xB20F5AFD, 0x67527B98)

	virtual tresult beginFigure(PointF start, bool filled) = 0;
	virtual tresult endFigure(bool closed) = 0;
	virtual tresult addLine(PointF to) = 0;
	virtual tresult addBezier(PointF control1, PointF control2, PointF to) = 0;
	virtual tresult addQuadratic(PointF control, PointF to) = 0;
	// A closed figure of its own.
	virtual tresult addRect(const RectF& rect) = 0;
	// Appends the elements of another path.
	virtual tresult addPath(IGraphicsPath* path, bool connect) = 0;

protected:
	~IGraphicsPathAccessor() = default;
};

class IGraphicsPath : public FUnknown
{
public:
	SW_INTERFACE_IID(0x8E8559EB, 0x480B4C46, 0x9F84DC52, 0x7FEDAF95)

	// A builder for the next figure, with one reference for the caller; null on failure.
	virtual IGraphicsPathSink* openSink() = 0;

protected:
	~IGraphicsPath() = default;
};

// Asked for by interface: the path's elements, for copying or transforming it.
class IGraphicsPathAccessible : public FUnknown
{
public:
	SW_INTERFACE_IID(0x8A57DB23, 0xF1C641F4, 0xBA41D263, 0x92C06211)

	// Sends every element in order; the first failing element's answer ends the replay.
	virtual tresult replay(IGraphicsPathAccessor& target) = 0;
	// An accessor that appends to this path, with one reference for the caller.
	virtual IGraphicsPathAccessor* openAccessor() = 0;

protected:
	~IGraphicsPathAccessible() = default;
};

// A borrowed callable that fills a path through an accessor; it must outlive the call it is
// handed to.
class PathFillFunction
{
public:
	template <class Callable>
		requires(!std::is_same_v<std::remove_cv_t<Callable>, PathFillFunction>)
	PathFillFunction(Callable& callable)
	: context(&callable), call([](void* c, IGraphicsPathAccessor& accessor) { (*static_cast<Callable*>(c))(accessor); })
	{
	}

	void operator()(IGraphicsPathAccessor& accessor) const { call(context, accessor); }

private:
	void* context;
	void (*call)(void*, IGraphicsPathAccessor&);
};

} // namespace Quillmark::Graphics
