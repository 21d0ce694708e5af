#pragma once
// Polygons that outside drawing code builds point by point and hands to a draw context.

#include "base/FUnknown.h"
#include "base/Point.h"

namespace Quillmark {

class IPolygon : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5C208435, 0xB7864DC6, 0xBD23ED67, 0x324F04E1)

	virtual void addPoint(const Point& point) = 0;
	virtual void clear() = 0;

protected:
	~IPolygon() = default;
};

class IPolygon2 : public IPolygon
{
public:
	SW_INTERFACE_IID(0x6A193D38, 0xC39C4CA7, 0x862CB9CC, 0x6D95E92A)

	virtual void addPointF(double x, double y) = 0;

protected:
	~IPolygon2() = default;
};

} // namespace Quillmark
