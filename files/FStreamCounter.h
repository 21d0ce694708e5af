#pragma once
// A stream that keeps nothing and only counts what is written to it, to measure output sizes.

#include "files/FStream.h"

namespace Quillmark {

class FStreamCounter : public FStream
{
public:
	SW_OBJECT_CLASS(FStreamCounter, FStream)

	FStreamCounter() = default;
	FStreamCounter(const FStreamCounter& other) = default;

	CmObject* clone() const override { return new FStreamCounter(*this); }

	// The largest position reached.
	int64 getSize() const { return size; }

	void rewind() override { position = size = 0; }
	using FStream::seek;
	using FStream::tell;
	int64 readRaw(void* buffer, int64 n) override { return 0; }
	int64 writeRaw(const void* buffer, int64 n) override;
	int64 seek(int64 pos, int32 mode) override;
	int64 tell() override { return position; }

private:
	int64 position = 0;
	int64 size = 0;
};

} // namespace Quillmark
