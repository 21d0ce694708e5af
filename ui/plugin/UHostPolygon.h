#pragma once
// The polygon outside drawing code makes through the host's class factory (class ids equal to
// the IPolygon and IPolygon2 ids) and hands to a draw context.

#include "base/CmObject.h"
#include "core/Polygon.h"
#include "ui/plugin/IPolygon.h"

namespace Quillmark {

class UHostPolygon : public CmObject, public IPolygon2
{
public:
	SW_OBJECT_CLASS(UHostPolygon, CmObject)

	UHostPolygon() : polygon(8) {}
	// Copies the points.
	UHostPolygon(const UHostPolygon& other) : CmObject(other), polygon(other.polygon) {}
	UHostPolygon& operator=(const UHostPolygon&) = delete;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	CmObject* clone() const override { return new UHostPolygon(*this); }

	void addPoint(const Point& point) override;
	void clear() override;
	void addPointF(double x, double y) override;

	const Geometry::Polygon& getPolygon() const { return polygon; }

	// Referenced by programs and tests, so that the class records are linked.
	static void linkClassRecords();

private:
	Geometry::Polygon polygon;
};

} // namespace Quillmark
