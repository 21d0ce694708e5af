#include "gui/app/UAppServices.h"

#include "core/ComponentRegistry.h"
#include "core/ProgressHook.h"
#include "files/FNFileSystem.h"
#include "gui/app/DisplaySettings.h"
#include "gui/app/IDesktopWindowListener.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/dialogs/UAlert.h"
#include "gui/plugview/UHostPlugView.h"
#include "gui/window/UWindow.h"
#include "ui/context/Context.h"
#include "ui/platform/IAlert.h"
#include "ui/platform/IFactory.h"

#include <chrono>
#include <cmath>
#include <string>

namespace Quillmark {

namespace UAppServicesDetail {

double gScaleFactor = 1.0;

void yieldThroughController()
{
	UController::instance().yieldToEvents();
}

// The file system calls it during long operations, also on worker threads: only the main
// thread may run the event step.
void flushThroughController()
{
	if(UController::instance().isMainThread())
		UController::instance().flushEvents();
}

int64 steadyMilliseconds()
{
	using namespace std::chrono;
	return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

const int64 gProcessStart = steadyMilliseconds();

// Lives on the stack for one alert; its count is fixed.
class AlertAnswer : public UI::Platform::Alert::ICallback
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == FUnknown::iid || iid == ICallback::iid)
		{
			*obj = static_cast<ICallback*>(this);
			return ResultOk;
		}
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	void onResult(int32 button, bool suppressed) override
	{
		if(button >= -1 && button <= 3)
			result.answer = button;
		result.suppressionState = suppressed ? 1 : 0;
	}
	Alert::Result result;
};

UI::Platform::Alert::IDialog* nativeAlerts()
{
	UI::Platform::IFactory* factory = UI::Platform::getFactory();
	return factory ? static_cast<UI::Platform::Alert::IDialog*>(factory->getPlatformService(UI::Platform::Alert::IDialog::iid))
	               : nullptr;
}

// Gives every window that joins the desktop the custom factor.
class ScaleWindowListener : public DesktopWindowListenerAdapter
{
public:
	void windowAdded(UWindow* window) override { UAppServices::scaleAddedWindow(window); }
};

ScaleWindowListener gScaleListener;
// The desktop the listener was added to (not held: a desktop that went took its list along),
// null while not added.
UDesktop* gScaleDesktop = nullptr;

UI::Platform::Alert::AlertText textOf(const std::u16string& text)
{
	return {text.c_str(), uint64(text.size())};
}

} // namespace UAppServicesDetail

int64 UProcessClock::nanoseconds()
{
	using namespace std::chrono;
	return duration_cast<std::chrono::nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

int64 UProcessClock::milliseconds()
{
	return UAppServicesDetail::steadyMilliseconds();
}

uint32 UProcessClock::processMilliseconds()
{
	return Time::wrapProcessMilliseconds(UAppServicesDetail::steadyMilliseconds(), UAppServicesDetail::gProcessStart);
}

bool QueueWorker::isWorkerThread()
{
	return UController::instance().isMainThread();
}

bool UWaitStatus::isWaiting()
{
	UDesktop* desktop = UDesktop::getInstance();
	return desktop && desktop->isWaitCursorShown();
}

void UWaitStatus::setWaiting(bool waiting)
{
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->showWaitCursor(waiting);
}

void UWaitStatus::refresh()
{
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->applyCursor();
}

namespace UI::Platform::Alert {

::Quillmark::Alert::Result AlertBinding::run(const ::Quillmark::Alert::Configuration& configuration)
{
	using namespace UAppServicesDetail;
	UAppServicesDetail::AlertAnswer answer;
	::Quillmark::UI::Platform::Alert::IDialog* dialog = nativeAlerts();
	if(!dialog)
		return answer.result;
	static const std::u16string kOk = u"OK";
	AlertDescription request;
	request.style = configuration.kind == 1 ? AlertDescription::kWarning
	              : configuration.kind == 2 ? AlertDescription::kInformation
	                                        : AlertDescription::kError;
	request.message = textOf(configuration.message);
	request.buttons[0] = textOf(configuration.firstButton.empty() ? kOk : configuration.firstButton);
	if(!configuration.secondButton.empty())
		request.buttons[1] = textOf(configuration.secondButton);
	if(!configuration.thirdButton.empty())
		request.buttons[2] = textOf(configuration.thirdButton);
	request.showSuppressionBox = configuration.showSuppression != 0;
	request.callback = &answer;
	// A view goes to the platform as a plug view that hosts it; the host takes its own
	// reference, so the view stays the caller's after the run.
	IPtr<IPlugView> accessory;
	if(auto* view = castTo<UView>(CmObject::fromUnknown(configuration.getAccessoryView())))
	{
		view->addRef();
		accessory = owned(UHostPlugView::create(view, false, false));
	}
	request.accessoryView = accessory.get();
	dialog->run(request);
	return answer.result;
}

} // namespace UI::Platform::Alert

namespace UAppServices {

void installProcessHooks()
{
	setProgressIdleCallback(&UAppServicesDetail::yieldThroughController);
	FNFileSystem::setIdleCallback(&UAppServicesDetail::flushThroughController);
}

void removeProcessHooks()
{
	if(getProgressIdleCallback() == &UAppServicesDetail::yieldThroughController)
		setProgressIdleCallback(nullptr);
	if(FNFileSystem::getIdleCallback() == &UAppServicesDetail::flushThroughController)
		FNFileSystem::setIdleCallback(nullptr);
}

QueueWorker& queueWorker()
{
	static QueueWorker worker;
	return worker;
}

void registerAlertDialog(Core::IComponentRegistry& registry)
{
	using Binding = UI::Platform::Alert::AlertBinding;
	const char8* name = ::Quillmark::Alert::IDialog::interfaceName;
	if(UI::ContextDetail::findExactly(registry, name))
		return;
	// Without the platform's own alerts the skin draws them.
	if(!UAppServicesDetail::nativeAlerts())
	{
		UAlert::registerDialog(registry);
		return;
	}
	auto* binding = new Binding;
	registry.set(Core::ProviderRecord(name, static_cast<::Quillmark::Alert::IDialog*>(binding),
	                                  [](void* object) { delete static_cast<Binding*>(static_cast<::Quillmark::Alert::IDialog*>(object)); }));
}

void registerWaitStatus(Core::IComponentRegistry& registry)
{
	const char8* name = Model::IWaitStatus::interfaceName;
	if(UI::ContextDetail::findExactly(registry, name))
		return;
	auto* status = new UWaitStatus;
	registry.set(Core::ProviderRecord(name, static_cast<Model::IWaitStatus*>(status),
	                                  [](void* object) { delete static_cast<UWaitStatus*>(static_cast<Model::IWaitStatus*>(object)); }));
}

double getScaleFactor()
{
	return UAppServicesDetail::gScaleFactor;
}

void applyScaleFactor(double factor)
{
	// Equal (and unordered) factors change nothing; a factor no window can take is refused.
	if(!std::isfinite(factor) || factor <= 0 || !(factor < UAppServicesDetail::gScaleFactor || factor > UAppServicesDetail::gScaleFactor))
		return;
	UAppServicesDetail::gScaleFactor = factor;
	UDesktop* desktop = UDesktop::getInstance();
	if(!desktop)
		return;
	IPtr<UDesktop> keep(desktop);
	desktop->setRenderScaleFactor(factor);
	std::vector<IPtr<UWindow>> windows(desktop->getWindowOrder().begin(), desktop->getWindowOrder().end());
	for(const IPtr<UWindow>& window : windows)
	{
		if(window->getWindowType() == UWindow::kChildWindow)
			continue;
		window->setRenderScaleFactor(factor);
		// Out of the minimised state and back, so that the platform window follows.
		if(window->isMinimized())
		{
			window->minimize(false);
			window->minimize(true);
		}
	}
}

void scaleAddedWindow(UWindow* window)
{
	if(window && window->getWindowType() != UWindow::kChildWindow)
		window->setRenderScaleFactor(UAppServicesDetail::gScaleFactor);
}

void initScaleHandler()
{
	using namespace UAppServicesDetail;
	UDesktop* desktop = UDesktop::getInstance();
	if(!desktop || desktop == gScaleDesktop)
		return;
	gScaleDesktop = desktop;
	desktop->addWindowListener(&gScaleListener);
	CustomScaleSetting::instance().setScaleCallback(&applyScaleFactor);
}

void exitScaleHandler()
{
	using namespace UAppServicesDetail;
	UDesktop* desktop = gScaleDesktop;
	if(desktop)
		CustomScaleSetting::instance().setScaleCallback({});
	gScaleDesktop = nullptr;
	if(desktop && desktop == UDesktop::getInstance())
		desktop->removeWindowListener(&gScaleListener);
}

bool isScaleHandlerActive()
{
	return UAppServicesDetail::gScaleDesktop != nullptr;
}

} // namespace UAppServices

} // namespace Quillmark
