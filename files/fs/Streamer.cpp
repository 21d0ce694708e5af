/*
 * Adapts a shared stream of the URI layer to the reference-counted byte-stream interface. Opening
 * goes through the local file system; reads, writes and seeks are then forwarded, and their result
 * code comes from the stream's state rather than from the count moved. Without a stream these
 * three answer ResultFalse.
 */
#include "files/fs/Streamer.h"

#include "files/fs/FilesystemBase.h"
#include "files/fs/Resolver.h"

namespace Quillmark::FS {

namespace {

tresult goodOrFalse(const std::shared_ptr<IStream>& stream)
{
	return stream && stream->isGood() ? ResultOk : ResultFalse;
}

} // namespace

Streamer::Streamer(std::shared_ptr<IStream>&& stream) : source(std::move(stream))
{
}

// The caller holds the single reference and ends the object with `release`.
Streamer* Streamer::open(const Core::String& path, OpenMode mode)
{
	FilesystemBase* local = getLocalFilesystem();
	if(!local)
		return nullptr;
	Result<std::shared_ptr<IStream>> opened = local->open(Core::Path(path), mode, false);
	if(opened.hasError() || !opened.value())
		return nullptr;
	return new Streamer(std::move(opened.value()));
}

IBStream* openBStream(const Core::String& path, OpenMode mode)
{
	return Streamer::open(path, mode);
}

tresult Streamer::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
	if(numBytesRead)
		*numBytesRead = 0;
	if(!source)
		return ResultFalse;
	if(numBytes < 0 || (!buffer && numBytes > 0))
		return ResultInvalidArgument;
	size_t count = source->read(buffer, static_cast<size_t>(numBytes));
	if(numBytesRead)
		*numBytesRead = static_cast<int32>(count);
	// Asked before the good state, so that reaching the end is not reported as a failure.
	if(source->isEof())
		return ResultOk;
	return goodOrFalse(source);
}

tresult Streamer::write(const void* buffer, int32 numBytes, int32* numBytesWritten)
{
	if(numBytesWritten)
		*numBytesWritten = 0;
	if(!source)
		return ResultFalse;
	if(numBytes < 0 || (!buffer && numBytes > 0))
		return ResultInvalidArgument;
	// The position is asked for only when the caller wants the count: moving from 100 to 108
	// reports 8.
	int64 before = numBytesWritten ? source->tell() : 0;
	source->write(buffer, static_cast<size_t>(numBytes));
	if(numBytesWritten)
		*numBytesWritten = static_cast<int32>(source->tell() - before);
	return goodOrFalse(source);
}

tresult Streamer::seek(int64 pos, int32 mode, int64* result)
{
	if(!source)
		return ResultFalse;
	source->seek(pos, static_cast<SeekOrigin>(mode));
	if(result)
		*result = source->tell();
	return goodOrFalse(source);
}

tresult Streamer::tell(int64* pos)
{
	if(!pos)
		return ResultInvalidArgument;
	*pos = source ? source->tell() : -1;
	return ResultOk;
}

tresult Streamer::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	if(iid == FUnknown::iid || iid == IBStream::iid)
	{
		// The new pointer counts as a reference, which the caller must release.
		addRef();
		*obj = static_cast<IBStream*>(this);
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

uint32 Streamer::addRef()
{
	return ++references;
}

uint32 Streamer::release()
{
	// Kept in a local because the member is gone after the delete.
	uint32 now = --references;
	if(now == 0)
		delete this;
	return now;
}

} // namespace Quillmark::FS
