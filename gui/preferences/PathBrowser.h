#pragma once
// Every file and folder dialog runs through one component, "PathBrowser::IDialog": callers
// fill a request and block in `run` until the user has chosen. The toolkit's dialog starts in
// the remembered folder, hands the request to the platform's chooser, passes its live
// selection on, turns its result texts into paths and remembers the folder used.

#include "base/CmObject.h"
#include "files/FFileType.h"
#include "files/FNPath.h"

#include <atomic>
#include <string>
#include <vector>

namespace Quillmark::Core {
class IComponentContext;
}

namespace Quillmark::PathBrowser {

// Told of the chooser's live selection and of how it ended.
class IPathBrowserCallback : public FUnknown
{
public:
	SW_INTERFACE_IID(0x7A51C3E1, 0x2B6D4F08, 0x8E1A93C5, 0x5D0F2B71)

	// A path of type 0 (the kind unknown).
	virtual void selectedPathChanged(FNPath* path) = 0;
	// A folder path.
	virtual void selectedFolderChanged(FNPath* path) = 0;
	virtual void fileTypeChanged(const FFileType& type) = 0;
	virtual void finished(bool ok) = 0;

protected:
	~IPathBrowserCallback() = default;
};

struct Request
{
	enum Kind : uint8
	{
		kOpenFile = 0,
		kOpenFiles = 1,
		kSaveFile = 2,
		kChooseFolder = 3
	};
	enum Option : int32
	{
		kTreatPackagesAsFolders = 0,
		kHideExtension = 1,
		kResolveAliases = 2,
		kOption4 = 3,
		kNoFolderCreation = 4,
		kOption6 = 5
	};

	// Any other kind opens one file.
	uint8 kind = kOpenFile;
	std::string title;
	// Empty: "Default Paths".
	std::string settingsGroup;
	// Empty: no memory of this dialog's own.
	std::string settingsKey;
	std::vector<FFileType> fileTypes;
	std::u16string fileName;
	// Not owned; null starts in the remembered folder.
	FNPath* startPath = nullptr;
	// Used only when it is a view, and a window respectively.
	IPtr<CmObject> accessoryView;
	IPtr<CmObject> parentWindow;
	IPtr<IPathBrowserCallback> callback;
	uint8 options[6] = {0, 0, 1, 0, 0, 0};
};

// The chosen paths, ordered by the paths' compare, each once.
using PathSet = std::vector<IPtr<FNPath>>;

class IDialog
{
public:
	static constexpr const char8* interfaceName = "PathBrowser::IDialog";

	virtual ~IDialog() = default;
	// Empty when cancelled or when the platform failed.
	virtual PathSet run(const Request& request) = 0;
};

// What the look-up answers when no dialog is registered.
class NoDialog : public IDialog
{
public:
	PathSet run(const Request&) override { return {}; }
};

class UIPathBrowser : public IDialog
{
public:
	PathSet run(const Request& request) override;
};

// Registers a UIPathBrowser under "PathBrowser::IDialog" unless the name is taken.
void registerDialog(Core::IComponentContext& context);
// The dialog of the application's context, else a NoDialog; never null. The answer is kept
// and follows later registrations; refresh looks it up afresh.
IDialog* getFactory(bool refresh = false);

// Sends a view the chooser's events as "FileSelector" messages; holds the view raw, so the
// run that made it cuts the link before it returns.
class PathBrowserCallbackViewNotifier : public IPathBrowserCallback
{
public:
	explicit PathBrowserCallbackViewNotifier(CmObject* view) : view(view) {}
	virtual ~PathBrowserCallbackViewNotifier() = default;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return uint32(++count); }
	uint32 release() override;

	void selectedPathChanged(FNPath* path) override;
	void selectedFolderChanged(FNPath* path) override;
	void fileTypeChanged(const FFileType& type) override;
	void finished(bool ok) override;

	void detach() { view = nullptr; }

private:
	void send(const char8* type, const char8* attribute, CmObject* object);

	std::atomic<int32> count{1};
	CmObject* view;
	IPtr<FNPath> lastSelected;
};

} // namespace Quillmark::PathBrowser
