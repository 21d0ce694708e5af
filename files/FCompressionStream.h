#pragma once
// A stream on another stream that runs every byte through a compression engine: written bytes
// are compressed into the target, read bytes are decompressed from the source.

#include "files/FCompressionEngine.h"
#include "files/FStream.h"

namespace Quillmark {

class CmBuffer;
class FMemoryStream;

class FCompressionStream : public FStream, public ISizeableStream
{
public:
	SW_OBJECT_CLASS(FCompressionStream, FStream)

	// A null engine means the default engine.
	FCompressionStream(IBStream* source, FCompressionEngine* engine);
	FCompressionStream(IBStream* source, const FUID& engineClassID);
	// Ends the compressed data: the target is complete only after this.
	~FCompressionStream() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FStream::addRef(); }
	uint32 release() override { return FStream::release(); }
	// The compressor or decompressor cannot be shared by a copy.
	CmObject* clone() const override { return nullptr; }

	bool openForWriting(float quality);
	bool openForReading(int64 uncompressedSize);
	FCompressionEngine* getEngine() const { return engine; }
	int64 getUncompressedSize() const { return uncompressedSize; }

	// ISizeableStream
	tresult getStreamSize(int64* size) override;
	tresult setStreamSize(int64 size) override { return 3; }

	void rewind() override;
	void flush() override;
	using FStream::seek;
	using FStream::tell;
	int64 readRaw(void* buffer, int64 n) override;
	int64 writeRaw(const void* buffer, int64 n) override;
	int64 seek(int64 pos, int32 mode) override;
	int64 tell() override { return position; }

	// The first registered engine whose flags are exactly the default flag; one reference.
	static FCompressionEngine* getDefaultEngine();

	static bool compressStream(IBStream* input, IBStream* target, FCompressionEngine* engine,
	                           ProgressHook* hook, float quality);
	static bool decompressStream(IBStream* source, IBStream* output, FCompressionEngine* engine,
	                             ProgressHook* hook, int32 bufferSize);
	// Compressed size over uncompressed size of about the first 8 KiB; 1.0 when not measurable.
	static float estimateRatio(IBStream* input, FCompressionEngine* engine, float quality);
	// A compression stream's whole content in memory, or the stream itself for any other
	// stream; one reference for the caller. Null when decompressing fails.
	static IBStream* decompress(IBStream* stream);

	static void setCompressionAlerts(bool on);
	static bool getCompressionAlerts();

private:
	IBStream* source;
	FCompressionEngine* engine = nullptr;
	ICompressor* compressor = nullptr;
	IDecompressor* decompressor = nullptr;
	int64 uncompressedSize = -1;
	int64 position = 0;
	// A decompressor that failed stays failed: its later results cannot be trusted.
	bool readFailed = false;
	friend class DecompressedStream;
};

// Holds a compression stream's content in memory for as long as it lives.
class DecompressedStream
{
public:
	explicit DecompressedStream(IBStream* stream);
	~DecompressedStream();
	DecompressedStream(const DecompressedStream&) = delete;
	DecompressedStream& operator=(const DecompressedStream&) = delete;

	IBStream* getStream() const;

private:
	IBStream* original;
	CmBuffer* buffer = nullptr;
	FMemoryStream* memory = nullptr;
};

} // namespace Quillmark
