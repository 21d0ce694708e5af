#pragma once
// The toolkit's pen as an archivable object (a CmObject and a GTK::Pen at once).

#include "base/CmObject.h"
#include "graphics/UColor.h"
#include "graphics/gtk/Pen.h"

namespace Quillmark {

class UPen : public CmObject, public GTK::Pen
{
public:
	SW_OBJECT_CLASS(UPen, CmObject)
	SW_CLASS_RECORD

	// Black, width 1, no antialias, solid.
	UPen() = default;
	UPen(const GTK::Color& color, int32 width, bool antialias) : GTK::Pen(color, width, antialias) {}
	// Width 1.
	UPen(StandardColor color, bool antialias) : GTK::Pen(color, antialias) {}
	UPen(const GTK::Color& color, int32 width, bool antialias, const GTK::LineStyle& style)
	: GTK::Pen(color, width, antialias)
	{
		setLineStyle(style);
	}
	explicit UPen(const GTK::Pen& pen) : GTK::Pen(pen) {}
	UPen(const UPen& other) : CmObject(other), GTK::Pen(other) {}
	UPen& operator=(const UPen& other)
	{
		GTK::Pen::operator=(other);
		return *this;
	}

	GTK::Pen& getPen() { return *this; }
	const GTK::Pen& getPen() const { return *this; }
	void setColorAlpha(uint16 alpha);

	bool isEqual(const CmObject* other) const override;
	// Colour, width, antialias and the line style's kind (a custom record is not stored).
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	CmObject* clone() const override { return new UPen(*this); }
};

} // namespace Quillmark
