#include "gui/views/ULegacyContainer.h"

#include "gui/window/GuardedPtr.h"
#include "core/NoEventQueue.h"
#include "gui/view/UViewCore.h"
#include "ui/context/View.h"

namespace Quillmark {

ULegacyContainer::ULegacyContainer(const Rect& rect) : URowColumn(rect, 0)
{
	// The layout engine treats the container as one that places its children itself.
	UI::ViewContext::setLayoutMode(*getCore(), UI::kDimensionHorizontal);
}

bool ULegacyContainer::finishCreation()
{
	// The children finish their own creation; the container lays nothing out, so they stay
	// where the skin put them.
	for(int32 i = 0; i < getChildCount(); i++)
		if(UView* child = getChild(i); child && !child->finishCreation())
			return false;
	return true;
}

void ULegacyContainer::requestSizeForTarget(UView* target, const Rect& rect)
{
	if(target != this || rect == getFrameRect())
		return;
	setNoAutosize(true, false);
	if(UView* parent = getParent())
	{
		parent->setChildViewRect(this, rect, true);
		if(parent->getCore() && parent->getCore()->layout)
		{
			GuardedPtr<ULegacyContainer> self(this);
			Model::JobPtr job = Model::makeJob([self] {
				ULegacyContainer* alive = self.get();
				if(UView* owner = alive ? alive->getParent() : nullptr)
					owner->layoutNow();
			});
			if(Model::IEventQueue* queue = Model::getEventQueue())
				queue->post(job);
			// A queue that took no job leaves it here: the parent is laid out now.
			if(job)
				job->call();
		}
	}
	else
		setRect(rect, true);
	setNoAutosize(false, false);
}

} // namespace Quillmark
