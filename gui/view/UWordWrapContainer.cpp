/*
 * Takes its width from the parent on attaching and its height from the open children after
 * creation and after a resize, applying both through the parent's setChildViewRect, which is
 * skipped once the frame already fits.
 */
#include "gui/view/UWordWrapContainer.h"

namespace Quillmark {

SW_DEFINE_CLASS(UWordWrapContainer, UContainer)

UWordWrapContainer::UWordWrapContainer(const Rect& rect, const char16* name) : UContainer(rect, name)
{
	setAttachFlags(kAttachLeft | kAttachTop | kAttachRight);
}

void UWordWrapContainer::fitHeightToChildren()
{
	bool any = false;
	int32 lowest = 0;
	for(int32 i = 0; i < getChildCount(); i++)
	{
		UView* child = getChild(i);
		if(!child->hasFlag(kOpen))
			continue;
		// The first open child sets the value outright, so a negative bottom is not lost to the
		// starting 0.
		lowest = any ? std::max(lowest, child->getFrameRect().bottom) : child->getFrameRect().bottom;
		any = true;
	}
	if(!any)
		return;
	Rect frame = getFrameRect();
	// Keeps the difference between frame and client area: bottom 120, lowest child 150 and client
	// height 90 give 180.
	frame.bottom = frame.bottom + lowest - getClientRect().getHeight();
	if(frame == getFrameRect() || !getParent())
		return;
	getParent()->setChildViewRect(this, frame, isOpen());
}

bool UWordWrapContainer::finishCreation()
{
	bool result = UView::finishCreation();
	fitHeightToChildren();
	return result;
}

bool UWordWrapContainer::onSized(const Rect& oldClient)
{
	if(!getParent() || !getParent()->isOpen())
		return false;
	bool result = UContainer::onSized(oldClient);
	fitHeightToChildren();
	return result;
}

bool UWordWrapContainer::attached(UView* parent)
{
	bool result = UContainer::attached(parent);
	if(!parent)
		return result;
	Rect frame = getFrameRect();
	// Adds the frame's surplus over the client width: parent 400, own frame 210 and client 200
	// give a frame 410 wide.
	frame.right = frame.left + parent->getFrameSize().x + (getFrameSize().x - getWidth());
	if(frame != getFrameRect())
		parent->setChildViewRect(this, frame, isOpen());
	return result;
}

} // namespace Quillmark
