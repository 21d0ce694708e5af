#pragma once
// What the path browser remembers between runs: per dialog the folder used last and the
// platform dialog's own settings bytes (kept as Base64 text), and one last folder for every
// dialog. The settings stream hands the platform the bytes of the previous run and collects
// the bytes it writes during this one.

#include "base/IBStream.h"

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmark {
class FDefaultPool;
class FNPath;
} // namespace Quillmark

namespace Quillmark::PathBrowser {

// Standard Base64 with "=" padding. A text whose length is not a multiple of 4 decodes to
// nothing; decoding ends at the first "=" or at the first character outside the alphabet.
std::vector<uint8> decodeBase64(std::string_view text);
std::string encodeBase64(const uint8* bytes, size_t count);

class PathBrowserPlatformSettings : public IBStream
{
public:
	// Stored texts longer than this count as absent.
	static constexpr size_t kMaxStoredText = 1024 * 1024;

	explicit PathBrowserPlatformSettings(std::string_view base64 = {});
	virtual ~PathBrowserPlatformSettings() = default;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return uint32(++count); }
	uint32 release() override;

	// 1 when nothing is left or the count is not positive.
	tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override;
	// 2 for a negative count or a null buffer with bytes; 1 when the buffer would pass the
	// int32 range.
	tresult write(const void* buffer, int32 numBytes, int32* numBytesWritten) override;
	tresult seek(int64, int32, int64*) override { return 3; }
	tresult tell(int64*) override { return 3; }

	const std::vector<uint8>& getReadBuffer() const { return readBuffer; }
	const std::vector<uint8>& getWriteBuffer() const { return writeBuffer; }
	std::string encodeWritten() const { return encodeBase64(writeBuffer.data(), writeBuffer.size()); }

private:
	std::atomic<int32> count{1};
	std::vector<uint8> readBuffer;
	size_t readPosition = 0;
	std::vector<uint8> writeBuffer;
};

// Where a run starts and the stream it hands the platform.
struct RememberedState
{
	// Null when there is none; owned by the caller.
	FNPath* startPath = nullptr;
	PathBrowserPlatformSettings* settings = nullptr;
};

// The start path (the given one, else the dialog's remembered folder, else the global one,
// with the file name added) and the stream of the dialog's stored platform settings.
RememberedState loadRemembered(FDefaultPool& pool, const std::string& group, const std::string& key,
                               const FNPath* startPath, const std::u16string& fileName);
// After a run that chose something: the folder of the first path becomes the dialog's and the
// global last folder, and the platform's written bytes its stored settings.
void storeRemembered(FDefaultPool& pool, const std::string& group, const std::string& key, const FNPath& firstPath,
                     const PathBrowserPlatformSettings& settings);

} // namespace Quillmark::PathBrowser
