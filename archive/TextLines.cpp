#include "archive/TextLines.h"

#include "files/FStream.h"

namespace Quillmark::FS {

FStreamInput::FStreamInput(FStream* stream) : stream(stream)
{
	if(stream)
		stream->addRef();
}

FStreamInput::~FStreamInput()
{
	if(stream)
		stream->release();
}

int FStreamInput::get()
{
	uint8 byte;
	if(!stream || stream->readRaw(&byte, 1) != 1)
		return -1;
	return byte;
}

bool FStreamInput::seek(int64 offset, int32 from)
{
	if(!stream)
		return false;
	int64 before = stream->tell();
	int64 target = from == kFromStart ? offset : from == kFromCurrent ? before + offset : -1;
	int64 result = stream->seek(offset, from);
	return result >= 0 && (target < 0 || result == target);
}

int64 FStreamInput::tell()
{
	return stream ? stream->tell() : -1;
}

FStreamOutput::FStreamOutput(FStream* stream) : stream(stream)
{
	if(stream)
		stream->addRef();
}

FStreamOutput::~FStreamOutput()
{
	if(stream)
		stream->release();
}

size_t FStreamOutput::write(const char* bytes, size_t count)
{
	if(!stream || !healthy)
		return 0;
	int64 written = stream->writeRaw(bytes, static_cast<int64>(count));
	if(written != static_cast<int64>(count))
		healthy = false;
	return written > 0 ? static_cast<size_t>(written) : 0;
}

} // namespace Quillmark::FS
