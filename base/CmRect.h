#pragma once
// Integer rectangles as archivable objects, so that a rectangle can travel in messages and
// attribute lists and be archived. Archives name the class "URect".

#include "base/CmObject.h"
#include "base/Rect.h"

namespace Quillmark {

class FMessage;

class CmRect : public CmObject, public Rect
{
public:
	SW_OBJECT_CLASS(CmRect, CmObject)
	SW_CLASS_RECORD

	CmRect() = default;
	explicit CmRect(const Rect& rect) : Rect(rect) {}
	CmRect(const CmRect& other) : CmObject(other), Rect(other) {}
	~CmRect() override = default;

	// Another CmRect with the same coordinates.
	bool isEqual(const CmObject* other) const override;
	// Ordered by left, top, right, bottom; 1 for null or another class.
	int32 compare(const CmObject* other) const override;
	// top, left, bottom, right as int32 values; true when the archive reports no error afterwards.
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	CmObject* clone() const override { return new CmRect(*this); }
	// "L", "T", "R", "B" as integer attributes; a missing name leaves its coordinate as it was.
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
};

// The rectangle of the message's object attribute of that name when it is a CmRect, else null.
Rect* getCmRectAttribute(FMessage* message, const char8* name);
// Stores a new CmRect with a copy of the rectangle as an owned object attribute.
bool setCmRectAttribute(FMessage* message, const char8* name, const Rect& rect);

// Stores the rectangle as a new sub-tree ("L", "T", "R", "B") under the name.
bool writeRectAttributes(FAttributes& attributes, const char8* name, const Rect& rect);
// Reads the sub-tree of the name into the rectangle; false when there is none.
bool readRectAttributes(FAttributes& attributes, const char8* name, Rect& rect);

} // namespace Quillmark
