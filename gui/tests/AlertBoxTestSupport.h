#pragma once
// Answering the skin-drawn alert box as a user would, on the headless platform: its controls
// found by the tags of their values (101 to 103 the buttons, 104 the check box) and a click
// posted on one of them once the box is up.

#include "base/values/Value.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/dialogs/UModalDialog.h"
#include "platform/headless/Controller.h"
#include "platform/headless/Headless.h"

#include <memory>

namespace Quillmark::WindowTesting::AlertBoxTesting {

inline UControl* controlOfTag(UView* root, int32 tag)
{
	if(!root)
		return nullptr;
	for(int32 index = 0; index < root->getChildCount(); index++)
	{
		UView* child = root->getChild(index);
		if(auto* control = castTo<UControl>(child); control && control->getValue() && control->getValue()->getTag() == tag)
			return control;
		if(UControl* found = controlOfTag(child, tag))
			return found;
	}
	return nullptr;
}

// The desktop's top modal window when it is a dialog.
inline UModalDialog* topModalDialog()
{
	UDesktop* desktop = UDesktop::getInstance();
	if(!desktop || desktop->getModalStack().empty())
		return nullptr;
	return castTo<UModalDialog>(desktop->getModalStack().back());
}

// A click in the middle of the top dialog's control of the tag; false when there is none.
inline bool clickAlertControl(int32 tag)
{
	UI::Platform::Headless::Controller* platform = UI::Platform::Headless::getController();
	UModalDialog* dialog = topModalDialog();
	UControl* control = controlOfTag(dialog, tag);
	if(!platform || !control)
		return false;
	Point centre(control->getWidth() / 2, control->getHeight() / 2);
	control->localToWindow(centre);
	platform->postClick(platform->findWindow(dialog->getNativeWindow()), centre.x, centre.y);
	return true;
}

// Clicks the control of the tag in the next alert box that opens (its loop runs the posted
// jobs); `clicked` tells whether one was found in time.
inline void clickInNextAlert(int32 tag, std::shared_ptr<bool> clicked, int32 turns = 200)
{
	UI::Platform::Headless::Controller* platform = UI::Platform::Headless::getController();
	if(!platform)
		return;
	platform->postJob([tag, clicked, turns] {
		if(clickAlertControl(tag))
			*clicked = true;
		else if(turns > 0)
			clickInNextAlert(tag, clicked, turns - 1);
	});
}

} // namespace Quillmark::WindowTesting::AlertBoxTesting
