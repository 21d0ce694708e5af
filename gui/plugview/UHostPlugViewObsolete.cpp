#include "gui/plugview/UHostPlugViewObsolete.h"

#include "gui/menus/UKeyCode.h"
#include "gui/window/UChildWindow.h"
#include "ui/context/Focusable.h"

namespace Quillmark {

SW_DEFINE_ABSTRACT_CLASS(UHostPlugViewObsolete, CmObject)

namespace UHostPlugViewObsoleteDetail {

// The older interface carries a character as its low byte, often sign-extended.
UKeyCode keyOf(int32 character, int32 virtualKey, int32 modifiers)
{
	const char16 unit = character < 0 ? char16(uint8(character & 0xFF)) : char16(uint16(character & 0xFFFF));
	return UKeyCode(unit, uint8(virtualKey & 0xFF), uint8(modifiers & 0xFF));
}

PlugViewRect sizeOf(const Rect& rect)
{
	return {0, 0, rect.getWidth(), rect.getHeight()};
}

} // namespace UHostPlugViewObsoleteDetail

UHostPlugViewObsolete::UHostPlugViewObsolete(UView* hosted) : view(hosted)
{
}

UHostPlugViewObsolete::~UHostPlugViewObsolete()
{
	// An embedder that never said removed leaves the window open in its parent: end it.
	if(IPtr<UChildWindow> open = std::move(window))
		open->closeAndRelease();
}

tresult UHostPlugViewObsolete::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IPlugViewObsolete::iid || iid == IPlugView2Obsolete::iid)
	{
		addRef();
		*object = static_cast<IPlugView2Obsolete*>(this);
		return ResultOk;
	}
	return CmObject::queryInterface(iid, object);
}

UView* UHostPlugViewObsolete::takeView()
{
	if(window || !view)
		return nullptr;
	return view.detach();
}

tresult UHostPlugViewObsolete::attached(void* parentWindow)
{
	if(window || !view)
		return ResultInternalError;
	IPtr<UHostPlugViewObsolete> keep(this);
	view->setAttachFlags(UView::kAttachMask);
	IPtr<UChildWindow> made = owned(new UChildWindow(parentWindow, view->getFrameRect(), 0, nullptr));
	window = made;
	made->addView(view);
	made->open();
	return ResultOk;
}

tresult UHostPlugViewObsolete::removed()
{
	if(!window)
		return ResultInternalError;
	IPtr<UHostPlugViewObsolete> keep(this);
	IPtr<UChildWindow> ending = std::move(window);
	if(view && view->getParent() == ending.get())
	{
		IPtr<UView> hold(view);
		if(ending->removeView(view))
			view->release();
	}
	ending->closeAndRelease();
	return ResultOk;
}

tresult UHostPlugViewObsolete::onKeyDown(int32 character, int32 virtualKey, int32 modifiers)
{
	IPtr<UChildWindow> target(window);
	if(!target)
		return ResultFalse;
	return target->onKeyDown(UHostPlugViewObsoleteDetail::keyOf(character, virtualKey, modifiers)) ? ResultOk
	                                                                                                : ResultFalse;
}

tresult UHostPlugViewObsolete::onKeyUp(int32 character, int32 virtualKey, int32 modifiers)
{
	IPtr<UChildWindow> target(window);
	if(!target)
		return ResultFalse;
	return target->onKeyUp(UHostPlugViewObsoleteDetail::keyOf(character, virtualKey, modifiers)) ? ResultOk
	                                                                                              : ResultFalse;
}

tresult UHostPlugViewObsolete::setRect(PlugViewRect* rect)
{
	IPtr<UChildWindow> target(window);
	if(!target)
		return ResultInternalError;
	if(!rect)
		return ResultInvalidArgument;
	target->setRect(Rect(rect->left, rect->top, rect->right, rect->bottom), true);
	return ResultOk;
}

tresult UHostPlugViewObsolete::onFocus(int32 gained)
{
	IPtr<UChildWindow> target(window);
	if(!target)
		return ResultInternalError;
	// A window without a focusable takes no focus: nothing to tell.
	if(UI::IFocusable* focusable = target->getFocusable())
	{
		if(gained)
			focusable->focusGained();
		else
			focusable->focusLost();
	}
	return ResultOk;
}

tresult UHostPlugViewObsolete::getRect(PlugViewRect* rect)
{
	if(!rect)
		return ResultInvalidArgument;
	if(window)
		*rect = UHostPlugViewObsoleteDetail::sizeOf(window->getFrameRect());
	else if(view)
		*rect = UHostPlugViewObsoleteDetail::sizeOf(view->getFrameRect());
	else
		return ResultInternalError;
	return ResultOk;
}

tresult UHostPlugViewObsolete::setFrame(IPlugFrameObsolete* newFrame)
{
	frame = newFrame;
	return ResultOk;
}

} // namespace Quillmark
