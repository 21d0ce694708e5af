#include "gui/app/Context.h"

#include "base/FMessenger.h"
#include "base/String.h"
#include "components/FDefaultPool.h"
#include "components/HostClasses.h"
#include "components/Translator.h"
#include "core/ICommandLine.h"
#include "core/System.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/Renderer.h"
#include "gui/app/UApplication.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/commands/GCommand.h"
#include "gui/commands/GCommandManager.h"
#include "gui/menus/UKeyCode.h"
#include "gui/window/UWindow.h"
#include "ui/platform/MacFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Quillmark::UI::Platform {

namespace ContextDetail {

int32 mapDragKind(int32 kind)
{
	switch(kind)
	{
	case DragEventRecord::kEnter: return 1;
	case DragEventRecord::kMove: return 2;
	case DragEventRecord::kDrop: return 3;
	default: return 0;
	}
}

// The desktop's drag peer: one object for the process, never destroyed.
class DesktopDragPeer : public IDragPeer
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(!object)
			return ResultInvalidArgument;
		if(iid == IDragPeer::iid || iid == FUnknown::iid)
		{
			*object = static_cast<IDragPeer*>(this);
			return ResultOk;
		}
		*object = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	tresult onDragEvent(const DragEventRecord& event, int32& result) override
	{
		UDesktop* desktop = UDesktop::getInstance();
		if(!desktop)
			return ResultNotInitialized;
		int32 kind = mapDragKind(event.kind);
		IPtr<UDesktop> keep(desktop);
		result = desktop->dispatchDragEvent(kind, event.data, event.value, event.extra, {event.x, event.y});
		return kind == 3 && result == 3 ? ResultFalse : ResultOk;
	}
};

// The command manager's face for commands by name, or null while no manager is installed.
IActionManager2* commandManager()
{
	return getCommandManager()->getActionManager();
}

// Window places are kept in whole screen units; a place the platform cannot express as one
// is kept at the nearest representable value rather than overflowing the conversion.
int32 placeCoordinate(double value)
{
	if(!std::isfinite(value))
		return 0;
	constexpr double lowest = double(std::numeric_limits<int32>::min());
	constexpr double highest = double(std::numeric_limits<int32>::max());
	return int32(std::lround(std::clamp(value, lowest, highest)));
}

const char8* const kLocationSetting = "Location";

// The marker whose existence means that the platform is started.
std::unique_ptr<uint8>& marker()
{
	static std::unique_ptr<uint8> started;
	return started;
}

void stopAtExit()
{
	stopPlatform();
}

} // namespace ContextDetail

// ---- command line ----

tresult CommandLine::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == ICommandLine::iid || iid == FUnknown::iid)
	{
		*object = static_cast<ICommandLine*>(this);
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

int32 CommandLine::getCount()
{
	return Model::getCommandLine()->count();
}

tresult CommandLine::getArgument(int32 index, const char8*& text, int32& length)
{
	Model::ICommandLine* line = Model::getCommandLine();
	if(index < 0 || index >= line->count())
		return ResultInvalidArgument;
	const Core::String& argument = line->begin()[index];
	text = argument.c_str();
	length = static_cast<int32>(argument.size());
	return ResultOk;
}

// ---- context ----

tresult Context::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IContext::iid || iid == FUnknown::iid)
		return answer(static_cast<IContext*>(this), object);
	return refuse(object);
}

tresult Context::getKeyDisplayString(uint32 keyCode, IStringResult* result)
{
	if(!result)
		return ResultInvalidArgument;
	String text = UKeyCode(keyCode).makeDisplayString(true);
	result->setText(text.text16(), static_cast<uint32>(text.length()));
	return ResultOk;
}

tresult Context::createDesktopDragPeer(IDragPeer** peer)
{
	if(!peer)
		return ResultInvalidArgument;
	static ContextDetail::DesktopDragPeer desktopPeer;
	*peer = &desktopPeer;
	return ResultOk;
}

tresult Context::canExecuteCommand(const char8* category, const char8* name)
{
	// Without a command manager (or without a command to ask about) nothing may run.
	IActionManager2* manager = ContextDetail::commandManager();
	if(!manager || !category || !name)
		return ResultFalse;
	return manager->canPerformCommand(category, name) == ResultOk ? ResultOk : ResultFalse;
}

tresult Context::executeCommand(const char8* category, const char8* name)
{
	IActionManager2* manager = ContextDetail::commandManager();
	if(!manager || !category || !name)
		return ResultFalse;
	return manager->performCommand(category, name) == ResultOk ? ResultOk : ResultFalse;
}

FUnknown* Context::createHostClasses()
{
	return LocalHostClasses::create();
}

const char16* Context::translate(const char16* text)
{
	Translator* translator = Translator::instance();
	return translator && text ? translator->translate16(text) : text;
}

tresult Context::storeWindowLocation(const char8* group, const Geometry::Point& point)
{
	FDefaultPool* pool = UWindow::getDefaultPool();
	FDefaults* defaults = pool && group ? pool->getDefaults(group, true) : nullptr;
	if(!defaults)
		return ResultFalse;
	const Point place(ContextDetail::placeCoordinate(point.x), ContextDetail::placeCoordinate(point.y));
	return setCmPointSetting(defaults, ContextDetail::kLocationSetting, place) ? ResultOk : ResultFalse;
}

tresult Context::loadWindowLocation(const char8* group, Geometry::Point& point)
{
	// Reading makes no group: a name never stored stays unknown to the settings.
	FDefaultPool* pool = UWindow::getDefaultPool();
	FDefaults* defaults = pool && group ? pool->findDefaults(group) : nullptr;
	const Point* place = defaults ? getCmPointSetting(defaults, ContextDetail::kLocationSetting) : nullptr;
	if(!place)
		return ResultFalse;
	point = {double(place->x), double(place->y)};
	return ResultOk;
}

tresult Context::writeDump()
{
	// No dump facility exists: the path is empty.
	std::fputs("Dump written to ", stderr);
	return ResultOk;
}

// The controller rows reach the application's controller only: outside its span (before
// installation, after teardown) they give the neutral answers and touch nothing.

tresult Context::doIdle(int32 flag)
{
	UController* controller = UController::getInstance();
	if(!controller)
		return ResultFalse;
	// The idle timer's turns are throttled; mouse tracking asks for a full turn.
	return controller->doIdle(flag == 0) ? ResultOk : ResultFalse;
}

bool Context::hasIdleWork()
{
	UController* controller = UController::getInstance();
	return controller && controller->hasIdleWork();
}

tresult Context::setModifiers(uint32 modifiers)
{
	if(UController* controller = UController::getInstance())
		controller->setModifiers(modifiers);
	return ResultOk;
}

tresult Context::performStartupActions()
{
	if(UApplication* application = UApplication::getApplication())
	{
		IPtr<UApplication> keep(application);
		application->performStartupActions();
	}
	return ResultOk;
}

tresult Context::quit(int32 flag)
{
	UController* controller = UController::getInstance();
	if(!controller)
		return ResultOk;
	return controller->quit(flag != 0) ? ResultOk : ResultFalse;
}

tresult Context::releaseApplication()
{
	if(UApplication* application = UApplication::getApplication())
		application->release();
	return ResultOk;
}

tresult Context::openDocument(const char16* path, int32 length)
{
	UApplication* application = UApplication::getApplication();
	if(!application || !path || length <= 0)
		return ResultFalse;
	IPtr<UApplication> keep(application);
	const std::vector<String> paths{String(path, length, false)};
	return application->openFiles(paths) ? ResultOk : ResultFalse;
}

tresult Context::setApplicationActive(bool active)
{
	// Without an application object nothing changes.
	if(UController* controller = UController::getInstance())
		controller->applicationActivated(active);
	return ResultOk;
}

tresult Context::setControllerFlag(uint8 flag)
{
	if(UController* controller = UController::getInstance())
		controller->setControllerFlag(flag);
	return ResultOk;
}

tresult Context::showAboutBox()
{
	UApplication* application = UApplication::getApplication();
	if(!application)
		return ResultFalse;
	IPtr<UApplication> keep(application);
	application->showAbout(false);
	return ResultOk;
}

tresult Context::getApplicationName(IStringResult* result)
{
	if(!result)
		return ResultInvalidArgument;
	UApplication* application = UApplication::getApplication();
	if(!application)
		return ResultFalse;
	// 8-bit names are UTF-8 here, whatever the system code page.
	const std::u16string name = toStdU16String(application->getApplicationName());
	return result->setText(name.c_str(), uint32(name.size()));
}

tresult Context::setMessagesBlocked(bool& flag)
{
	FMessenger* messenger = FMessenger::instance();
	if(!messenger)
		return ResultOk;
	flag = messenger->setBlocked(flag);
	return ResultOk;
}

// ---- start-up ----

void startPlatform(uint8 mode, uint8 flag)
{
	auto& marker = ContextDetail::marker();
	// A second start would shut the first one down and destroy the factory the new one relies
	// on: it is ignored.
	if(marker)
		return;
	static std::once_flag exitRegistration;
	// Registered after the framework's singletons began, so that it runs before they go.
	std::call_once(exitRegistration, [] { std::atexit(&ContextDetail::stopAtExit); });
	auto started = std::make_unique<uint8>(1);
	IPtr<Context> context = owned(new Context);
	System::getMainBundle();
	MacFactory::install(context, mode, flag);
	if(IFactory* factory = MacFactory::get())
	{
		IPtr<Graphics::IFactory> graphics(factory->getGraphicsFactory());
		GTK::setHiDPIBitmapDrawing(graphics);
	}
	GTK::Renderer::installDefaultEnvironment();
	marker = std::move(started);
}

void stopPlatform()
{
	auto& marker = ContextDetail::marker();
	std::unique_ptr<uint8> started = std::move(marker);
	if(!started)
		return;
	GTK::Renderer::clearEnvironment();
	GTK::setHiDPIBitmapDrawing(nullptr);
	destroyMacFactory();
}

bool isPlatformStarted()
{
	return ContextDetail::marker() != nullptr;
}

} // namespace Quillmark::UI::Platform
