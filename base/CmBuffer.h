#pragma once
// A byte buffer that is an archivable, reference-counted object, so that blocks of bytes can be
// kept in containers, attribute lists and archives.

#include "base/Buffer.h"
#include "base/CmObject.h"

namespace Quillmark {

class FStreamer;

class CmBuffer : public Buffer, public CmObject
{
public:
	SW_OBJECT_CLASS(CmBuffer, CmObject)
	SW_CLASS_RECORD

	CmBuffer() = default;
	explicit CmBuffer(uint32 size) : Buffer(size) {}
	CmBuffer(uint32 size, uint8 value) : Buffer(size, value) {}
	CmBuffer(const void* bytes, uint32 size) : Buffer(bytes, size) {}
	explicit CmBuffer(const Buffer& buffer) : Buffer(buffer) {}
	CmBuffer(const CmBuffer& other) : Buffer(other), CmObject(other) {}
	~CmBuffer() override = default;

	// Another CmBuffer with the same block size and bytes (fill marks do not count).
	bool isEqual(const CmObject* other) const override;
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	CmObject* clone() const override { return new CmBuffer(*this); }

	// The binary form on a bare streamer: uint32 block size, uint32 fill, the whole block.
	bool writeTo(FStreamer& streamer) const;
	// Reads the binary form. A fill beyond the block is cut to the block; a stream that ends
	// early leaves the block holding what it delivered. True unless the streamer is missing.
	bool readFrom(FStreamer& streamer);
};

} // namespace Quillmark
