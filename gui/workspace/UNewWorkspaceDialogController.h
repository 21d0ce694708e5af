#pragma once
// The controller of the "NewWorkspaceDialog" template: the name and, when allowed, the type of
// a new workspace. It writes into the layout while the user types and switches; the caller
// discards the layout when the dialog is cancelled.

#include "gui/controls/UValueContainer.h"
#include "gui/window/GuardedPtr.h"

#include <memory>

namespace Quillmark {

class UView;
class UWindowLayout;
class ViewVirtualKeyListener;

class UNewWorkspaceDialogController : public UValueContainer
{
public:
	SW_OBJECT_CLASS(UNewWorkspaceDialogController, UValueContainer)

	enum Tags : int32
	{
		kNameTag = 0,
		kTypeTag = 1,
		kOkTag = 2
	};

	// True when the dialog was confirmed.
	static bool run(UWindowLayout* layout, bool global, bool allowTypeConfiguration);

	UNewWorkspaceDialogController(UWindowLayout* layout, bool global, bool allowTypeConfiguration);
	~UNewWorkspaceDialogController() override;
	UNewWorkspaceDialogController(const UNewWorkspaceDialogController&) = delete;
	UNewWorkspaceDialogController& operator=(const UNewWorkspaceDialogController&) = delete;

	bool getFlag(const char8* name) override;
	UView* verifyView(UView* view, FViewNode* node) override;
	void update(CmObject* changed, int32 message) override;

	// Confirms the dialog when "ok" is enabled and a dialog view is known.
	void confirm();
	UView* getDialogView() const { return dialogView.get(); }

private:
	FUnknown* self() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }

	UWindowLayout* layout;
	// The dialog's views go with the dialog; the controller may outlive them.
	GuardedPtr<UView> dialogView;
	std::unique_ptr<ViewVirtualKeyListener> keyListener;
	int32 allowTypeConfiguration;
};

} // namespace Quillmark
