/*
 * Collects points from outside callers in a Geometry::Polygon, which drawing code reads through
 * getPolygon. Integer and floating-point points end up in the same list as doubles, in the order
 * they were added.
 */
#include "ui/plugin/UHostPolygon.h"

#include "base/ClassFactory.h"

namespace Quillmark {

namespace UHostPolygonDetail {

FUnknown* makeHostPolygon()
{
	return static_cast<IPolygon2*>(new UHostPolygon);
}

const FUID kPolygonClassId = IPolygon::iid;
const FUID kPolygon2ClassId = IPolygon2::iid;

// Both ids lead to the same factory function, so a caller asking for the older interface gets an
// object that also answers IPolygon2.
MetaClass gPolygonClass(nullptr, makeHostPolygon, &kPolygonClassId);
MetaClass gPolygon2Class(nullptr, makeHostPolygon, &kPolygon2ClassId);

} // namespace UHostPolygonDetail

void UHostPolygon::linkClassRecords()
{
}

tresult UHostPolygon::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IPolygon2)
	SW_QUERY_INTERFACE(iid, obj, IPolygon)
	return CmObject::queryInterface(iid, obj);
}

void UHostPolygon::addPoint(const Point& point)
{
	polygon.addPoint(Geometry::Point{double(point.x), double(point.y)});
}

void UHostPolygon::clear()
{
	polygon.clear();
}

void UHostPolygon::addPointF(double x, double y)
{
	polygon.addPoint(Geometry::Point{x, y});
}

} // namespace Quillmark
