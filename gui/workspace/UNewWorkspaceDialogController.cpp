/*
 * Runs the dialog that names a new workspace and chooses whether it belongs to the project. The
 * constructor creates the bound values and gives the layout its starting state; update then writes
 * each change straight into the layout. The "ok" value and the Return or Enter key both end in
 * confirm, which reports success to the dialog window and closes it.
 */
#include "gui/workspace/UNewWorkspaceDialogController.h"

#include "base/FMessage.h"
#include "base/values/StringValue.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/FViewNode.h"
#include "gui/view/ViewFilters.h"
#include "gui/window/UWindow.h"
#include "gui/workspace/UWindowLayout.h"

#include <cstring>

namespace Quillmark {

bool UNewWorkspaceDialogController::run(UWindowLayout* layout, bool global, bool allowTypeConfiguration)
{
	if(!layout)
		return false;
	auto controller = owned(new UNewWorkspaceDialogController(layout, global, allowTypeConfiguration));
	return UModalDialog::runTemplate("NewWorkspaceDialog", controller.get());
}

UNewWorkspaceDialogController::UNewWorkspaceDialogController(UWindowLayout* layout, bool global,
                                                             bool allowTypeConfiguration)
: layout(layout), allowTypeConfiguration(allowTypeConfiguration ? 1 : 0)
{
	auto* name = static_cast<Binding::StringValue*>(addStringValue(self(), kNameTag, "workspaceName"));
	String text = layout->getName();
	text.toWideString();
	name->setString(text.text16());
	Binding::Value* type = addIntValue(0, 1, self(), kTypeTag, "workspaceType");
	type->setValue(global ? 0 : 1);
	Binding::Value* ok = addIntValue(0, 1, self(), kOkTag, "ok");
	ok->setEnabled(!text.isEmpty());
	// The type value is 0 for global and 1 for project, the same mapping update uses. The layout
	// is used unchecked here; run has refused null before.
	layout->setBelongsToProject(!global);
	layout->setLocked(true);
}

UNewWorkspaceDialogController::~UNewWorkspaceDialogController()
{
	keyListener.reset();
}

bool UNewWorkspaceDialogController::getFlag(const char8* name)
{
	return name && std::strcmp(name, "allowTypeConfiguration") == 0 && allowTypeConfiguration != 0;
}

UView* UNewWorkspaceDialogController::verifyView(UView* view, FViewNode* node)
{
	if(view && node && node->getName() && std::strcmp(node->getName(), "workspaceName") == 0)
	{
		// Only the name field is remembered; confirm reaches the dialog's window through it.
		dialogView = view;
		keyListener = ViewVirtualKeyListener::create(view, {UKeyCode::kReturn, UKeyCode::kEnter}, [this]() {
			confirm();
			return true;
		});
	}
	return view;
}

void UNewWorkspaceDialogController::update(CmObject* changed, int32 message)
{
	auto* value = castTo<Binding::Value>(changed);
	if(!value || message != 1)
		return UValueContainer::update(changed, message);
	int32 tag = value->getTag();
	if(tag == kNameTag)
	{
		String text;
		value->toString(text);
		// An empty name is not stored. Clearing "Mix" leaves "Mix" in the layout and disables "ok"
		// until text returns.
		if(!text.isEmpty())
			layout->setName(text);
		if(Binding::Value* ok = findValue(kOkTag))
			ok->setEnabled(!text.isEmpty());
	}
	else if(tag == kTypeTag)
		layout->setBelongsToProject(value->getValue() == 1);
	else if(tag == kOkTag)
		confirm();
}

void UNewWorkspaceDialogController::confirm()
{
	Binding::Value* ok = findValue(kOkTag);
	UView* view = dialogView.get();
	if(!ok || !ok->isEnabled() || !view)
		return;
	// The reference keeps the window alive through both calls. The message goes first, while the
	// window is still open.
	IPtr<UWindow> window(view->getWindow());
	if(!window)
		return;
	IPtr<FMessage> message = owned(new FMessage("modal ok"));
	window->notify(message);
	window->closeWindow();
}

} // namespace Quillmark
