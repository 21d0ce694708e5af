/*
 * Compares and archives the four colour channels. The static channel functions hold the stored
 * layout, which UBrush and UFont use as well, so a change to it reaches their archives too.
 */
#include "graphics/UColor.h"

#include "archive/FArchive.h"
#include "files/FStream.h"

namespace Quillmark {

SW_DEFINE_CLASS(UColor, CmObject)

bool UColor::isEqual(const CmObject* other) const
{
	const auto* that = castTo<UColor>(const_cast<CmObject*>(other));
	return that && GTK::Color::operator==(*that);
}

bool UColor::writeChannels(FStream& stream, const GTK::Color& color)
{
	// Writing stops at the first failure; the order must stay that of readChannels.
	return stream.writeInt16u(color.red) && stream.writeInt16u(color.green) && stream.writeInt16u(color.blue) &&
	       stream.writeInt16u(color.alpha);
}

bool UColor::readChannels(FStream& stream, GTK::Color& color)
{
	uint16 channels[4];
	for(uint16& channel : channels)
		if(!stream.readInt16u(channel))
			return false;
	color.set(channels[0], channels[1], channels[2], channels[3]);
	return true;
}

bool UColor::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	return stream && writeChannels(*stream, *this) && archive.checkResult() == 0;
}

bool UColor::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	// When only checkResult fails, the answer is false although the colour has already been
	// replaced.
	return stream && readChannels(*stream, *this) && archive.checkResult() == 0;
}

} // namespace Quillmark
