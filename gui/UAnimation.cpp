#include "gui/UAnimation.h"

#include "base/values/Value.h"
#include "gui/UAnimator.h"
#include "gui/view/UView.h"

#include <algorithm>

namespace Quillmark {

UAnimation::UAnimation(FObject* target, int32 intervalMilliseconds)
: target(target), interval(std::max(intervalMilliseconds, 0))
{
}

// The animator holds a running animation, so it has stopped before it ends.
UAnimation::~UAnimation() = default;

void UAnimation::start()
{
	UAnimator* animator = UAnimator::instance();
	if(running || !animator)
		return;
	running = true;
	lastStep = animator->now();
	UAnimator::Entry entry;
	entry.owner = target;
	entry.animation = this;
	animator->add(std::move(entry));
}

void UAnimation::stop()
{
	UAnimator* animator = UAnimator::instance();
	if(!running || !animator)
		return;
	for(size_t i = 0; i < animator->entries.size(); i++)
		if(animator->entries[i].animation == this)
		{
			animator->take(i);
			return;
		}
	running = false;
}

void UAnimation::invalidateTarget(bool updateNow)
{
	if(!target || !target->isTypeOf(UView::kClassName))
		return;
	auto* view = static_cast<UView*>(static_cast<CmObject*>(target));
	view->invalid();
	if(updateNow)
		view->redraw();
}

} // namespace Quillmark
