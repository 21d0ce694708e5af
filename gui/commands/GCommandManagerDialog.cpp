// Opening the Key Commands dialog: the application's skin may define its template; otherwise
// the built-in one is parsed into the skin first.

#include "gui/commands/GCommandManager.h"

#include "base/ClassFactory.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

namespace GCommandDialogDetail {

constexpr const char8* kControllerClass = "GCommandEditController";

// It defines the template "KeyCommands", whatever name the caller asked for.
constexpr const char8* kBuiltInTemplate =
    "\n<template name=\"KeyCommands\" title=\"Key Commands\" id=\"keycommand-dialog\" "
    "style=\"windowstyle|rememberpos|remembersize|sizable|close-on-escape\" focus-id=\"keycommand-dialog\">\n"
    "\t<control class=\"ExpansionBox\" name=\"expandAll\" size=\"3,6,17,17\" boxStyle=\"plus\" penCol=\"black\" "
    "backCol=\"white\"/>\n"
    "\t<control class=\"ExpansionBox\" name=\"collapseAll\" size=\"50,6,17,17\" boxStyle=\"minus\" penCol=\"black\" "
    "backCol=\"white\"/>\n"
    "\t<label title=\"All\" size=\"expandAll.right,expandAll.top + 2,20,13\" just=\"left\" style=\"autowidth\"/>\n"
    "\t<label title=\"All\" size=\"collapseAll.right,collapseAll.top + 2,20,13\" just=\"left\" style=\"autowidth\"/>\n"
    "\t<edit name=\"searchText\" size=\"110,3,300,20\" just=\"left\" attach=\"left|top|right\" style=\"border|immediate\"/>\n"
    "\t<font face=\"label\" size=\"11\" color=\"labelcolor\">\n"
    "\t\t<switch name=\"clearSearch\" size=\"411,3,20,20\" tip=\"Clear Search\" style=\"push\" titleNT=\"\xE2\x9C\x97\" "
    "attach=\"top|right\"/>\n"
    "\t</font>\n"
    "\t<view name=\"commandTree\" size=\"6,26,515,337\" attach=\"all\"/>\n"
    "</template>";

} // namespace GCommandDialogDetail

void GCommandManager::openKeyCommandsDialog(const char8* templateName)
{
	UIWizard* wizard = UIWizard::getInstance();
	UIDescription* description = wizard ? wizard->peekDescription() : nullptr;
	if(!description || !templateName)
		return;
	if(!description->getTemplate(templateName))
		wizard->parseDescription(GCommandDialogDetail::kBuiltInTemplate);
	UDesktop* desktop = UDesktop::getInstance();
	if(desktop && desktop->findWindowByControllerId(GCommandDialogDetail::kControllerClass))
		return;
	// The dialog's controller is registered by name by the layer that has it.
	ClassFactory* classes = ClassFactory::instance();
	FUnknown* made = classes ? classes->createInstance(GCommandDialogDetail::kControllerClass) : nullptr;
	if(!made)
		return;
	IPtr<FUnknown> held = owned(made);
	IController* controller = nullptr;
	if(made->queryInterface(IController::iid, reinterpret_cast<void**>(&controller)) != ResultOk || !controller)
		return;
	IPtr<IController> heldController = owned(controller);
	UView* view = wizard->createView(templateName, controller, nullptr);
	if(!view)
		return;
	IPtr<UView> heldView = owned(view);
	if(auto* dialog = castTo<UBaseView>(view))
	{
		dialog->setWindowState(2, 1, 1, nullptr, -1);
		dialog->open();
	}
}

} // namespace Quillmark
