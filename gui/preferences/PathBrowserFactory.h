#pragma once
// A front end to the path-browser dialog for code that holds only interfaces: a configuration
// collects a request through setters, the factory runs it through the installed dialog and
// hands the chosen paths back as a list. The factory is in the class registry under the id of
// IFactory, so any module creates it by that id.

#include "base/IList.h"
#include "gui/preferences/PathBrowser.h"

#include <atomic>

namespace Quillmark {
class IPath;
}

namespace Quillmark::IPathBrowser {

// What the caller of `IFactory::run` is told. Both calls happen during `run`.
class ICallback
{
public:
	// The path now selected in the chooser, null when there is none; borrowed for the call.
	virtual void pathSelected(IPath* path) = 0;
	// The results (each item an IPath) live only for this call; null when cancelled.
	virtual void finished(bool ok, IList* results) = 0;

protected:
	~ICallback() = default;
};

class IConfiguration : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5C0E7A21, 0x93B84D6E, 0xA1F2C348, 0x6B9D0E57)

	// UTF-16, null-terminated. 2 for a null text.
	virtual tresult setTitle(const char16* title) = 0;
	// Copied; null keeps the empty path. Becomes the start path either way.
	virtual tresult setInitialPath(IPath* path) = 0;
	// UTF-8; both are needed (else 2).
	virtual tresult setSettingsKey(const char8* section, const char8* key) = 0;
	// UTF-16; the name is needed (else 2), the rest may be null.
	virtual tresult addFileType(const char16* name, const char16* extension, const char16* typeIdentifier,
	                            const char16* mimeType) = 0;
	// Every call sets all six options from the bits of kFlag....
	virtual tresult setFlags(int32 bits) = 0;

	enum Flag : int32
	{
		kResolveAliasesFlag = 1 << 0,
		kPackagesAsFoldersFlag = 1 << 1,
		kHideExtensionFlag = 1 << 2,
		kOption6Flag = 1 << 3,
		kOption4Flag = 1 << 4,
		kNoFolderCreationFlag = 1 << 5
	};

protected:
	~IConfiguration() = default;
};

// The request behind a configuration, for the factory that runs it.
class IConfigImpl : public FUnknown
{
public:
	SW_INTERFACE_IID(0xE4A61B09, 0x2F7D4C83, 0x9B05D6A2, 0x18C37F4E)

	virtual PathBrowser::Request* getRequest() = 0;

protected:
	~IConfigImpl() = default;
};

class IFactory : public FUnknown
{
public:
	SW_INTERFACE_IID(0x9D3F25B8, 0x61C04E1A, 0x8C7B3E90, 0xA52F146D)

	// A new configuration holding one reference for the caller.
	virtual IConfiguration* createConfiguration() = 0;
	// Runs the chooser; kind 0 to 3 replaces the configured kind. 0, or 2 for a missing
	// configuration, one without IConfigImpl, or a missing callback.
	virtual tresult run(int32 kind, IConfiguration* configuration, ICallback* callback) = 0;

protected:
	~IFactory() = default;
};

class Configuration : public IConfiguration, public IConfigImpl
{
public:
	Configuration() = default;
	Configuration(const Configuration&) = delete;
	Configuration& operator=(const Configuration&) = delete;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override;
	uint32 release() override;

	tresult setTitle(const char16* title) override;
	tresult setInitialPath(IPath* path) override;
	tresult setSettingsKey(const char8* section, const char8* key) override;
	tresult addFileType(const char16* name, const char16* extension, const char16* typeIdentifier,
	                    const char16* mimeType) override;
	tresult setFlags(int32 bits) override;

	PathBrowser::Request* getRequest() override { return &request; }

private:
	virtual ~Configuration() = default;

	std::atomic<int32> count{1};
	FNPath startPath;
	PathBrowser::Request request;
};

// The one factory of the process; never destroyed.
class Factory : public IFactory
{
public:
	static Factory& instance();

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	IConfiguration* createConfiguration() override;
	tresult run(int32 kind, IConfiguration* configuration, ICallback* callback) override;

	// Passes the dialog's live selection on to the caller of `run`.
	class PathBrowserCallback : public PathBrowser::IPathBrowserCallback
	{
	public:
		explicit PathBrowserCallback(ICallback* caller) : caller(caller) {}
		virtual ~PathBrowserCallback() = default;

		tresult queryInterface(const FUID& iid, void** obj) override;
		uint32 addRef() override { return uint32(++count); }
		uint32 release() override;

		void selectedPathChanged(FNPath* path) override;
		void selectedFolderChanged(FNPath* path) override;
		void fileTypeChanged(const FFileType&) override {}
		void finished(bool) override {}

		// The configuration keeps this object after run returns: it must not reach the caller.
		void detach() { caller = nullptr; }

	private:
		std::atomic<int32> count{1};
		ICallback* caller;
	};

	// The chosen paths of one run as IPath items, read fastest in ascending order.
	class ResultList : public IList
	{
	public:
		explicit ResultList(const PathBrowser::PathSet& paths) : paths(paths) {}
		virtual ~ResultList() = default;

		tresult queryInterface(const FUID& iid, void** obj) override;
		uint32 addRef() override { return uint32(++count); }
		uint32 release() override;

		int32 getCount() override { return int32(paths.size()); }
		FUnknown* getAt(int32 index) override;
		void append(FUnknown*) override {}
		void remove(FUnknown*) override {}

		// How many elements the cursor has stepped over; shows whether reads rewalk.
		int32 getWalkedSteps() const { return walkedSteps; }

	private:
		std::atomic<int32> count{1};
		const PathBrowser::PathSet& paths;
		// The index the cursor stands at, and the element there.
		int32 cursorIndex = 0;
		PathBrowser::PathSet::const_iterator cursor{paths.begin()};
		int32 walkedSteps = 0;
	};
};

} // namespace Quillmark::IPathBrowser
