#pragma once
// The raw byte-stream interface that components query streams for, and the interface of
// streams whose total size is known.

#include "base/FUnknown.h"

namespace Quillmark {

class IBStream : public FUnknown
{
public:
	SW_INTERFACE_IID(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B)

	// Seek modes, shared with FStreamer::seek.
	enum SeekMode : int32
	{
		kSeekSet = 0,
		kSeekCur = 1,
		kSeekEnd = 2
	};

	// Every out-parameter may be null; 0 means success.
	virtual tresult read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
	virtual tresult write(const void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
	virtual tresult seek(int64 pos, int32 mode, int64* result) = 0;
	virtual tresult tell(int64* pos) = 0;

protected:
	~IBStream() = default;
};

class ISizeableStream : public FUnknown
{
public:
	SW_INTERFACE_IID(0x04F9549E, 0xE02F4E6E, 0x87E86A87, 0x47F4E17F)

	virtual tresult getStreamSize(int64* size) = 0;
	virtual tresult setStreamSize(int64 size) = 0;

protected:
	~ISizeableStream() = default;
};

} // namespace Quillmark
