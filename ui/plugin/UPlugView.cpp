/*
 * Hosts a plug view inside the view tree by way of a platform wrapper that is held from attached()
 * to removed(). Attaching creates the wrapper from the window, the plug view and the current
 * rectangle; later size and position changes reach it through synchronizeFrame(). The plug view's
 * own requests to resize or take the focus arrive through resizeView() and requestFocus(). While
 * there is no wrapper, frame and focus updates do nothing.
 */
#include "ui/plugin/UPlugView.h"

#include "gui/app/UDesktop.h"
#include "gui/window/UWindow.h"
#include "ui/platform/IControlFactory.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/IWindow.h"

#include <cmath>
#include <cstring>

namespace Quillmark {

SW_DEFINE_ABSTRACT_CLASS(UPlugView, UView)

namespace UPlugViewDetail {

// Sizes from outside code: 64 bits, negative ones 0, beyond int32 refused (0).
int32 plugExtent(int32 low, int32 high, double scale)
{
	// Widening before the subtraction avoids int32 overflow: low -2147483648 and high 2147483647
	// give 4294967295, which the range check turns into 0.
	const double extent = (double(high) - double(low)) * scale;
	if(!std::isfinite(extent) || extent <= 0 || extent > 2147483647.0)
		return 0;
	return int32(extent);
}

// Tests for an interface without keeping it: a successful query hands over a reference, which is
// released at once. A null object answers false.
template <class I>
bool answers(FUnknown* object)
{
	void* face = nullptr;
	if(!object || object->queryInterface(I::iid, &face) != ResultOk || !face)
		return false;
	static_cast<I*>(face)->release();
	return true;
}

} // namespace UPlugViewDetail

UPlugView::UPlugView(const Rect& rect, const char16* name, IPlugView* view) : UView(rect, name), plugView(view)
{
	focusEnabled = !UPlugViewDetail::answers<UI::Platform::IControlNoKeyboardFocusTag>(view);
	setFlag(0x20000 | 0x80000, true);
}

UPlugView::~UPlugView()
{
	// The wrapper was given this view as its frame, so it is let go while the view is still whole.
	wrapper.reset();
}

UView* UPlugView::createForPlatformView(IPlugView* view, double scale)
{
	if(!view || view->supportsPlatformType(kPlatformTypeNSView) != ResultOk)
		return nullptr;
	// A content scale of 0 or not finite is 1.
	if(!std::isfinite(scale) || scale <= 0)
		scale = 1.0;
	// The plug view is set to scale 1 before its size is asked for, because the scale is
	// multiplied in below; 400 units at a content scale of 2 make a host 800 wide.
	void* object = nullptr;
	if(view->queryInterface(IPlugViewRodaridScaleSupport::iid, &object) == ResultOk && object)
	{
		static_cast<IPlugViewRodaridScaleSupport*>(object)->applyRodaridScale(1.0f);
		static_cast<IPlugViewRodaridScaleSupport*>(object)->release();
	}
	PlugViewRect size;
	if(view->querySize(&size) != ResultOk)
		size = {};
	const int32 width = UPlugViewDetail::plugExtent(size.left, size.right, scale);
	const int32 height = UPlugViewDetail::plugExtent(size.top, size.bottom, scale);
	auto* host = new UPlugView(Rect(0, 0, width, height), nullptr, view);
	host->contentScale = scale;
	return host;
}

tresult UPlugView::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == UI::Platform::IFramePlugView::iid)
	{
		addRef();
		*object = static_cast<UI::Platform::IFramePlugView*>(this);
		return ResultOk;
	}
	return UView::queryInterface(iid, object);
}

bool UPlugView::attached(UView* parentView)
{
	UWindow* window = getWindow();
	UI::Platform::IWindow* platformWindow = window ? window->getPlatformWindow() : nullptr;
	if(platformWindow && plugView)
	{
		Geometry::Rect rect = getPreciseClientRect();
		rect.origin = {0, 0};
		localRectToWindow(rect);
		UI::Platform::PlugViewHostDescription description;
		description.frame = this;
		description.plugView = plugView;
		description.window = platformWindow;
		description.rect = rect;
		wrapper = owned(UI::Platform::getFactory()->createPlugViewWrapper(description));
		if(wrapper)
		{
			// Keeps the view alive while plug view code runs, which could drop the last other
			// reference.
			IPtr<UPlugView> keep(this);
			// ResultNotImplemented means the wrapper leaves attaching to its caller; removed()
			// mirrors this with detachFromParent().
			if(wrapper->attach(contentScale) == ResultNotImplemented)
				plugView->attachToParent(wrapper->getNativeView(), wrapper->getPlatformType());
			synchronizeFrame();
		}
	}
	return UView::attached(parentView);
}

bool UPlugView::removed(UView* parentView)
{
	IPtr<UPlugView> keep(this);
	if(wrapper)
	{
		if(wrapper->detach() == ResultNotImplemented)
			plugView->detachFromParent();
		wrapper.reset();
	}
	return UView::removed(parentView);
}

void UPlugView::synchronizeFrame()
{
	if(!wrapper)
		return;
	Geometry::Rect rect = getPreciseClientRect();
	rect.origin = {0, 0};
	localRectToWindow(rect);
	wrapper->setFrame(rect, rect);
}

bool UPlugView::onSized(const Rect& oldClient)
{
	const bool result = UView::onSized(oldClient);
	synchronizeFrame();
	return result;
}

void UPlugView::onMoved()
{
	UView::onMoved();
	synchronizeFrame();
}

tresult UPlugView::resizeView(IPlugView* view, PlugViewRect* requested)
{
	if(!isHosting(view))
		return ResultInvalidArgument;
	// A refused request still pushes the view's current frame to the wrapper, so a plug view that
	// already changed its native size is put back.
	if(!plugHandlesSizing || resizing || !wrapper || !requested)
	{
		resizing = true;
		synchronizeFrame();
		resizing = false;
		return ResultFalse;
	}
	const int32 width = UPlugViewDetail::plugExtent(requested->left, requested->right, 1.0);
	const int32 height = UPlugViewDetail::plugExtent(requested->top, requested->bottom, 1.0);
	const Rect& frame = getFrameRect();
	resizing = true;
	// Only the size follows the request, the position stays: a frame at 10, 20 asked for 300 by
	// 200 becomes 10, 20, 310, 220.
	setRect(Rect(frame.left, frame.top, frame.left + width, frame.top + height), true);
	resizing = false;
	synchronizeFrame();
	return ResultOk;
}

tresult UPlugView::requestFocus()
{
	IPtr<UPlugView> keep(this);
	if(isFocusView())
		return ResultOk;
	if(focusEnabled)
		takeFocus();
	return ResultOk;
}

void UPlugView::focusGained()
{
	if(wrapper)
		wrapper->setFocus(true);
}

void UPlugView::focusLost()
{
	if(wrapper)
		wrapper->setFocus(false);
}

Structures::UInt32List UPlugView::getFocusActions()
{
	Structures::UInt32List actions;
	void* object = nullptr;
	if(!plugView || plugView->queryInterface(UI::Platform::IFocusSupport::iid, &object) != ResultOk || !object)
		return actions;
	IPtr<UI::Platform::IFocusSupport> focus = owned(static_cast<UI::Platform::IFocusSupport*>(object));
	uint32 count = 0;
	if(focus->getFocusActions(nullptr, count) != ResultOk)
		return actions;
	// Counts from outside code are capped, and only the entries written are read.
	count = std::min<uint32>(count, 64);
	uint32 list[64] = {};
	if(focus->getFocusActions(list, count) != ResultOk)
		return actions;
	// The second call may change the count again, so it is capped once more before indexing. Ids
	// 1, 2 and 3 become 3, 5 and 6; others are skipped.
	for(uint32 i = 0; i < std::min<uint32>(count, 64); ++i)
		if(list[i] >= 1 && list[i] <= 3)
			actions.push_back(list[i] == 1 ? 3 : list[i] == 2 ? 5 : 6);
	return actions;
}

// Reverses the mapping of getFocusActions(): 3, 5 and 6 go to the plug view as 1, 2 and 3. Without
// focus support the answer is ResultNotImplemented, for an unknown action ResultFalse.
tresult UPlugView::handleFocusAction(uint32 action)
{
	void* object = nullptr;
	if(!plugView || plugView->queryInterface(UI::Platform::IFocusSupport::iid, &object) != ResultOk || !object)
		return ResultNotImplemented;
	IPtr<UI::Platform::IFocusSupport> focus = owned(static_cast<UI::Platform::IFocusSupport*>(object));
	if(action == 3 || action == 5 || action == 6)
		return focus->performFocusAction(action == 3 ? 1 : action == 5 ? 2 : 3);
	return ResultFalse;
}

} // namespace Quillmark
