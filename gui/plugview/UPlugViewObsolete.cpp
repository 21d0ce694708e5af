/*
 * Hosts a plug view of the older interface inside a view of this program. create reads its size
 * and takes a reference, attached hands it this object as its frame, and from then on size, keys,
 * focus, idle and wheel pass down to it while its resize requests come back up through resizeView.
 * Calls that belong to the second interface are dropped when the plug view lacks it. A call into
 * the plug view can lead back here, so handlers hold references while it runs.
 */
#include "gui/plugview/UPlugViewObsolete.h"

#include "base/FMessage.h"
#include "gui/app/UController.h"
#include "gui/menus/UKeyCode.h"
#include "gui/plugview/UHostPlugViewObsolete.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Quillmark {

SW_DEFINE_ABSTRACT_CLASS(UPlugViewObsolete, UView)

namespace UPlugViewObsoleteDetail {

// An extent given by outside code as two edges, in 64 bits: a negative one is 0, one beyond
// int32 is refused.
bool obsoleteExtent(int32 low, int32 high, int32& extent)
{
	// The subtraction needs 64 bits: from -2147483648 to 2147483647 is 4294967295, which int32
	// could not hold. Edges 10 and 4 give -6, so the extent becomes 0.
	const int64 value = int64(high) - int64(low);
	if(value > 2147483647)
		return false;
	extent = value < 0 ? 0 : int32(value);
	return true;
}

// The older interface takes the character's low byte, sign-extended.
int32 obsoleteCharacter(char16 character)
{
	// 0x00E9 becomes 0xE9 and then -23; 0x20AC keeps only 0xAC and becomes -84.
	return int32(int8(uint8(character & 0xFF)));
}

} // namespace UPlugViewObsoleteDetail

using namespace UPlugViewObsoleteDetail;

UPlugViewObsolete::UPlugViewObsolete(const Rect& rect, const char16* name, IPlugViewObsolete* view)
: UView(rect, name), plugView(owned(view))
{
	void* object = nullptr;
	// queryInterface returns a reference of its own, so owned adopts it without adding another.
	if(view && view->queryInterface(IPlugView2Obsolete::iid, &object) == ResultOk && object)
		plugView2 = owned(static_cast<IPlugView2Obsolete*>(object));
	focusEnabled = true;
}

UPlugViewObsolete::~UPlugViewObsolete()
{
	if(listening)
		UController::instance().removeListener(this);
}

UView* UPlugViewObsolete::create(IPlugViewObsolete* view)
{
	if(!view)
		return nullptr;
	// One of our own views offered through the older interface needs no embedding.
	if(UHostPlugViewObsolete* host = objectCast<UHostPlugViewObsolete>(view))
		return host->takeView();
	PlugViewRect rect;
	void* object = nullptr;
	if(view->queryInterface(IPlugView2Obsolete::iid, &object) == ResultOk && object)
	{
		IPtr<IPlugView2Obsolete> second = owned(static_cast<IPlugView2Obsolete*>(object));
		// A failed call may have left some edges written, so the rectangle is put back to its
		// default.
		if(second->getRect(&rect) != ResultOk)
			rect = {};
	}
	int32 width = 0;
	int32 height = 0;
	if(!obsoleteExtent(rect.left, rect.right, width) || !obsoleteExtent(rect.top, rect.bottom, height))
		return nullptr;
	// Counted only after the last refusal, so a null result leaves the plug view's count
	// unchanged. The constructor adopts this reference.
	view->addRef();
	return new UPlugViewObsolete(Rect(0, 0, width, height), nullptr, view);
}

tresult UPlugViewObsolete::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IPlugFrameObsolete::iid)
	{
		addRef();
		*object = static_cast<IPlugFrameObsolete*>(this);
		return ResultOk;
	}
	return UView::queryInterface(iid, object);
}

bool UPlugViewObsolete::attached(UView* parentView)
{
	if(plugView2)
		plugView2->setFrame(this);
	if(UWindow* window = getWindow(); window && !window->getFocusView())
		window->setFocusView(this);
	// Should attached run twice, the flag keeps the registration single; it also tells removed and
	// the destructor whether there is one to undo.
	if(!listening)
	{
		UController::instance().addListener(this);
		listening = true;
	}
	return UView::attached(parentView);
}

bool UPlugViewObsolete::removed(UView* parentView)
{
	IPtr<UPlugViewObsolete> keep(this);
	if(listening)
	{
		UController::instance().removeListener(this);
		listening = false;
	}
	// The plug view hears of its removal while its frame is still set; only then is the frame
	// taken away.
	if(plugView)
		plugView->removed();
	if(plugView2)
		plugView2->setFrame(nullptr);
	return UView::removed(parentView);
}

bool UPlugViewObsolete::onSized(const Rect& oldClient)
{
	const bool result = UView::onSized(oldClient);
	if(plugView)
	{
		IPtr<IPlugViewObsolete> keep(plugView.get());
		PlugViewRect rect{0, 0, getWidth(), getHeight()};
		keep->setRect(&rect);
	}
	return result;
}

int32 UPlugViewObsolete::notify(FMessage* message)
{
	if(message && plugView)
	{
		IPtr<IPlugViewObsolete> keep(plugView.get());
		if(message->nameEquals("Idle"))
		{
			keep->idle();
			return 1;
		}
		if(message->nameEquals("Wheel"))
		{
			double distance = 0;
			message->getFloat("Distance", distance);
			// A double beyond the float range would not convert.
			const float clamped =
			    std::isnan(distance) ? 0.0f : float(std::clamp(distance, -double(FLT_MAX), double(FLT_MAX)));
			return keep->onWheel(clamped) == ResultOk ? 1 : 0;
		}
	}
	return UView::notify(message);
}

bool UPlugViewObsolete::onKeyDown(const UKeyCode& key)
{
	IPtr<IPlugViewObsolete> keep(plugView.get());
	return keep && keep->onKeyDown(obsoleteCharacter(key.character), key.virtualKey, key.modifiers) == ResultOk;
}

bool UPlugViewObsolete::onKeyUp(const UKeyCode& key)
{
	IPtr<IPlugView2Obsolete> keep(plugView2.get());
	return keep && keep->onKeyUp(obsoleteCharacter(key.character), key.virtualKey, key.modifiers) == ResultOk;
}

void UPlugViewObsolete::focusGained()
{
	if(IPtr<IPlugView2Obsolete> keep{plugView2.get()})
		keep->onFocus(1);
}

void UPlugViewObsolete::focusLost()
{
	if(IPtr<IPlugView2Obsolete> keep{plugView2.get()})
		keep->onFocus(0);
}

tresult UPlugViewObsolete::resizeView(IPlugViewObsolete* view, PlugViewRect* rect)
{
	// Setting the rectangle below can reach onSized, which calls the plug view's setRect; a plug
	// view that answers with another resizeView is refused here, which ends the loop.
	if(!rect || !view || view != plugView.get() || resizing)
		return ResultFalse;
	int32 width = 0;
	int32 height = 0;
	if(!obsoleteExtent(rect->left, rect->right, width) ||
	   !obsoleteExtent(rect->top, rect->bottom, height))
		return ResultFalse;
	IPtr<UPlugViewObsolete> keep(this);
	const Rect current = getFrameRect();
	const int64 right = int64(current.left) + width;
	const int64 bottom = int64(current.top) + height;
	if(right > 2147483647 || bottom > 2147483647)
		return ResultFalse;
	const Rect wanted(current.left, current.top, int32(right), int32(bottom));
	if(wanted == current)
		return ResultOk;
	// With left 10 and right 210, a request for width 300 gives right 310 and deltaX 100, and the
	// window's right edge then moves by the same 100. Both deltas come from the rectangle read
	// before setRect changes it.
	const int64 deltaX = int64(width) - (int64(current.right) - current.left);
	const int64 deltaY = int64(height) - (int64(current.bottom) - current.top);
	resizing = true;
	setRect(wanted, true);
	if(UWindow* window = getWindow())
	{
		IPtr<UWindow> keepWindow(window);
		const Rect frame = window->getFrameRect();
		const auto grow = [](int32 edge, int64 delta) {
			// The window's edge saturates instead of wrapping: 2147483600 plus 100 gives
			// 2147483647.
			return int32(std::clamp<int64>(int64(edge) + delta, -2147483647 - 1, 2147483647));
		};
		window->setRect(Rect(frame.left, frame.top, grow(frame.right, deltaX), grow(frame.bottom, deltaY)), true);
	}
	resizing = false;
	return ResultOk;
}

} // namespace Quillmark
