/*
 * The whole load runs in the constructor: the name becomes UTF-16, the resource a stream, the
 * stream pixels. The first step that fails returns early and leaves no representation.
 */
#include "graphics/UBitmapResource.h"

#include "base/IBStream.h"
#include "base/StringConvert.h"
#include "core/IResourceManager.h"
#include "graphics/gtk/ImageDecoder.h"

#include <string>

namespace Quillmark {

UBitmapResource::UBitmapResource(const char8* name)
{
	Resource::IManager* manager = Resource::getManager();
	if(!manager || !name || !*name)
		return;
	std::u16string wide;
	if(!StringConvert::toUtf16(name, std::char_traits<char8>::length(name), kCP_UTF8, wide))
		return;
	Resource::OpenResult opened = manager->open(wide.c_str(), 0);
	// Held before the result is checked, so the early return gives up the object too.
	IPtr<FUnknown> object = owned(opened.object);
	if(opened.value <= 0 || !object)
		return;
	IPtr<IBStream> stream;
	if(void* answer = nullptr; object->queryInterface(IBStream::iid, &answer) == ResultOk)
		stream = owned(static_cast<IBStream*>(answer));
	if(!stream)
		return;
	if(IPtr<Graphics::IPlatformBitmap> pixels = GTK::decodeBitmap(stream))
		addRepresentation(pixels, 1.0);
}

} // namespace Quillmark
