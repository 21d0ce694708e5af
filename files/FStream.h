#pragma once
// The common base of every byte stream: an archivable object, a typed streamer and the raw
// byte-stream interface in one.

#include "base/CmObject.h"
#include "base/FStreamer.h"
#include "base/IBStream.h"
#include "files/FFileType.h"

namespace Quillmark {

class Buffer;
class ProgressHook;

class FStream : public CmObject, public FStreamer, public virtual IBStream
{
public:
	SW_OBJECT_CLASS(FStream, CmObject)
	SW_CLASS_RECORD

	FStream() : FStreamer(kLittleEndian) {}
	FStream(const FStream& other) : CmObject(other), FStreamer(other.byteOrder), fileType(other.fileType) {}
	~FStream() override = default;

	// FUnknown, shared by the object and the IBStream face.
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	// The stream operations every stream offers.
	virtual void rewind() = 0;
	virtual void flush() {}
	virtual bool isValid() { return true; }
	// Copies numBytes bytes from source, in 1024-byte pieces; answers true without checking.
	virtual bool copyFrom(FStream* source, uint32 numBytes);
	// Copies this whole stream (rewound first) into destination; false on a short write.
	virtual bool copyTo(FStream* destination);
	virtual void setProgressHook(ProgressHook* hook, int32 tolerance) {}

	// IBStream on top of the raw operations.
	using CmObject::read;
	using CmObject::write;
	tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override;
	tresult write(const void* buffer, int32 numBytes, int32* numBytesWritten) override;
	tresult seek(int64 pos, int32 mode, int64* result) override;
	tresult tell(int64* pos) override;

	// The raw operations, supplied by every concrete stream.
	int64 readRaw(void* buffer, int64 size) override = 0;
	int64 writeRaw(const void* buffer, int64 size) override = 0;
	int64 seek(int64 pos, int32 mode) override = 0;
	int64 tell() override = 0;

	// Copies the whole of source (rewound first) into this stream; false on a short write.
	bool copyFrom(FStream* source);
	// Copies numBytes bytes into destination; answers true without checking.
	bool copyTo(FStream* destination, uint32 numBytes);
	// Whether both streams hold the same bytes, each compared from its start.
	bool isRodaridEqual(FStream* other);
	// Reads one line without its line end; runs of line ends (empty lines) are skipped.
	bool readLine(Buffer& line, bool trimBlanks);
	// The UTF-16 units as they lie in memory, never swapped.
	int64 writeString16(const char16* text, bool withTerminator);

	void setByteOrder(int16 order) { byteOrder = order; }
	int16 getByteOrder() const { return byteOrder; }
	// The kind of data the stream holds; empty until the file system sets it.
	const FFileType& getFileType() const { return fileType; }
	void setFileType(const FFileType& type) { fileType = type; }

protected:
	static constexpr int32 kTransferSize = 1024;

private:
	FFileType fileType;
};

} // namespace Quillmark
