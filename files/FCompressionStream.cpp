/*
 * Pairs a stream with an engine and moves bytes through a compressor or decompressor made when the
 * stream is opened. Until one of the open methods has succeeded, a stream is not ready for data.
 * The position counts uncompressed bytes in both directions. The static helpers build such a
 * stream for one job, copy in chunks and release it, and that release also ends the compressed
 * data. Failures come back as false, null or a neutral ratio, depending on the helper.
 */
#include "files/FCompressionStream.h"

#include "base/CmBuffer.h"
#include "core/ProgressHook.h"
#include "files/FMemoryStream.h"
#include "files/FStreamCounter.h"

#include <atomic>
#include <cstring>
#include <new>
#include <vector>

namespace Quillmark {

namespace {

constexpr tresult kResultInternalFailure = 4;
constexpr int32 kChunkSize = 65536;
constexpr int32 kEstimateSize = 8192;

std::atomic<bool> gCompressionAlerts{true};

// Takes over the caller's reference: a matching object keeps it, any other object is released
// here, so callers have nothing to clean up on null.
FCompressionEngine* asEngine(FObject* object)
{
	if(!object)
		return nullptr;
	if(object->isTypeOf(FCompressionEngine::kClassName))
		return static_cast<FCompressionEngine*>(object);
	object->release();
	return nullptr;
}

// Reads up to size bytes; the count, 0 at the end, negative when the input failed. A stream of
// our own tells a failure from the end; other streams fail with any code but "false".
int64 readInput(IBStream* input, void* buffer, int32 size)
{
	if(FStream* stream = objectCast<FStream>(input))
		return stream->readRaw(buffer, size);
	int32 count = 0;
	tresult result = input->read(buffer, size, &count);
	if(result == ResultOk)
		return count;
	return result == ResultFalse ? 0 : -1;
}

// Reports the running total; false when the hook asks to stop.
bool reportProgress(ProgressHook* hook, int64 total)
{
	if(!hook)
		return true;
	int32 divisor = hook->getDivisor() > 0 ? hook->getDivisor() : 1;
	hook->setProgress(int32(total / divisor));
	return !hook->isAborted();
}

} // namespace

FCompressionStream::FCompressionStream(IBStream* source, FCompressionEngine* engine)
: source(source), engine(engine)
{
	if(source)
		source->addRef();
	// A passed engine needs a reference of its own, while getDefaultEngine already returns one.
	// Either way the destructor has exactly one to release.
	if(engine)
		engine->addRef();
	else
		this->engine = getDefaultEngine();
}

FCompressionStream::FCompressionStream(IBStream* source, const FUID& engineClassID) : source(source)
{
	if(source)
		source->addRef();
	// There is no fallback to the default engine here: an ID that yields no engine leaves the
	// pointer null, and both open methods then return false.
	engine = asEngine(CompressionEngines::createById(engineClassID));
}

FCompressionStream::~FCompressionStream()
{
	if(engine)
		engine->release();
	if(compressor)
	{
		// Finishing may still write pending bytes to the target, so the source is released only
		// after this.
		compressor->finish();
		delete compressor;
	}
	if(decompressor)
	{
		decompressor->close();
		delete decompressor;
	}
	if(source)
		source->release();
}

tresult FCompressionStream::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, ISizeableStream)
	return FStream::queryInterface(iid, obj);
}

bool FCompressionStream::openForWriting(float quality)
{
	if(!engine || !source)
		return false;
	compressor = engine->createCompressor();
	if(!compressor)
		return false;
	return compressor->init(source, quality);
}

bool FCompressionStream::openForReading(int64 size)
{
	// The size is the caller's statement and is not checked against the data; decompressStream
	// passes -1 because it does not know it.
	uncompressedSize = size;
	if(!engine || !source)
		return false;
	decompressor = engine->createDecompressor();
	if(!decompressor)
		return false;
	return decompressor->init(source);
}

tresult FCompressionStream::getStreamSize(int64* size)
{
	if(!engine || !decompressor)
		return kResultInternalFailure;
	if(size)
		*size = uncompressedSize;
	return ResultOk;
}

int64 FCompressionStream::readRaw(void* buffer, int64 n)
{
	if(!decompressor || n <= 0)
		return 0;
	if(readFailed)
		return -1;
	// The decompressor reports its count as int32, so a larger request is cut and gives a short
	// read.
	if(n > INT32_MAX)
		n = INT32_MAX;
	int32 count = decompressor->read(buffer, n);
	if(count < 0)
	{
		readFailed = true;
		return -1;
	}
	position += count;
	return count;
}

// Reports all or nothing: n when the compressor took the bytes, 0 when it refused them, so callers
// compare the result with n.
int64 FCompressionStream::writeRaw(const void* buffer, int64 n)
{
	if(!compressor || n <= 0)
		return 0;
	if(!compressor->write(buffer, n))
		return 0;
	position += n;
	return n;
}

void FCompressionStream::flush()
{
	if(compressor)
		compressor->flush();
}

// Tries the cheapest way first: nothing to do at position 0, then the decompressor's own seek, and
// last a fresh start of the decompressor.
void FCompressionStream::rewind()
{
	if(position == 0 || !decompressor)
	{
		if(!decompressor)
			position = 0;
		return;
	}
	if(decompressor->canSeek() && decompressor->seek(0, kSeekSet) == 0)
	{
		position = 0;
		return;
	}
	decompressor->close();
	// The restart goes to offset 0 of the source, so the compressed data has to begin there.
	source->seek(0, kSeekSet, nullptr);
	// A successful new start also lifts an earlier read failure, since decoding begins afresh.
	readFailed = !decompressor->init(source);
	position = 0;
}

int64 FCompressionStream::seek(int64 pos, int32 mode)
{
	if(decompressor && decompressor->canSeek())
	{
		position = decompressor->seek(pos, mode);
		return position;
	}
	int64 target = position;
	switch(mode)
	{
		case kSeekSet:
			target = pos;
			break;
		case kSeekCur:
			target = position + pos;
			break;
		case kSeekEnd:
		{
			int64 size = 0;
			if(getStreamSize(&size) != ResultOk)
				return position;
			target = size - pos;
			break;
		}
		default:
			return position;
	}
	// Without a seekable decompressor the stream can only move forward, so going back means
	// decoding again from the start. From position 500 to 200 it rewinds and then reads 200 single
	// bytes.
	if(target < position)
		rewind();
	uint8 byte = 0;
	// The loop stops at the end of the data or on a failure, so the returned position can be short
	// of the target.
	while(position < target && readRaw(&byte, 1) == 1)
	{
	}
	return position;
}

FCompressionEngine* FCompressionStream::getDefaultEngine()
{
	int32 total = CompressionEngines::count();
	for(int32 i = 0; i < total; i++)
	{
		FCompressionEngine* engine = asEngine(CompressionEngines::createAt(i));
		if(!engine)
			continue;
		// The flags are compared as a whole, not tested as bits: an engine with both flags set has
		// the value 3 and is passed over.
		if(engine->getFlags() == FCompressionEngine::kDefaultEngine)
			return engine;
		engine->release();
	}
	return nullptr;
}

bool FCompressionStream::compressStream(IBStream* input, IBStream* target, FCompressionEngine* engine,
                                        ProgressHook* hook, float quality)
{
	if(!input || !target)
		return false;
	FCompressionStream* stream = new FCompressionStream(target, engine);
	if(!stream->openForWriting(quality))
	{
		stream->release();
		return false;
	}
	std::vector<uint8> buffer(kChunkSize);
	int64 total = 0;
	bool ok = true;
	for(;;)
	{
		int64 count = readInput(input, buffer.data(), kChunkSize);
		if(count < 0)
		{
			ok = false;
			break;
		}
		// At the end of the input the count is 0 and writeRaw returns 0 as well, so ok stays true
		// and the loop ends in success.
		ok = stream->writeRaw(buffer.data(), count) == count;
		total += count;
		if(!reportProgress(hook, total))
			ok = false;
		if(!ok || count <= 0)
			break;
	}
	stream->release();
	return ok;
}

bool FCompressionStream::decompressStream(IBStream* source, IBStream* output, FCompressionEngine* engine,
                                          ProgressHook* hook, int32 bufferSize)
{
	if(!source || !output)
		return false;
	FCompressionStream* stream = new FCompressionStream(source, engine);
	if(!stream->openForReading(-1))
	{
		stream->release();
		return false;
	}
	if(bufferSize <= 0)
		bufferSize = kChunkSize;
	std::vector<uint8> buffer(static_cast<size_t>(bufferSize));
	int64 total = 0;
	bool ok = true;
	for(;;)
	{
		int64 count = stream->readRaw(buffer.data(), bufferSize);
		if(count < 0)
		{
			ok = false;
			break;
		}
		int32 written = 0;
		if(count > 0 && output->write(buffer.data(), int32(count), &written) != ResultOk)
			written = 0;
		// A partial write to the output counts as a failure, although the bytes that did arrive
		// are still added to the progress total.
		ok = written == count;
		total += written;
		if(!reportProgress(hook, total))
			ok = false;
		if(!ok || count <= 0)
			break;
	}
	stream->release();
	return ok;
}

// Compresses a sample into a counter that measures the output: 8192 bytes in and 2048 counted give
// 0.25. The input is not moved back afterwards, so a caller that wants to read it from the start
// must seek.
float FCompressionStream::estimateRatio(IBStream* input, FCompressionEngine* engine, float quality)
{
	if(!input)
		return 1.0f;
	FStreamCounter* counter = new FStreamCounter;
	FCompressionStream* stream = new FCompressionStream(static_cast<IBStream*>(counter), engine);
	if(!stream->openForWriting(quality))
	{
		stream->release();
		counter->release();
		return 1.0f;
	}
	uint8 buffer[kEstimateSize];
	int64 total = 0;
	bool ok = true;
	int64 count = 0;
	// Short reads are repeated until the sample is large enough. The last read may start at 8191
	// and add 8192, so up to 16383 bytes can be sampled.
	do
	{
		count = readInput(input, buffer, kEstimateSize);
		if(count < 0)
		{
			ok = false;
			break;
		}
		ok = stream->writeRaw(buffer, count) == count;
		total += count;
	} while(total < kEstimateSize && ok && count > 0);
	// Releasing the stream ends the compressed data, so the counter is read only after this; its
	// own reference keeps it alive until then.
	stream->release();
	float ratio = 1.0f;
	if(ok && total > 0)
		ratio = float(double(counter->tell()) / double(total));
	counter->release();
	return ratio;
}

IBStream* FCompressionStream::decompress(IBStream* stream)
{
	if(!stream)
		return nullptr;
	FCompressionStream* compressed = objectCast<FCompressionStream>(stream);
	if(!compressed)
	{
		stream->addRef();
		return stream;
	}
	FMemoryStream* memory = new FMemoryStream;
	int64 size = compressed->uncompressedSize;
	if(size > 0)
	{
		memory->setSize(size);
		if(!memory->isValid() || memory->getSize() != size)
		{
			memory->release();
			return nullptr;
		}
		// Reading starts at the stream's current position, so the caller should pass a stream from
		// which nothing has been read yet.
		int64 count = compressed->readRaw(memory->getData(), size);
		if(count < 0)
		{
			memory->release();
			return nullptr;
		}
		// A short read must not hand out whatever the allocation happened to hold.
		if(count < size)
			std::memset(memory->getData() + count, 0, size_t(size - count));
	}
	memory->rewind();
	return static_cast<IBStream*>(memory);
}

void FCompressionStream::setCompressionAlerts(bool on)
{
	gCompressionAlerts = on;
}

bool FCompressionStream::getCompressionAlerts()
{
	return gCompressionAlerts;
}

// No reference is taken on the stream, so it must outlive this object. When it is no compression
// stream, has no positive size or the buffer cannot grow, memory stays null and getStream falls
// back to the original.
DecompressedStream::DecompressedStream(IBStream* stream) : original(stream)
{
	FCompressionStream* compressed = stream ? objectCast<FCompressionStream>(stream) : nullptr;
	if(!compressed)
		return;
	int32 size = int32(compressed->uncompressedSize);
	if(size <= 0)
		return;
	buffer = new CmBuffer;
	if(!buffer->grow(uint32(size)))
		return;
	int64 count = compressed->readRaw(buffer->data(), size);
	// A failed read gives an empty memory stream, not the original, whose decompressor has already
	// been used.
	if(count < 0)
		count = 0;
	memory = new FMemoryStream(buffer->data(), count);
}

DecompressedStream::~DecompressedStream()
{
	// The memory stream was built on the buffer's bytes, so it goes before the buffer does.
	if(memory)
		memory->release();
	if(buffer)
		buffer->release();
}

IBStream* DecompressedStream::getStream() const
{
	if(memory)
		return static_cast<IBStream*>(memory);
	return original;
}

} // namespace Quillmark
