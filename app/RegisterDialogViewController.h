#pragma once
// The controller of the register dialog: for a list of containers about to be installed or
// moved it offers the three modes (install to the default location, to a chosen folder, or
// register in place) and whether the files stay where they are, and shows what that needs at
// the destination, what is free there, a warning when the destination cannot take it and the
// list of the containers. The skin template is the caller's ("RegisterDialog",
// "InstallerDialog", "MoveDialog"); the resolve dialog embeds one for its destination.

#include "gui/skin/IController.h"
#include "library/RegisterSettings.h"
#include "library/RodaridInfo.h"

#include <string>
#include <vector>

namespace Quillmark {

class SingleFileSelectController;
class URowColumn;
class UValueContainer;

namespace Binding {
class StringValue;
}

namespace WQD {

class RegisterDialogViewController : public FController
{
public:
	SW_OBJECT_CLASS(RegisterDialogViewController, FController)

	static constexpr const char8* kWarningText = "Not enough free disk space or invalid target folder!";

	RegisterDialogViewController(const std::vector<RodaridInfo>& contents, const RegisterSettings& settings);
	RegisterDialogViewController(const RegisterDialogViewController&) = delete;
	RegisterDialogViewController& operator=(const RegisterDialogViewController&) = delete;
	~RegisterDialogViewController() override;

	CmObject* clone() const override { return nullptr; }

	Binding::Value* getValue(const char8* name) override;
	// The skin's conditions: "hasVolatileFiles" while a given file lies in a temporary or
	// download folder.
	bool getFlag(const char8* name) override;
	// "PathController": the folder chooser behind "Path" and "Browse".
	FUnknown* getObject(const char8* name) override;
	void update(CmObject* changed, int32 message) override;
	// The container list for the node "list"; the skin makes every other view.
	UView* createView(FViewNode* node, UIDescription* description) override;

	SingleFileSelectController* getPathController() const { return pathController.get(); }
	// The bytes the install needs, as computed once at construction.
	int64 getInstallSize() const { return installSize; }

private:
	IPtr<UValueContainer> values;
	std::vector<RodaridInfo> contents;
	IPtr<SingleFileSelectController> pathController;
	Binding::Value* ok = nullptr;
	Binding::Value* mode = nullptr;
	Binding::StringValue* path = nullptr;
	Binding::Value* keepInstallationFiles = nullptr;
	int64 installSize = 0;

	void updateMode(int32 newMode);
	void updateDiskSpace(int32 currentMode);
	// The destination folder of the mode; empty (and invalid) for a chosen folder that is no
	// absolute path.
	std::string destinationOf(int32 currentMode) const;
};

// Reads "KeepInstallationFiles", "RegisterMode" and "Path" of a register dialog's controller.
void readRegisterSettings(IController& controller, RegisterSettings& settings);

// Runs the template modally for a new controller of the contents and settings; the answer
// holds the values as they stood when the dialog closed, confirmed when it closed with OK.
RegisterSettings showRegisterDialog(const std::vector<RodaridInfo>& contents, const RegisterSettings& settings,
                                    const char8* templateName);

// Adds the heading (a line per line of it, the last one even when empty) and "  - " with each
// non-empty line to the column; the heading in the scheme font of the role (5, "data", for
// -1), the lines in role 1 ("label") for -1, else in the heading's font.
void appendTextLines(URowColumn& column, const std::vector<std::string>& lines, const std::string& heading, int32 fontRole);

// The scrolling view of a column of text lines in the rectangle, the column made as tall as
// its content plus a scroll bar.
UView* makeTextLinesView(URowColumn* column, const Rect& rect);

} // namespace WQD
} // namespace Quillmark
