#pragma once
// The register dialog's question and answer: what to do with containers about to be installed
// or moved (install to the default location, to a chosen folder, or register them where they
// lie) and whether their files stay where they are. The dialog itself comes with the program;
// it installs itself as the runner here, so that the library operations can ask through it.

#include "base/FUnknown.h"
#include "base/String.h"

#include <string>
#include <vector>

namespace Quillmark::WQD {

struct RodaridInfo;

struct RegisterSettings
{
	enum Mode : int32
	{
		kInstallToDefault = 0,
		kInstallToPath = 1,
		kRegisterInPlace = 2
	};

	int32 mode = kInstallToDefault;
	// The chosen destination folder (trimmed of white space when the dialog answers).
	String path;
	// The folder's bytes on disk where they are known (chosen in the chooser, dropped, or
	// proposed from a place on disk); path is then their text, which does not keep a name that is
	// no UTF-8. Empty for a folder typed.
	std::string pathBytes;
	// Copy the containers and leave their files in place (otherwise move them).
	bool keepInstallationFiles = false;
	// The user closed the dialog with its OK action.
	bool confirmed = false;
	// An interface the caller attaches; a copy holds its own reference.
	IPtr<FUnknown> extra;

	// The folder as the operations take it: its bytes where known, else path as UTF-8.
	std::string folder() const;
	// The folder given by its bytes on disk: path becomes their text.
	void setFolder(const std::string& bytes);
};

using RegisterDialogRunner = RegisterSettings (*)(const std::vector<RodaridInfo>& contents, const RegisterSettings& settings,
                                                  const char8* templateName);

// The program's dialog; null removes it.
void setRegisterDialogRunner(RegisterDialogRunner runner);
RegisterDialogRunner getRegisterDialogRunner();

// Shows the register dialog from the skin template modally; the answer starts as a copy of the
// settings. Without a dialog (a process that has none) nothing is shown and the answer is not
// confirmed.
RegisterSettings runRegisterDialog(const std::vector<RodaridInfo>& contents, const RegisterSettings& settings,
                                   const char8* templateName);

} // namespace Quillmark::WQD
