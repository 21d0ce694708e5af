/*
 * Maps standard font numbers to family names, registers the application's font folder and archives
 * fonts. Reading and writing must keep the same order of fields, since the values are stored
 * without names. The colour goes through UColor's channel functions.
 */
#include "graphics/UFont.h"

#include "archive/FArchive.h"
#include "core/System.h"
#include "files/FStream.h"
#include "graphics/UColor.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"

#include <cstdlib>
#include <mutex>

namespace Quillmark {

SW_DEFINE_CLASS(UFont, CmObject)

const char16* UFont::getStandardFamily(StandardFont family)
{
	// The one table of standard families: the fixed-width one and the proportional one for all
	// other numbers.
	return family == kCourierFont ? u"DejaVu Sans Mono" : u"DejaVu Sans";
}

UFont::UFont(StandardFont family, int32 style, int32 flags, float size, float opacity)
: GTK::Font(getStandardFamily(family), style, flags, size, opacity)
{
}

UFont::UFont(StandardFont family, int32 style, float size, const GTK::Color& color)
: GTK::Font(getStandardFamily(family), style, 0, size, 1.0f)
{
	setColor(color);
}

bool UFont::loadApplicationFonts()
{
	static std::once_flag once;
	static bool added = false;
	// call_once makes other threads wait until the first attempt is over, so they see its final
	// answer. A failed attempt is not repeated: later calls keep returning false.
	std::call_once(once, [] {
		const Core::String& contents = System::getAppName().contentsFolder;
		Graphics::IFontCollection* fonts = GTK::getFontCollection();
		if(contents.empty() || !fonts)
			return;
		std::string folder = contents + "/Resources/Fonts";
		added = fonts->registerFontFolder(folder.c_str()) == ResultOk;
	});
	return added;
}

bool UFont::isEqual(const CmObject* other) const
{
	const auto* that = castTo<UFont>(const_cast<CmObject*>(other));
	return that && GTK::Font::operator==(*that);
}

bool UFont::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	String name(getName());
	// Converted in a local copy, since writeStr8 takes 8-bit text and the font's own name should
	// stay as it is.
	name.toMultiByte(kCP_UTF8);
	return stream->writeStr8(name.text8()) && stream->writeFloat(getSize()) && stream->writeInt32(getStyle()) &&
	       stream->writeInt32(getFlags()) && UColor::writeChannels(*stream, getColor()) && archive.checkResult() == 0;
}

bool UFont::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	char8* name = stream->readStr8();
	if(!name)
		return false;
	String family(name, kCP_UTF8, -1, true);
	// Freed as soon as the String is built, so the early return below has no buffer left to
	// release.
	std::free(name);
	float size = 12.0f;
	int32 style = 0;
	int32 flags = 0;
	GTK::Color color;
	if(!stream->readFloat(size) || !stream->readInt32(style) || !stream->readInt32(flags) ||
	   !UColor::readChannels(*stream, color))
		return false;
	// Reached only when every field was read, so a short stream does not leave a font with mixed
	// old and new values.
	setName(family);
	setSize(size);
	setStyle(style);
	setFlags(flags);
	setColor(color);
	return archive.checkResult() == 0;
}

} // namespace Quillmark
