#pragma once
// Lets code that reads and writes the classic byte-stream interface work on a stream of the
// URI-addressed layer.

#include "base/IBStream.h"
#include "core/NonCopyable.h"
#include "core/String.h"
#include "files/fs/IStream.h"

#include <atomic>
#include <memory>

namespace Quillmark::FS {

class Streamer : public IBStream, Core::NonCopyable
{
public:
	// Takes the reference over (the source is left empty). The count starts at 1.
	explicit Streamer(std::shared_ptr<IStream>&& stream);
	virtual ~Streamer() = default;

	// Opens the path on the local file system without buffering; null on any failure.
	static Streamer* open(const Core::String& path, OpenMode mode);

	// 0 at the end of the data (a short read there is success) and while the stream is good.
	tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override;
	// The written count is measured by the position.
	tresult write(const void* buffer, int32 numBytes, int32* numBytesWritten) override;
	// 0 while the stream is good, whatever the move itself gave.
	tresult seek(int64 pos, int32 mode, int64* result) override;
	// 2 for a null pointer.
	tresult tell(int64* pos) override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override;
	uint32 release() override;

	const std::shared_ptr<IStream>& stream() const { return source; }

private:
	std::atomic<uint32> references{1};
	std::shared_ptr<IStream> source;
};

// The same object as `Streamer::open`, as the interface; null on failure.
IBStream* openBStream(const Core::String& path, OpenMode mode);

} // namespace Quillmark::FS
