// The window's companions: configuration hooks, the resize animation and close callbacks.

#include "gui/window/UWindowResizeAnimation.h"

#include "core/ComponentProvider.h"
#include "core/NoEventQueue.h"
#include "gui/UAnimator.h"
#include "gui/app/UController.h"
#include "gui/window/GuardedPtr.h"
#include "ui/context/IWindowContext.h"
#include "ui/context/WindowContext.h"
#include "ui/platform/IWindow.h"
#include "ui/platform/IWindowPeer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Quillmark {

namespace WindowCompanionsDetail {

std::vector<UWindow::IConfigurationHook*>& hooks()
{
	static std::vector<UWindow::IConfigurationHook*> list;
	return list;
}

int32 edgeBetween(int32 from, int32 to, double x)
{
	double edge = std::trunc(double(from) + (double(to) - double(from)) * x);
	if(!std::isfinite(edge))
		return from;
	return int32(std::clamp(edge, -2147483648.0, 2147483647.0));
}

// Runs its callback once when the window closes, then deletes itself.
class WindowCloseObserver final : public ICloseWindowNotification
{
public:
	explicit WindowCloseObserver(std::function<void()>&& callback) : callback(std::move(callback)) {}

	void windowClosed(FUnknown*) override
	{
		std::function<void()> run = std::move(callback);
		delete this;
		// A quitting application has no later event for the callback.
		if(UController::instance().isQuitting())
		{
			run();
			return;
		}
		Model::JobPtr job = Model::makeJob([run = std::move(run)]() { run(); });
		if(Model::IEventQueue* queue = Model::getEventQueue())
			queue->post(job);
		// A queue that did not take the job leaves it here: it runs now rather than never.
		if(job)
			job->call();
	}

private:
	std::function<void()> callback;
};

// Answers the window's fixed scale each time the platform window asks; a window that went
// meanwhile answers none.
class FixedScaleFunction : public UI::Platform::CountedPlatformObject<UI::Platform::ICustomScalingFunction>
{
public:
	explicit FixedScaleFunction(UWindow* window) : window(window) {}

	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(!object)
			return ResultInvalidArgument;
		if(iid == UI::Platform::ICustomScalingFunction::iid || iid == FUnknown::iid)
		{
			addRef();
			*object = static_cast<UI::Platform::ICustomScalingFunction*>(this);
			return ResultOk;
		}
		*object = nullptr;
		return ResultNoInterface;
	}

	double getScaleFactor() override
	{
		UWindow* alive = window.get();
		return alive ? alive->getFixedScaleFactor() : 0.0;
	}

private:
	GuardedPtr<UWindow> window;
};

UI::IWindowContext* windowContextOf(const UWindow& window)
{
	UI::View* view = window.getUIView();
	return view ? UI::getWindowContext(*view) : nullptr;
}

} // namespace WindowCompanionsDetail

// ---- fixed scaling ----

void UWindow::setFixedScaleFactor(double factor)
{
	if(!std::isfinite(factor) || factor < 0)
		return;
	UI::IWindowContext* context = WindowCompanionsDetail::windowContextOf(*this);
	if(!context || !context->setSecondScale(factor))
		return;
	applyFixedScalingToPlatformWindow();
}

double UWindow::getFixedScaleFactor() const
{
	UI::IWindowContext* context = WindowCompanionsDetail::windowContextOf(*this);
	return context ? context->getSecondScale() : 0.0;
}

void UWindow::applyFixedScalingToPlatformWindow()
{
	UI::Platform::IWindow* platform = getPlatformWindow();
	if(!platform || !(getFixedScaleFactor() > 0))
		return;
	void* face = nullptr;
	if(platform->queryInterface(UI::Platform::IWindowCustomScaling::iid, &face) != ResultOk || !face)
		return;
	IPtr<UI::Platform::IWindowCustomScaling> scaling = owned(static_cast<UI::Platform::IWindowCustomScaling*>(face));
	auto* function = new WindowCompanionsDetail::FixedScaleFunction(this);
	scaling->setCustomScalingFunction(function);
	// The platform window keeps the only lasting reference.
	function->release();
}

// ---- configuration hooks ----

void UWindow::addConfigurationHook(IConfigurationHook* hook)
{
	auto& list = WindowCompanionsDetail::hooks();
	if(hook && std::find(list.begin(), list.end(), hook) == list.end())
		list.push_back(hook);
}

void UWindow::removeConfigurationHook(IConfigurationHook* hook)
{
	auto& list = WindowCompanionsDetail::hooks();
	list.erase(std::remove(list.begin(), list.end(), hook), list.end());
}

bool UWindow::runConfigurationHooks(UWindow* window)
{
	// A hook may register or remove hooks while it runs: the pass walks the list as it was.
	std::vector<IConfigurationHook*> list = WindowCompanionsDetail::hooks();
	for(IConfigurationHook* hook : list)
		if(hook->configureWindow(window))
			return true;
	return false;
}

bool UWindow::runBaseViewStateHooks(UBaseView* view, int32* state, int32* param1, int32* param2, void** data)
{
	std::vector<IConfigurationHook*> list = WindowCompanionsDetail::hooks();
	for(IConfigurationHook* hook : list)
		if(hook->configureBaseViewState(view, state, param1, param2, data))
			return true;
	return false;
}

// ---- resize animation ----

UWindowResizeAnimation::UWindowResizeAnimation(UWindow* window, const Rect& from, const Rect& to)
: window(window), from(from), to(to)
{
	if(window)
		window->addCloseNotification(this);
}

UWindowResizeAnimation::~UWindowResizeAnimation()
{
	// Dropped without a stop (finished, or the window's animations were stopped as it
	// closed): the window ends at the target.
	if(IPtr<UWindow> held = window)
	{
		held->setRect(to, true);
		stop();
	}
}

tresult UWindowResizeAnimation::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IValueAnimationTarget)
	return FObject::queryInterface(iid, obj);
}

void UWindowResizeAnimation::setAnimatedValue(int32, double x)
{
	if(!window || !std::isfinite(x))
		return;
	Rect rect(WindowCompanionsDetail::edgeBetween(from.left, to.left, x),
	          WindowCompanionsDetail::edgeBetween(from.top, to.top, x),
	          WindowCompanionsDetail::edgeBetween(from.right, to.right, x),
	          WindowCompanionsDetail::edgeBetween(from.bottom, to.bottom, x));
	IPtr<UWindow> held = window;
	held->setRect(rect, true);
}

void UWindowResizeAnimation::windowClosed(FUnknown*)
{
	// The notification is spent; stopping the window's animations drops this one, which then
	// puts the window at the target.
	if(IPtr<UWindow> held = window)
		UAnimator::stopAnimationsOf(held.get());
}

void UWindowResizeAnimation::stop()
{
	IPtr<UWindow> held = std::move(window);
	if(!held)
		return;
	held->removeCloseNotification(this);
	if(held->getResizeAnimation() == this)
		held->stopResizeAnimation(nullptr);
}

void UWindow::animateResize(const Rect& target, int32 durationMilliseconds)
{
	IPtr<UWindow> keep(this);
	Rect from = getFrameRect();
	if(UWindowResizeAnimation* running = resizeAnimation)
	{
		IPtr<UWindowResizeAnimation> hold(running);
		running->stop();
	}
	UAnimator::stopAnimationsOf(this);
	IPtr<UWindowResizeAnimation> animation = owned(new UWindowResizeAnimation(this, from, target));
	UAnimator::animateSigmoid(animation, -1, durationMilliseconds, this, 0.0, 1.0);
	// Without an animator nothing runs: the window goes to the target at once.
	if(!UAnimator::isAnimating(this))
		return;
	resizeAnimation = animation;
}

void UWindow::stopResizeAnimation(UWindowResizeAnimation* animation)
{
	if(animation)
	{
		IPtr<UWindowResizeAnimation> hold(animation);
		animation->stop();
		return;
	}
	resizeAnimation = nullptr;
}

// ---- close callbacks ----

void addWindowCloseCallback(UWindow* window, std::function<void()>&& callback)
{
	if(!window || !callback)
		return;
	window->addCloseNotification(new WindowCompanionsDetail::WindowCloseObserver(std::move(callback)));
}

void addWindowCloseCallback(UWindow* window, const std::function<void()>& callback)
{
	addWindowCloseCallback(window, std::function<void()>(callback));
}

} // namespace Quillmark
