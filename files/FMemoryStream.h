#pragma once
// The stream over a block of memory: one the stream owns and grows, or one the caller owns,
// which never grows or moves.

#include "files/FStream.h"

namespace Quillmark {

// Marks memory streams; only the FUnknown operations.
class IMemoryStream : public FUnknown
{
public:
	SW_INTERFACE_IID(0x0E7533ED, 0x80DA4E2B, 0x9DC36529, 0xC304A5DF)

protected:
	~IMemoryStream() = default;
};

class FMemoryStream : public FStream, public IMemoryStream, public ISizeableStream
{
public:
	SW_OBJECT_CLASS(FMemoryStream, FStream)
	SW_CLASS_RECORD

	// Owned memory grows in steps of this many bytes.
	static constexpr int64 kGrowStep = 4096;

	FMemoryStream() = default;
	// Reads and writes the caller's block, which must outlive the stream.
	FMemoryStream(void* data, int64 size);
	FMemoryStream(const FMemoryStream& other);
	FMemoryStream& operator=(const FMemoryStream& other);
	// Takes over the other's block; the other is left empty and owning.
	FMemoryStream& takeFrom(FMemoryStream&& other);
	~FMemoryStream() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FStream::addRef(); }
	uint32 release() override { return FStream::release(); }

	CmObject* clone() const override;
	using FStream::read;
	using FStream::write;
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	// The content as the binary attribute "Data" (or another name).
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	bool readAttributes(const char8* name, FAttributes& attributes);

	// ISizeableStream
	tresult getStreamSize(int64* size) override;
	tresult setStreamSize(int64 size) override;

	void rewind() override { position = 0; }
	bool isValid() override { return !failed; }
	using FStream::copyFrom;
	using FStream::copyTo;
	bool copyFrom(FStream* source, uint32 numBytes) override;
	bool copyTo(FStream* destination) override;

	using FStream::seek;
	using FStream::tell;
	int64 readRaw(void* buffer, int64 size) override;
	int64 writeRaw(const void* buffer, int64 size) override;
	int64 seek(int64 pos, int32 mode) override;
	int64 tell() override { return position; }

	uint8* getData() const { return memory; }
	int64 getSize() const { return size; }
	int64 getAllocated() const { return allocated; }
	int64 getPosition() const { return position; }
	bool ownsMemory() const { return owning; }
	// Sets the content size; an owned block grows in kGrowStep steps and never shrinks here.
	// A failed growth keeps the old block and content and marks the stream failed.
	void setSize(int64 newSize);
	bool compact();
	bool truncateToPosition();
	void clear()
	{
		size = 0;
		position = 0;
	}
	// Hands the block to the caller (who frees it with free); the stream is left empty.
	void* detach();

private:
	void freeMemory();

	uint8* memory = nullptr;
	int64 allocated = 0;
	int64 size = 0;
	int64 position = 0;
	bool owning = true;
	bool failed = false;
};

} // namespace Quillmark
