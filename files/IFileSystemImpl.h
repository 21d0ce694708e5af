#pragma once
// The plug-in face of the native file system: each method checks and converts its interface
// arguments, runs the native operation through the file-system object (so overrides apply) and
// turns the outcome into a result code. One static object, alive as long as the process; it
// answers the three file-system interface ids, and the class registry hands it out under them.
//
// The file and folder dialogs belong to the user interface, which installs them here; without
// them every dialog ends as if the user had cancelled.

#include "base/FString.h"
#include "files/FFileType.h"
#include "files/IFileSystem.h"

#include <vector>

namespace Quillmark {

class CmContainer;
class FNFileSystem;
class FNPath;

class IFileSystemImpl : public IFileSystem3
{
public:
	// What a dialog is asked for.
	struct DialogRequest
	{
		enum Kind : int32
		{
			kOpenFile = 0,
			kOpenFiles = 1,
			kSaveFile = 2,
			kChooseFolder = 3
		};
		int32 kind = kOpenFile;
		String title;
		std::vector<FFileType> fileTypes;
		// Not owned; may be null.
		FNPath* startPath = nullptr;
	};
	// Runs the dialog; adds each chosen path (a new FNPath, one reference) to chosen and answers
	// whether anything was chosen.
	using DialogRunner = bool (*)(const DialogRequest& request, CmContainer& chosen);
	// A new list object (one reference) holding the paths' interfaces, as plug-ins take lists.
	using ListMaker = FUnknown* (*)(const CmContainer& paths);

	// The face of the native file system; null when that does not exist.
	static IFileSystemImpl* instance();
	static void setDialogs(DialogRunner runner, ListMaker listMaker);

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }

	// IFileSystem
	tresult createFile(IPath* path, int32 mode, IBStream** stream) override;
	tresult openFile(IPath* path, int32 mode, IBStream** stream) override;
	tresult closeFile(IBStream* stream) override;
	tresult remove(IPath* path) override;
	tresult exists(IPath* path, bool* exists) override;
	tresult rename(IPath* path, const char16* newName) override;
	tresult move(IPath* source, IPath* target, bool updateSource) override;
	tresult makeValidName(char16* name) override;
	tresult createPath(const char16* text, IPath** path) override;
	tresult selectFile(int32 save, FUnknown* title, FUnknown* fileType, IPath** path) override;
	// IFileSystem2
	tresult folderExists(IPath* path) override;
	tresult createFolder(IPath* path) override;
	tresult getVolumeFlags(IPath* path, int32* flags) override;
	tresult selectFolder(FUnknown* unused, FUnknown* title, IPath* start, IPath** path) override;
	tresult getFileTime(IPath* path, int32 which, FUnknown* time) override;
	tresult selectFiles(FUnknown* title, FUnknown** fileTypes, int32 typeCount, FUnknown* unused, IPath* start,
	                    int32 flags, FUnknown** list) override;
	// IFileSystem3
	tresult getAccess(IPath* path, int32* flags) override;
	tresult getMimeType(IPath* path, IString** type) override;
	tresult getExtraType(IPath* path, IString** type) override;

	// The modes that cross the interface: bits 0x01 to 0x08.
	static constexpr int32 kInterfaceModeMask = 0x0F;

private:
	// The dialog; the first chosen path's interface (one reference) goes to path.
	tresult runForOnePath(DialogRequest& request, IPath** path);
	tresult typeText(IPath* path, IString** type, bool mime);
};

} // namespace Quillmark
