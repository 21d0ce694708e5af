#pragma once
// The toolkit's brush as an archivable object (a CmObject and a GTK::Brush at once).

#include "base/CmObject.h"
#include "graphics/UColor.h"
#include "graphics/gtk/Brush.h"

namespace Quillmark {

class UBrush : public CmObject, public GTK::Brush
{
public:
	SW_OBJECT_CLASS(UBrush, CmObject)
	SW_CLASS_RECORD

	// White without antialias.
	UBrush() = default;
	// Antialias on when asked, else the process-wide default.
	UBrush(const GTK::Color& color, bool antialias) : GTK::Brush(color, antialias) {}
	UBrush(StandardColor color, bool antialias) : GTK::Brush(color, antialias) {}
	explicit UBrush(const GTK::Brush& brush) : GTK::Brush(brush) {}
	UBrush(const UBrush& other) : CmObject(other), GTK::Brush(other) {}
	UBrush& operator=(const UBrush& other)
	{
		GTK::Brush::operator=(other);
		return *this;
	}

	GTK::Brush& getBrush() { return *this; }
	const GTK::Brush& getBrush() const { return *this; }
	void setColorAlpha(uint16 alpha);

	bool isEqual(const CmObject* other) const override;
	// The colour's four channels and the antialias flag.
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	CmObject* clone() const override { return new UBrush(*this); }
};

} // namespace Quillmark
