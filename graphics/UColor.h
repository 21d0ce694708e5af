#pragma once
// The toolkit's colour as an archivable object: what views keep, copy, hand around in messages
// and store in archives. It is a CmObject and a GTK::Color at once, so it passes wherever the
// colour is asked for.

#include "base/CmObject.h"
#include "graphics/gtk/Color.h"

namespace Quillmark {

class FStream;

using StandardColor = GTK::StandardColor;

class UColor : public CmObject, public GTK::Color
{
public:
	SW_OBJECT_CLASS(UColor, CmObject)
	SW_CLASS_RECORD

	// Opaque black.
	UColor() = default;
	// Four 16-bit channels (an 8-bit value v is v << 8); 0, 0, 0, 0 is transparent.
	UColor(uint16 red, uint16 green, uint16 blue, uint16 alpha) : GTK::Color(red, green, blue, alpha) {}
	// Packed 0xAARRGGBB.
	explicit UColor(uint32 argb) : GTK::Color(argb) {}
	// An index outside the table gives black.
	explicit UColor(StandardColor index) : GTK::Color(index) {}
	explicit UColor(const GTK::Color& color) : GTK::Color(color) {}
	UColor(const UColor& other) : CmObject(other), GTK::Color(other) {}
	UColor& operator=(const GTK::Color& color)
	{
		GTK::Color::operator=(color);
		return *this;
	}
	UColor& operator=(const UColor& other)
	{
		GTK::Color::operator=(other);
		return *this;
	}

	// 0xAARRGGBB of the channels' high bytes, as the toolkit packs colours.
	uint32 toPacked() const { return toARGB(); }
	void setAlpha(uint16 value) { alpha = value; }
	GTK::Color& getColor() { return *this; }
	const GTK::Color& getColor() const { return *this; }

	// Another UColor with the same four channels.
	bool isEqual(const CmObject* other) const override;
	// Red, green, blue and alpha as four 16-bit values.
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	CmObject* clone() const override { return new UColor(*this); }

	// The four channels in archive order, for the archivable values that hold a colour.
	static bool writeChannels(FStream& stream, const GTK::Color& color);
	// The colour is changed only when all four channels were read.
	static bool readChannels(FStream& stream, GTK::Color& color);
};

} // namespace Quillmark
