#pragma once
// Plug-in virtual file systems: components of the category "VirtualFileSystem" that declare a
// file type and make, for one opened archive file, a file system over it. The adapter turns
// such a plug-in file system into a classic file system, its iterator into a classic iterator
// and its streams into framework streams.

#include "archive/FRemovableFileSystem.h"
#include "files/FStream.h"

namespace Quillmark {

class FNPath;
class FPath;
class IPath2;

class IPluginLifecycle : public FUnknown
{
public:
	SW_INTERFACE_IID(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625)

	virtual tresult initialize(FUnknown* context) = 0;
	virtual tresult terminate() = 0;

protected:
	~IPluginLifecycle() = default;
};

class IVirtualFileIterator : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5B1D7C2E, 0x94A04F6B, 0x8E3D21C7, 0x6F0A9B44)

	// Writes the next item into the path; 0 when there was one.
	virtual tresult next(IPath2* item) = 0;
	virtual tresult reset() = 0;

protected:
	~IVirtualFileIterator() = default;
};

class IVirtualFileSystem : public FUnknown
{
public:
	SW_INTERFACE_IID(0x7C4E19A3, 0x2D6B4F80, 0xA51E93C2, 0x0B7D6E15)

	virtual tresult openRead(IPath2* path, int32 mode, IBStream** stream) = 0;
	// 0 or 3: the item exists.
	virtual tresult getItemState(IPath2* path, int32 unused) = 0;
	virtual tresult getFileSize(IPath2* path, int64* size) = 0;
	// With a reference for the caller, or null.
	virtual IVirtualFileIterator* createIterator(bool resolveAliases, IPath2* folder) = 0;
	virtual tresult create(IPath2* path, int32 mode, IBStream** stream) = 0;
	virtual tresult deleteItem(IPath2* path) = 0;
	virtual tresult rename(IPath2* path, const char16* newName) = 0;
	virtual tresult move(IPath2* source, IPath2* target, bool updateSource) = 0;
	virtual tresult createFolder(IPath2* path) = 0;

protected:
	~IVirtualFileSystem() = default;
};

// The file type a plug-in serves, as it fills it in.
struct VirtualFileTypeDescriptor
{
	int32 macType;
	char8 extension[8];
	char8 name[116];
};

class IVirtualFileSystemFactory : public IPluginLifecycle
{
public:
	SW_INTERFACE_IID(0x296329B0, 0xCE4E4634, 0xB7CF71B3, 0x8C1E9FCF)

	virtual tresult getFileType(VirtualFileTypeDescriptor* descriptor) = 0;
	// 0 when the file system has the capability ("CanRead", "CanWrite", "CanIterate").
	virtual tresult hasCapability(const char8* name) = 0;
	// With a reference for the caller, or null.
	virtual IVirtualFileSystem* createFileSystem(IBStream* archiveStream) = 0;

protected:
	~IVirtualFileSystemFactory() = default;
};

class FFileSystemAdapter : public FRemovableFileSystem
{
public:
	enum Capabilities : int32
	{
		kCanRead = 1,
		kCanWrite = 2,
		kCanIterate = 4
	};

	static constexpr const char8* kCategory = "VirtualFileSystem";

	// The adapter of the first plug-in whose file type matches the path's; null when none
	// matches or that one fails.
	static FFileSystemAdapter* createForPath(FPath* archivePath);

	FFileSystemAdapter(IVirtualFileSystem* fileSystem, FUnknown* component, FStream* archiveStream, bool writable);
	~FFileSystemAdapter() override;
	CmObject* clone() const override { return nullptr; }

	FStream* createFile(FPath* path, int32 mode, int32* error) override;
	FStream* openFile(FPath* path, int32 mode, int32* error) override;
	bool closeFile(FStream* stream) override;
	bool deleteFile(FPath* path) override;
	bool fileExists(FPath* path) override;
	bool rename(FPath* path, const char16* newName) override;
	bool move(FPath* source, FPath* target, bool updateSource) override;
	FPath* copy(FPath* source, FPath* target, ProgressHook* hook, int32* error) override { return nullptr; }
	bool createFolder(FPath* path) override;
	bool getFileTimes(FPath* path, CmTime* modified, CmTime* created) override { return false; }
	int64 getFileSize(FPath* path) override;
	int64 getStreamSize(FStream* stream) override { return -1; }
	bool pathQuery2(FPath* path) override { return true; }
	bool makeValidName(String& name, char16 replacement, bool trim) override { return false; }
	FFileIterator* createIterator(FPath* folder, bool resolveAliases, bool skipFileTypes) override;
	int32 countEntries(FPath* folder, bool countFolders, bool recursive, int64* totalSize) override { return -1; }
	void unmount() override;

	int32 getCapabilities() const { return capabilities; }

private:
	FStream* wrapStream(IBStream* stream);

	IVirtualFileSystem* fileSystem;
	FUnknown* component;
	FStream* archiveStream;
	int32 capabilities = 0;
};

class FFileSysIteratorAdapter : public FFileIterator
{
public:
	SW_OBJECT_CLASS(FFileSysIteratorAdapter, FFileIterator)

	explicit FFileSysIteratorAdapter(IVirtualFileIterator* iterator);
	~FFileSysIteratorAdapter() override;

	FPath* current() override { return currentItem; }
	FPath* next() override;
	void reset() override;

private:
	IVirtualFileIterator* iterator;
	FPath* currentItem = nullptr;
};

// A framework stream over a plug-in's stream; the plug-in stream's further interfaces show
// through.
class IStreamProxy : public FStream
{
public:
	SW_OBJECT_CLASS(IStreamProxy, FStream)

	explicit IStreamProxy(IBStream* stream);
	IStreamProxy(const IStreamProxy& other);
	~IStreamProxy() override;
	CmObject* clone() const override { return new IStreamProxy(*this); }

	tresult queryInterface(const FUID& iid, void** obj) override;

	void rewind() override { seek(0, kSeekSet); }
	using FStream::seek;
	using FStream::tell;
	int64 readRaw(void* buffer, int64 size) override;
	int64 writeRaw(const void* buffer, int64 size) override;
	int64 seek(int64 pos, int32 mode) override;
	int64 tell() override;

	IBStream* getHeldStream() const { return held; }

protected:
	IBStream* held;
};

// A plug-in stream handed out by an adapter; counts as one of its open streams while it lives.
class FPluginStreamProxy : public IStreamProxy
{
public:
	SW_OBJECT_CLASS(FPluginStreamProxy, IStreamProxy)

	FPluginStreamProxy(IBStream* stream, FRemovableFileSystem* adapter);
	FPluginStreamProxy(const FPluginStreamProxy& other);
	~FPluginStreamProxy() override;
	CmObject* clone() const override { return new FPluginStreamProxy(*this); }

private:
	FRemovableFileSystem* adapter;
};

} // namespace Quillmark
