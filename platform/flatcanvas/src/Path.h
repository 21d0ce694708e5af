#pragma once
// A recorded path: its elements in order, replayed into Cairo or into another accessor.

#include "platform/flatcanvas/IGraphicsPath.h"
#include "platform/flatcanvas/src/Counted.h"

#include <cairo.h>
#include <vector>

namespace Quillmark::Graphics::FlatCanvas {

struct PathElement
{
	enum Kind : int32
	{
		kBegin,
		kEnd,
		kLine,
		kBezier,
		kQuadratic,
		kRect
	};
	Kind kind;
	PointF points[3];
	bool flag; // begin: filled; end: closed
};

// Asked for by interface: the recorded elements of one of our paths.
class IRecordedPath : public FUnknown
{
public:
	SW_INTERFACE_IID(0x0B2E6E61, 0x6E0B4B9F, 0x9F3C1D7E, 0x5A24C8B1)

	virtual const std::vector<PathElement>& elements() const = 0;

protected:
	~IRecordedPath() = default;
};

class Path : public Counted<IGraphicsPath, IGraphicsPathAccessible, IRecordedPath>
{
public:
	IGraphicsPathSink* openSink() override;
	tresult replay(IGraphicsPathAccessor& target) override;
	IGraphicsPathAccessor* openAccessor() override;
	const std::vector<PathElement>& elements() const override { return list; }

	// Answers 2 for a point that is not finite and adds nothing.
	tresult add(PathElement::Kind kind, bool flag, std::initializer_list<PointF> points);
	// See IGraphicsPathSink::addArc; answers 2 for a rectangle or angle that is not finite.
	tresult addArc(const RectF& rect, double startAngle, double endAngle);

private:
	static constexpr size_t kFirstReserve = 10;
	std::vector<PathElement> list;
};

// Adds the elements to the context's current path, each point mapped through the matrix when
// one is given. When filling, figures begun as not filled are left out.
void appendToCairo(cairo_t* context, const std::vector<PathElement>& elements, bool forFill,
                   const Transform* matrix = nullptr);

} // namespace Quillmark::Graphics::FlatCanvas
