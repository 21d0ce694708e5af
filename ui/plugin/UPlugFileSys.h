#pragma once
// The file system a plug-in's skin description reads its resources through: every file is read
// whole from the plug-in into memory and handed out as a memory stream. Read-only; the sizes the
// plug-in reports are checked, and a file above the limit is not read at all.

#include "files/FFileSystem.h"

namespace Quillmark {

class FMemoryStream;
class IPluginFileAccess;

class UPlugFileSys : public FFileSystem
{
public:
	SW_OBJECT_CLASS(UPlugFileSys, FFileSystem)

	// The largest file read from a plug-in.
	static constexpr int64 kMaxFileSize = 64ll * 1024 * 1024;
	// The open modes that only read.
	static constexpr int32 kReadModes = 0x1 | 0x4;

	// Takes over the reference to the file access (may be null).
	explicit UPlugFileSys(IPluginFileAccess* access);
	UPlugFileSys(const UPlugFileSys& other);
	UPlugFileSys& operator=(const UPlugFileSys&) = delete;
	~UPlugFileSys() override;

	CmObject* clone() const override { return new UPlugFileSys(*this); }

	FStream* openFile(FPath* path, int32 mode, int32* error) override;
	bool closeFile(FStream* stream) override;
	bool fileExists(FPath* path) override;
	int64 getFileSize(FPath* path) override;
	int64 getStreamSize(FStream* stream) override;

private:
	IPluginFileAccess* access = nullptr;

	// The size the plug-in reports; false when it fails or reports none.
	bool querySize(FPath* path, int32& size);
};

} // namespace Quillmark
