#include "app/ZNRDApplication.h"

#include "app/entry/ProgramEntry.h"
#include "core/ApplicationIdentity.h"
#include "files/FNPath.h"
#include "gui/app/GApplication.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/app/UOnlineHelp.h"
#include "gui/commands/GCommandManager.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuBar.h"
#include "gui/menus/UMenuItem.h"

#include <filesystem>

namespace Quillmark::WQD {

namespace znrdapplication_detail {

bool canRun(const char8* category, const char8* name)
{
	return GCommandManager::instance().canPerformCommand(category, name) == ResultOk;
}

void run(const char8* category, const char8* name)
{
	GCommandManager::instance().performCommand(category, name);
}

} // namespace znrdapplication_detail

using namespace znrdapplication_detail;

bool ZNRDApplication::setupHelp(UMenu* helpMenu, const std::string& helpBookFolder)
{
	if(!helpBookFolder.empty())
	{
		std::error_code error;
		if(!std::filesystem::is_directory(helpBookFolder, error))
			return false;
		if(UOnlineHelp* help = UOnlineHelp::getInstance())
			help->setHelpFolder(helpBookFolder);
	}
	helpAction = GCommandManager::instance().findCommand("File", "Help") != nullptr;
	if(!helpMenu)
		return true;
	UMenuItem* item = helpMenu->findItemByName(kShowHelpItemName);
	if(helpAction && !item)
	{
		auto* added = new UCommandMenuItem(u"Help");
		added->setName(kShowHelpItemName);
		GApplication::addCommandItem(added, "File", "Help");
		// The menu takes the item's one reference.
		if(!helpMenu->addItem(added))
			added->release();
	}
	else if(!helpAction && item)
		helpMenu->removeItem(item);
	return true;
}

void ZNRDApplication::showHelp()
{
	if(helpAction)
		run("File", "Help");
}

void ZNRDApplication::finishLaunching(UMenuBar* bar, UMenu* helpMenu, const std::string& helpBookFolder)
{
	setupHelp(helpMenu, helpBookFolder);
	if(bar && UController::instance().getApplication())
		if(UMenu* first = bar->getMenuAt(0))
			first->setTitle(String(getApplicationIdentity().productName.c_str()).text16());
}

std::string ZNRDApplication::findHelpBookFolder()
{
	IPtr<FNPath> contents = owned(UController::getApplicationPath());
	if(!contents)
		return std::string();
	FNPath folder(*contents);
	folder.descend(u"help", FPath::kFolder);
	const std::string path = folder.getPosixText();
	std::error_code error;
	return std::filesystem::is_directory(path, error) ? path : std::string();
}

void ZNRDApplication::finishLaunching()
{
	UMenuBar* bar = UController::instance().getMenuBar();
	setupHelp(bar ? bar->findMenu("Help") : nullptr, findHelpBookFolder());
	// The bar's first menu here is the program's own Help menu, which keeps its title: only a
	// real application menu is named after the application.
	if(bar && UController::instance().getApplication())
		if(UMenu* applicationMenu = bar->getApplicationMenu())
			applicationMenu->setTitle(String(getApplicationIdentity().productName.c_str()).text16());
}

bool ZNRDApplication::isModalWindowUp()
{
	UDesktop* desktop = UDesktop::getInstance();
	return desktop && desktop->isInModalLoop();
}

bool ZNRDApplication::validateMenuItem(Action action, bool toolkitAnswer) const
{
	switch(action)
	{
	case Action::kTerminate:
		return toolkitAnswer && !isModalWindowUp();
	case Action::kSaveDocument:
		return !isModalWindowUp() && canRun("File", "Save");
	case Action::kSaveDocumentAs:
		return !isModalWindowUp() && canRun("File", "Save As");
	default:
		return toolkitAnswer;
	}
}

void ZNRDApplication::saveDocument()
{
	run("File", "Save");
}

void ZNRDApplication::saveDocumentAs()
{
	run("File", "Save As");
}

void ZNRDApplication::closeAll()
{
	run("Windows", "Close All");
}

int32 ZNRDApplication::runModalForWindow(const void* window, const std::function<int32()>& loop)
{
	sessions.begin(window);
	const int32 result = loop ? loop() : 0;
	sessions.endWindow(window);
	return result;
}

const void* ZNRDApplication::beginModalSession(const void* window, const std::function<const void*()>& begin)
{
	const void* session = begin ? begin() : nullptr;
	sessions.begin(window, session);
	return session;
}

bool ZNRDApplication::isStopping() const
{
	return stopSignal() != 0;
}

bool ZNRDApplication::sendAction(bool handled, const std::function<bool()>& target)
{
	if(handled || !target)
		return handled;
	return target();
}

} // namespace Quillmark::WQD
