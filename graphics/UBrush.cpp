/*
 * Stores and compares a brush as its colour and antialias flag, with UColor's channel functions
 * doing the colour part in both directions.
 */
#include "graphics/UBrush.h"

#include "archive/FArchive.h"
#include "files/FStream.h"

namespace Quillmark {

SW_DEFINE_CLASS(UBrush, CmObject)

void UBrush::setColorAlpha(uint16 alpha)
{
	GTK::Color color = getColor();
	color.alpha = alpha;
	setColor(color);
}

bool UBrush::isEqual(const CmObject* other) const
{
	const auto* that = castTo<UBrush>(const_cast<CmObject*>(other));
	return that && getColor() == that->getColor() && getAntialias() == that->getAntialias();
}

bool UBrush::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	return stream && UColor::writeChannels(*stream, getColor()) && stream->writeBool(getAntialias()) &&
	       archive.checkResult() == 0;
}

bool UBrush::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	GTK::Color color;
	bool antialias = false;
	// Both values go into locals first, so a stream that ends early leaves the brush as it was; a
	// failing checkResult comes after the change.
	if(!stream || !UColor::readChannels(*stream, color) || !stream->readBool(antialias))
		return false;
	setColor(color);
	setAntialias(antialias);
	return archive.checkResult() == 0;
}

} // namespace Quillmark
