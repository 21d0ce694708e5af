/*
 * Supplies yes-or-no tests on views, either as small structs carrying a parameter or as callables,
 * and answers false for a null view. The second half ties a callback to key presses in one view:
 * the listener enters itself in the view's two listener lists when made and leaves both when the
 * view or the listener goes, whichever comes first.
 */
#include "gui/view/ViewFilters.h"

#include "gui/view/UView.h"
#include "gui/view/UViewCore.h"
#include "gui/menus/UKeyCode.h"
#include "ui/context/Focusable.h"
#include "ui/context/ViewListeners.h"

#include <algorithm>

namespace Quillmark {

namespace ViewFilters {

bool IsFocusable::test(const UView* view) const
{
	if(!view)
		return false;
	// getFocusable is not callable on a const view, hence the cast; the test itself only asks
	// questions.
	auto* mutableView = const_cast<UView*>(view);
	UI::IFocusable* focusable = mutableView->getFocusable();
	if(!focusable || !focusable->acceptsFocus(0) || !view->isOpen() || !view->isVisible())
		return false;
	// One shared bit is enough to refuse the view. A mask of 0 skips this step, and so does a view
	// without a core.
	if(mask != 0 && view->getCore() && (view->getCore()->flags & mask) != 0)
		return false;
	// An open view can still be clipped away entirely by what surrounds it, and then it is
	// refused.
	return !view->getVisibleClientRect().isEmpty();
}

bool ContainsPoint::test(const UView* view) const
{
	if(!view)
		return false;
	// A copy, because windowToLocal converts its argument in place and the stored point must serve
	// the next view too.
	Point local = point;
	view->windowToLocal(local);
	const Rect bounds = view->getBounds();
	// With bounds from 0 to 100, x = 99 is inside and x = 100 is not, so views that share an edge
	// never both claim a point.
	return local.x >= bounds.left && local.x < bounds.right && local.y >= bounds.top && local.y < bounds.bottom;
}

Filter isScrollable()
{
	// Root views that hand scrolling to their controller come with the window's base view.
	return [](const UView* view) { return view && view->isTypeOf("UScrollView", true); };
}

Filter canFocus()
{
	return [](const UView* view) {
		if(!view)
			return false;
		UI::IFocusable* focusable = const_cast<UView*>(view)->getFocusable();
		return focusable && focusable->acceptsFocus(0) && view->isEnabled();
	};
}

Filter wantsRightMouse()
{
	return [](const UView* view) { return view && view->hasFlag(UView::kWantsRightMouse); };
}

} // namespace ViewFilters

namespace {

class VirtualKeyListenerImpl : public ViewVirtualKeyListener, public UI::KeyAdapter<>, public UI::ViewAdapter<>
{
public:
	VirtualKeyListenerImpl(UView* view, const std::vector<uint8>& keys, std::function<bool()> callback)
	: view(view), keys(keys), callback(std::move(callback))
	{
		if(view)
		{
			view->addViewListener(static_cast<UI::IViewListener*>(this));
			view->addKeyListener(static_cast<UI::IKeyListener*>(this));
		}
	}
	VirtualKeyListenerImpl(const VirtualKeyListenerImpl&) = delete;
	VirtualKeyListenerImpl& operator=(const VirtualKeyListenerImpl&) = delete;
	~VirtualKeyListenerImpl() override { forget(); }

	void keyPressed(UI::KeyEvent& event) override
	{
		const UKeyCode key(event.keyCode);
		if(std::find(keys.begin(), keys.end(), key.virtualKey) == keys.end())
			return;
		// An empty callable answers nothing rather than failing.
		if(callback && callback())
			event.consumed = 1;
	}
	void keyReleased(UI::KeyEvent&) override {}
	void viewDestroyed(const UI::ViewEvent&) override { forget(); }

private:
	void forget()
	{
		// Runs once in effect: after viewDestroyed has cleared the pointer, the destructor's call
		// returns here and does not touch the dead view.
		if(!view)
			return;
		view->removeViewListener(static_cast<UI::IViewListener*>(this));
		view->removeKeyListener(static_cast<UI::IKeyListener*>(this));
		view = nullptr;
	}

	UView* view;
	std::vector<uint8> keys;
	std::function<bool()> callback;
};

} // namespace

std::unique_ptr<ViewVirtualKeyListener> ViewVirtualKeyListener::create(UView* view, const std::vector<uint8>& virtualKeys,
                                                                       std::function<bool()> callback)
{
	return std::make_unique<VirtualKeyListenerImpl>(view, virtualKeys, std::move(callback));
}

} // namespace Quillmark
