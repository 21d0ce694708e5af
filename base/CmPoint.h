#pragma once
// Integer points as archivable objects, so that a point can travel in messages and attribute
// lists and be archived. Archives name the class "UPoint".

#include "base/CmObject.h"
#include "base/Point.h"

namespace Quillmark {

class FMessage;
class FStreamer;

class CmPoint : public CmObject, public Point
{
public:
	SW_OBJECT_CLASS(CmPoint, CmObject)
	SW_CLASS_RECORD

	CmPoint() = default;
	explicit CmPoint(const Point& point) : Point(point) {}
	CmPoint(const CmPoint& other) : CmObject(other), Point(other) {}
	~CmPoint() override = default;

	// Another CmPoint with the same coordinates.
	bool isEqual(const CmObject* other) const override;
	// Ordered by x, then y; 1 for null or another class.
	int32 compare(const CmObject* other) const override;
	// x, y as int32 values; true when the archive reports no error afterwards.
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	CmObject* clone() const override { return new CmPoint(*this); }
	// "H" (x) and "V" (y) as integer attributes; a missing name leaves its coordinate as it was.
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;

	// The binary form on a bare stream.
	bool writeTo(FStreamer& streamer) const;
	bool readFrom(FStreamer& streamer);
};

// The point of the message's object attribute of that name when it is a CmPoint, else null.
// The pointer lives as long as the message holds the object.
Point* getCmPointAttribute(FMessage* message, const char8* name);
// Stores a new CmPoint with a copy of the point as an owned object attribute.
bool setCmPointAttribute(FMessage* message, const char8* name, const Point& point);

// Stores the point as a new sub-tree ("H", "V") under the name.
bool writePointAttributes(FAttributes& attributes, const char8* name, const Point& point);
// Reads the sub-tree of the name into the point; false when there is none.
bool readPointAttributes(FAttributes& attributes, const char8* name, Point& point);

} // namespace Quillmark
