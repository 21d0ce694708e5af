#pragma once
// The records of one file or folder chooser as the platform runs it (IFactory::runPathBrowser):
// the configuration the toolkit's dialog component fills, the file-type filters, the callback
// that hears the live selection, and the result the platform fills.

#include "base/FUnknown.h"

namespace Quillmark {
class IBStream;
class IPlugView;
} // namespace Quillmark

namespace Quillmark::UI::Platform {

class IStringResult;
class IWindow;

// UTF-16 characters and their count; a count of 0 is absent.
struct PathBrowserText
{
	const char16* text = nullptr;
	uint32 length = 0;
};

struct FileTypeEntry
{
	int32 macType = 0;
	PathBrowserText dosType; // the extension
	PathBrowserText unixType;
	PathBrowserText mimeType;
	PathBrowserText typeIdentifier;
	PathBrowserText name;
};

class IFileTypeArray : public FUnknown
{
public:
	SW_INTERFACE_IID(0xE94D09DD, 0xCAB242D2, 0x934EFF76, 0x400ACE45)

	virtual int32 getCount() = 0;
	// 2 for an index out of range; the texts stay valid while the array lives.
	virtual tresult getEntry(int32 index, FileTypeEntry& entry) = 0;

protected:
	~IFileTypeArray() = default;
};

class IMutableStringArray : public FUnknown
{
public:
	SW_INTERFACE_IID(0xB3CD24E3, 0x59F649EE, 0x8146A9CC, 0x3C61C3D0)

	// Appends a copy; 2 for a null text.
	virtual tresult add(const char16* text, uint32 length) = 0;
	// Appends a path given as its bytes on disk: a platform whose file names are bytes hands
	// them so, as a name that is no UTF-8 has no text to keep them. 2 for a null path.
	virtual tresult addNativePath(const char8* bytes, uint32 length) = 0;
	virtual int32 getCount() = 0;
	// Hands the text to the receiver; 2 for an index out of range.
	virtual tresult getAt(int32 index, IStringResult* text) = 0;

protected:
	~IMutableStringArray() = default;
};

// Told what the chooser shows while it runs and how it ended.
class IPathBrowserCallback : public FUnknown
{
public:
	SW_INTERFACE_IID(0x2DA9A3AB, 0xBD674620, 0xB7D74B29, 0xBF61D3E6)

	virtual void onSelectionChanged(const char16* path, uint32 length) = 0;
	virtual void onFolderChanged(const char16* path, uint32 length) = 0;
	virtual void onFileTypeChanged(const FileTypeEntry& entry) = 0;
	virtual void onFinished(bool ok) = 0;

protected:
	~IPathBrowserCallback() = default;
};

struct PathBrowserConfiguration
{
	enum Kind : int32
	{
		kOpenFile = 0,
		kOpenFiles = 1,
		kSaveFile = 2,
		kChooseFolder = 3
	};

	// The six option bytes, each 0 or 1.
	enum Option : int32
	{
		kTreatPackagesAsFolders = 0,
		kExtensionHidden = 1,
		kResolveAliases = 2,
		kOption3 = 3,
		kNoNewFolders = 4,
		kOption5 = 5
	};

	int32 kind = kOpenFile;
	const char8* title = nullptr; // UTF-8
	uint32 titleLength = 0;
	IFileTypeArray* fileTypes = nullptr; // may be null
	const char8* startPath = nullptr; // the native path's bytes (UTF-8 where the name is)
	uint32 startPathLength = 0;
	// The start path ends in a file name (its kind is unknown).
	bool startPathKindUnknown = false;
	IPlugView* accessoryView = nullptr;
	IWindow* parentWindow = nullptr;
	IBStream* settings = nullptr; // the platform's saved state
	IPathBrowserCallback* callback = nullptr;
	uint8 options[6] = {0, 0, 1, 0, 0, 0};
	int32 margin = 0;
};

struct PathBrowserResult
{
	IMutableStringArray* paths = nullptr; // receives each chosen path, as text or as its bytes
	// The chosen filter's index, -1 for all file types or when there is no filter choice.
	int32 selectedFileType = -1;
};

} // namespace Quillmark::UI::Platform
