// An alternate key-command set is outside data: the input is put as a set file into a settings
// folder of the fuzzer's own and loaded twice, once as the Key Commands dialog's chosen set and
// once by the toggle, onto a manager with a fixed command set and macros on. What the manager
// then holds is written as a tree, and as the key file's text, and each is read into a fresh
// manager with the same commands, which must end up with the same keys.
#include "archive/FAttributes.h"
#include "core/System.h"
#include "fuzz/FuzzHeadlessDesktop.h"
#include "fuzz/FuzzKeyAssignments.h"
#include "gui/commands/GCommandManager.h"
#include "gui/commands/keycommandsdialog/GCommandEditController.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/UMenuValue.h"
#include "gui/window/UPopupWindow.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

void registerCommands(GCommandManager& manager)
{
	manager.setMacrosEnabled(true);
	const UKeyCode cut(u'x', 0, UKeyCode::kControl);
	const UKeyCode close(u'w', 0, UKeyCode::kCommand);
	manager.addCommand("Edit", "Cut", u"Cut", &cut, nullptr);
	manager.addCommand("Edit", "Copy", u"Copy");
	manager.addCommand("Edit", "Undo", u"Undo");
	manager.addCommand("File", "Close", u"Close", &close, nullptr);
	manager.addMacro("Mine", u"Mine");
}

// A home of the process's own, gone when the process ends.
struct Home
{
	Home()
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "sw-fuzz-keysets-XXXXXX").string();
		if(!mkdtemp(pattern.data()))
			std::abort();
		path = pattern;
	}
	~Home()
	{
		std::error_code ignored;
		std::filesystem::remove_all(path, ignored);
	}
	std::string path;
};

// The set folder in that home, made once.
const std::string& setFolder()
{
	static Home home;
	static const std::string folder = [] {
		setenv("HOME", home.path.c_str(), 1);
		System::initAppFolders("KeyCommandSetFuzz");
		std::string made = GCommandEditController::getAlternateSetFolder();
		std::filesystem::create_directories(made);
		return made;
	}();
	return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzHeadlessDesktop::setUpOnce())
		return 0;
	const std::string& folder = setFolder();
	std::ofstream(folder + "/Input.xml", std::ios::binary | std::ios::trunc)
	    .write(reinterpret_cast<const char*>(data), std::streamsize(size));

	GCommandManager& manager = GCommandManager::instance();
	manager.setLocked(false);
	manager.removeAllCommands();
	registerCommands(manager);
	{
		IPtr<GCommandEditController> dialog = owned(new GCommandEditController(&manager));
		auto* sets = castTo<UMenuValue>(dialog->getValue("kAltKeyMenu"));
		if(!sets)
			std::abort();
		sets->beforePopup();
		// "None", the separator, then the one set.
		sets->performEdit(2);
	}
	GCommandEditController::nextAlternateSetIndex() = 0;
	if(!GCommandEditController::loadNextAlternateSet())
		std::abort();
	// The loaded-set message closes now rather than after the process's statics are gone.
	if(UDesktop* desktop = UDesktop::getInstance())
		for(const IPtr<UWindow>& popup : desktop->collectWindowsIf([](UWindow* window) { return castTo<UPopupWindow>(window) != nullptr; }))
			popup->closeAndRelease();

	Fuzz::checkAttributesRoundTrip(manager, registerCommands);
	return 0;
}
