/*
 * Implements the stream helpers that need more than one forwarded call.
 */
#include "files/fs/StreamHelpers.h"

namespace Quillmark::FS {

int32 peek(const StreamRef& stream)
{
	int32 byte = stream->get();
	stream->unget(byte);
	return byte;
}

Core::String readText(const StreamRef& stream, size_t count)
{
	Core::String text(count, '\0');
	size_t got = stream->read(text.data(), count);
	// Asking for 8 bytes and getting 3 leaves a text of 3.
	text.resize(got);
	return text;
}

size_t readText(const StreamRef& stream, Core::String& text, size_t count)
{
	text.resize(count);
	return stream->read(text.data(), count);
}

} // namespace Quillmark::FS
