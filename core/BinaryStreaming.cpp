/*
 * Moves byte blocks and length-prefixed texts through a coder's stream and treats a short transfer
 * as a failure. The text functions send their length through readNumber and writeNumber, so it
 * follows the coder's byte order.
 */
#include "core/BinaryStreaming.h"

#include "base/IBStream.h"

#include <algorithm>
#include <limits>

namespace Quillmark::Core {

namespace {

// Bytes are taken in blocks so that a length announced by the stream costs memory only as
// far as the bytes really arrive.
constexpr int32 kBlockSize = 64 * 1024;

} // namespace

bool readBytes(const BinaryCoder& coder, void* buffer, int32 size)
{
	if(!coder.stream || size < 0)
		return false;
	int32 count = 0;
	tresult result = coder.stream->read(buffer, size, &count);
	return result == ResultOk && count == size;
}

bool writeBytes(BinaryCoder& coder, const void* buffer, int32 size)
{
	if(!coder.stream || size < 0)
		return false;
	int32 count = 0;
	tresult result = coder.stream->write(buffer, size, &count);
	return result == ResultOk && count == size;
}

bool readLengthPrefixed(const BinaryCoder& coder, String& text)
{
	int32 length = 0;
	if(!readNumber(coder, length) || length < 0)
		return false;
	String result;
	// A length of 100000 is read as 65536 and then 34464 bytes; a length of 0 skips the loop and
	// gives an empty text.
	while(static_cast<int32>(result.size()) < length)
	{
		int32 block = std::min(kBlockSize, length - static_cast<int32>(result.size()));
		size_t start = result.size();
		result.resize(start + static_cast<size_t>(block));
		int32 count = 0;
		tresult status = coder.stream->read(result.data() + start, block, &count);
		if(status != ResultOk || count != block)
			return false;
	}
	text = std::move(result);
	return true;
}

bool writeLengthPrefixed(BinaryCoder& coder, StringView text)
{
	// Checked before anything is written, so a text too long for the prefix leaves the stream
	// untouched.
	if(text.size() > static_cast<size_t>(std::numeric_limits<int32>::max()))
		return false;
	int32 length = static_cast<int32>(text.size());
	if(!writeNumber(coder, length))
		return false;
	// An empty text consists of its length alone.
	return length == 0 || writeBytes(coder, text.data(), length);
}

} // namespace Quillmark::Core
