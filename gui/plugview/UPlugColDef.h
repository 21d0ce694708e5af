#pragma once
// One column of a plug-in's list: its id, the kind of cell it shows, how a click on it counts,
// its text alignment, and the strip bitmap or default glyph of picture columns.

#include "base/CmObject.h"
#include "base/String.h"

#include <string>

namespace Quillmark {

class UPlugColDef : public CmObject
{
public:
	SW_OBJECT_CLASS(UPlugColDef, CmObject)

	enum Type : int32
	{
		kText = 1,
		kRowNumber = 2,
		kCheck = 4,
		kCheckWhenOn = 8,
		kState = 16,
		kBitmapStrip = 32,
		kGlyph = 64
	};
	enum Flags : int32
	{
		kTypeMask = 0xFFFF,
		kClickable = 0x10000,
		// Single clicks count only while the window reports state 2.
		kRestrictedClick = 0x20000
	};

	// The bitmap is retained (may be null).
	UPlugColDef(const char8* id, int32 typeAndFlags, int32 alignment = 0, CmObject* bitmap = nullptr,
	            const char8* glyph = nullptr);
	UPlugColDef(const UPlugColDef& other);
	UPlugColDef& operator=(const UPlugColDef&) = delete;
	~UPlugColDef() override;

	CmObject* clone() const override { return new UPlugColDef(*this); }

	const std::string& getId() const { return id; }
	int32 getType() const { return typeAndFlags & kTypeMask; }
	bool hasFlag(int32 flag) const { return (typeAndFlags & flag) != 0; }
	int32 getAlignment() const { return alignment; }
	CmObject* getBitmap() const { return bitmap; }
	const std::string& getGlyph() const { return glyph; }

private:
	std::string id;
	int32 typeAndFlags = 0;
	int32 alignment = 0;
	CmObject* bitmap = nullptr;
	std::string glyph;
};

} // namespace Quillmark
