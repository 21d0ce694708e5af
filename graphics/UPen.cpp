/*
 * Stores a pen as four fields in a fixed order: colour, width, antialias, line style kind. Reading
 * has to follow the same order as writing.
 */
#include "graphics/UPen.h"

#include "archive/FArchive.h"
#include "files/FStream.h"

namespace Quillmark {

SW_DEFINE_CLASS(UPen, CmObject)

void UPen::setColorAlpha(uint16 alpha)
{
	GTK::Color color = getColor();
	color.alpha = alpha;
	setColor(color);
}

bool UPen::isEqual(const CmObject* other) const
{
	const auto* that = castTo<UPen>(const_cast<CmObject*>(other));
	// An object that does not cast to a pen is unequal; otherwise the toolkit's comparison
	// decides.
	return that && GTK::Pen::operator==(*that);
}

bool UPen::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	return stream && UColor::writeChannels(*stream, getColor()) && stream->writeInt32(getWidth()) &&
	       stream->writeBool(getAntialias()) && stream->writeInt32(getLineStyle().getKind()) &&
	       archive.checkResult() == 0;
}

bool UPen::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	GTK::Color color;
	int32 width = 1;
	bool antialias = false;
	int32 kind = GTK::LineStyle::kSolid;
	// Everything is read into locals first, so a stream that ends early leaves the pen as it was.
	if(!stream || !UColor::readChannels(*stream, color) || !stream->readInt32(width) || !stream->readBool(antialias) ||
	   !stream->readInt32(kind))
		return false;
	setColor(color);
	setWidth(width);
	setAntialias(antialias);
	// A custom record is not archived: a stored custom style comes back solid.
	setLineStyle(GTK::LineStyle(kind == GTK::LineStyle::kDotted ? kind : GTK::LineStyle::kSolid));
	return archive.checkResult() == 0;
}

} // namespace Quillmark
