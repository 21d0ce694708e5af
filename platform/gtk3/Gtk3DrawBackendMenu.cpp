/*
 * Builds a menu over Gtk3DrawOptions and keeps its checkmarks in step with it. attach runs this
 * object as the bar's updater; updateMenu inserts the top item, creates the submenu and fills it
 * through a second updater. Choices come back through itemSelected, which changes an option and
 * then refreshes the marks concerned. A backend stored elsewhere reaches the menu through the hook
 * set in the constructor. The submenu pointer doubles as the sign that the menu is attached, so
 * the refresh methods do nothing while it is null.
 */
#include "platform/gtk3/Gtk3DrawBackendMenu.h"

#include "platform/gtk3/Gtk3DrawOptions.h"
#include "platform/gtk3/Gtk3UserDefaults.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3DrawBackendMenuDetail {

// The menus' texts are plain ASCII.
std::u16string title16(const char* text)
{
	std::u16string out;
	// The step through unsigned char keeps a byte above 127 from being sign-extended: 0xE9 becomes
	// 0x00E9, not 0xFFE9.
	for(const char* c = text; *c; c++)
		out.push_back(char16_t(static_cast<unsigned char>(*c)));
	return out;
}

tresult insertItem(IMenuAccessor& accessor, const char* title, int32 tag, bool checked)
{
	// Must outlive the insertItem call below, because info only points at its characters.
	const std::u16string text = title16(title);
	MenuItemInfo info;
	info.flags = MenuItemInfo::kEnabled | (checked ? MenuItemInfo::kChecked : 0u);
	info.title = text.c_str();
	info.titleLength = uint32(text.size());
	info.tag = tag;
	return accessor.insertItem(info, -1);
}

void insertSeparator(IMenuAccessor& accessor, int32 tag)
{
	MenuItemInfo info;
	info.flags = MenuItemInfo::kSeparator;
	info.tag = tag;
	accessor.insertItem(info, -1);
}

// Runs one function as a menu's updater.
template <class Function>
class UpdaterFunction : public IMenuUpdater
{
public:
	explicit UpdaterFunction(Function f) : function(std::move(f)) {}
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == IMenuUpdater::iid || iid == FUnknown::iid)
		{
			*object = static_cast<IMenuUpdater*>(this);
			return ResultOk;
		}
		*object = nullptr;
		return ResultNoInterface;
	}
	// The counts are fixed because the object lives on runOn's stack; holding a reference does not
	// prolong its life.
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	tresult updateMenu(IMenu* menu, IMenuAccessor* accessor) override
	{
		return accessor ? function(menu, *accessor) : ResultInvalidArgument;
	}

private:
	Function function;
};

// Lets a lambda edit a menu through its accessor. The updater is gone when this returns, so the
// menu has to run it within runUpdater and must not keep it. A null menu gives
// ResultInvalidArgument, so callers may pass a submenu that was not created.
template <class Function>
tresult runOn(IMenu* menu, Function function)
{
	if(!menu)
		return ResultInvalidArgument;
	UpdaterFunction<Function> updater(std::move(function));
	return menu->runUpdater(&updater);
}

} // namespace Gtk3DrawBackendMenuDetail

using namespace Gtk3DrawBackendMenuDetail;

Gtk3DrawBackendMenu::Gtk3DrawBackendMenu()
{
	const char* profilerSetting = std::getenv("GPUProfilerEnabled");
	// Only the exact text "YES" counts; "yes" or "1" leaves the capture items out.
	profiler = profilerSetting && std::strcmp(profilerSetting, "YES") == 0;
	Gtk3UserDefaults defaults;
	defaults.load();
	menuEnabled = defaults.getBool(Gtk3DrawOptions::kEnableMenuKey).value_or(false);
	// Applied before the hook is set and before any menu exists, so the first marks already show
	// the stored backend.
	Gtk3DrawOptions::applyStoredBackend(defaults);
	// A stored device name matches no device: the choice stays automatic.
	Gtk3DrawOptions::setBackendStoredHook([this] { updateDrawBackendMenuState(); });
}

Gtk3DrawBackendMenu::~Gtk3DrawBackendMenu()
{
	// The hook captures this object, so it is cleared before the object goes away.
	Gtk3DrawOptions::setBackendStoredHook({});
	detach();
}

tresult Gtk3DrawBackendMenu::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	// Both bases lead to FUnknown. Answering it through IMenuListener each time gives callers one
	// stable identity pointer.
	if(iid == IMenuListener::iid || iid == FUnknown::iid)
	{
		*object = static_cast<IMenuListener*>(this);
		return ResultOk;
	}
	if(iid == IMenuUpdater::iid)
	{
		*object = static_cast<IMenuUpdater*>(this);
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

bool Gtk3DrawBackendMenu::attach(IMenu* menuBar, bool force)
{
	if(!menuBar || !(menuEnabled || force))
		return false;
	detach();
	// Set before the updater runs, so that detach can take a half-built item out of the bar when a
	// step fails.
	bar = menuBar;
	if(menuBar->runUpdater(this) != ResultOk || !submenu)
	{
		detach();
		return false;
	}
	updateDrawBackendMenuState();
	return true;
}

void Gtk3DrawBackendMenu::detach()
{
	if(bar)
		runOn(bar.get(), [](IMenu*, IMenuAccessor& accessor) {
			// The submenu goes before the item that carries it, as both are found by the same tag.
			accessor.removeSubmenu(kTagTop);
			return accessor.removeItem(kTagTop);
		});
	bar = nullptr;
	submenu = nullptr;
	deviceMenu = nullptr;
}

tresult Gtk3DrawBackendMenu::updateMenu(IMenu*, IMenuAccessor* accessor)
{
	if(!accessor)
		return ResultInvalidArgument;
	const tresult inserted = insertItem(*accessor, "Draw Backend", kTagTop, false);
	if(inserted != ResultOk)
		return inserted;
	submenu = owned(accessor->createSubmenu(kTagTop, this));
	if(!submenu)
		return ResultInternalError;
	// A separate updater fills the submenu; running this object on it would insert the top item
	// again.
	return runOn(submenu.get(), [this](IMenu*, IMenuAccessor& inner) {
		fillSubmenu(inner);
		return ResultOk;
	});
}

void Gtk3DrawBackendMenu::fillSubmenu(IMenuAccessor& accessor)
{
	const int32 backend = Gtk3DrawOptions::getDrawBackend();
	const int32 fps = Gtk3DrawOptions::getFPSMode();
	// Each separator takes the next tag so that no two items share one: 100 to 102, and 103 and
	// 104 with the capture items.
	int32 separator = kTagFirstSeparator;
	insertItem(accessor, "RawMetal", kTagRawMetal, backend == kDrawBackendRawMetal);
	insertItem(accessor, "CoreGraphics With MetalLayer", kTagCoreGraphicsWithMetalLayer,
	           backend == kDrawBackendCoreGraphicsWithMetalLayer);
	insertItem(accessor, "CoreGraphics", kTagCoreGraphics, backend == kDrawBackendCoreGraphics);
	insertSeparator(accessor, separator++);
	insertItem(accessor, "Metal Device", kTagDevice, false);
	// No device to list: only the automatic choice, always in force.
	deviceMenu = owned(accessor.createSubmenu(kTagDevice, this));
	runOn(deviceMenu.get(), [](IMenu*, IMenuAccessor& devices) {
		return insertItem(devices, "Automatic", kTagAutomaticDevice, true);
	});
	insertSeparator(accessor, separator++);
	insertItem(accessor, "MSAARendering", kTagMSAA, Gtk3DrawOptions::getMSAA());
	insertSeparator(accessor, separator++);
	// One mode drives both items, so at most one is checked, and neither when the mode is off.
	insertItem(accessor, "Show FPS", kTagShowFPS, fps == kFPSModeShowFPS);
	insertItem(accessor, "GameMode FPS", kTagGameModeFPS, fps == kFPSModeGameMode);
	if(!profiler)
		return;
	insertSeparator(accessor, separator++);
	insertItem(accessor, "Capture GPU Frame", kTagCaptureFrame, false);
	insertSeparator(accessor, separator++);
	insertItem(accessor, "Capture Next Redraw GPU Frame", kTagCaptureNextRedraw, false);
}

void Gtk3DrawBackendMenu::setCheck(IMenu* menu, int32 tag, bool checked)
{
	runOn(menu, [tag, checked](IMenu*, IMenuAccessor& accessor) {
		MenuItemInfo info;
		info.flags = MenuItemInfo::kEnabled | (checked ? MenuItemInfo::kChecked : 0u);
		info.tag = tag;
		// info carries no title here; kUpdateState limits the update to the item's state.
		return accessor.updateItem(tag, info, kUpdateState);
	});
}

void Gtk3DrawBackendMenu::updateDrawBackendMenuState()
{
	if(!submenu)
		return;
	const int32 backend = Gtk3DrawOptions::getDrawBackend();
	// Relies on the backend tags being consecutive and equal to the backend values: backend 2
	// clears tags 0 and 1 and checks tag 2.
	for(int32 tag = kTagRawMetal; tag <= kTagCoreGraphics; tag++)
		setCheck(submenu.get(), tag, tag == backend);
}

void Gtk3DrawBackendMenu::updateFPSModeMenuItems()
{
	if(!submenu)
		return;
	setCheck(submenu.get(), kTagShowFPS, Gtk3DrawOptions::getFPSMode() == kFPSModeShowFPS);
	setCheck(submenu.get(), kTagGameModeFPS, Gtk3DrawOptions::getFPSMode() == kFPSModeGameMode);
}

void Gtk3DrawBackendMenu::updateMSAAItem()
{
	if(submenu)
		setCheck(submenu.get(), kTagMSAA, Gtk3DrawOptions::getMSAA());
}

void Gtk3DrawBackendMenu::itemSelected(IMenu* menu, int32 tag, const KeyCode*)
{
	if(menu && menu == deviceMenu.get())
	{
		// Only the automatic choice exists; it is in force already.
		return;
	}
	// Tags are unique only within this menu, so a choice from another menu is ignored.
	if(!menu || menu != submenu.get())
		return;
	switch(tag)
	{
	case kTagRawMetal:
	case kTagCoreGraphicsWithMetalLayer:
	case kTagCoreGraphics:
		// Choosing the backend in force does nothing, which spares the listeners a notice. The
		// choice holds for this run only: setDrawBackend does not write the user defaults.
		if(Gtk3DrawOptions::getDrawBackend() != tag)
		{
			Gtk3DrawOptions::setDrawBackend(tag);
			updateDrawBackendMenuState();
		}
		break;
	case kTagMSAA:
		// Inverting always changes it, so every toggle is told.
		Gtk3DrawOptions::setMSAA(!Gtk3DrawOptions::getMSAA());
		updateMSAAItem();
		break;
	case kTagShowFPS:
		// Choosing the checked item turns the mode off. Choosing the other one replaces the mode,
		// which is why both marks are refreshed.
		Gtk3DrawOptions::setFPSMode(Gtk3DrawOptions::getFPSMode() == kFPSModeShowFPS ? kFPSModeOff : kFPSModeShowFPS);
		updateFPSModeMenuItems();
		break;
	case kTagGameModeFPS:
		Gtk3DrawOptions::setFPSMode(Gtk3DrawOptions::getFPSMode() == kFPSModeGameMode ? kFPSModeOff : kFPSModeGameMode);
		updateFPSModeMenuItems();
		break;
	case kTagCaptureFrame:
		// Nothing to capture with: the request is simply done.
		Gtk3DrawOptions::setCaptureNextFrame(false);
		break;
	case kTagCaptureNextRedraw:
		Gtk3DrawOptions::setCaptureNextFrame(true);
		break;
	default:
		break;
	}
}

} // namespace Quillmark::UI::Platform::Gtk3
