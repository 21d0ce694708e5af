/*
 * Keeps the view after the control open or closed in step with the control's value, and carries
 * that value from one attachment to the next. Changes arrive through the value socket and attach()
 * adds a first pass; both end in transit(). Storing needs a name and a value, while transit()
 * works without a name.
 */
#include "gui/appui/controls/ExpandCaptionTransitBehavior.h"

#include "components/FDefaults.h"
#include "components/FGlobalDefaultPool.h"
#include "gui/appui/core/IProduct.h"
#include "gui/view/UView.h"

namespace Quillmark::AppUI::Controls::Behaviors {

namespace ExpandCaptionDetail {

FDefaults* storedValues()
{
	return FGlobalDefaultPool::instance().getDefaults(ExpandCaptionTransitBehavior::kDefaultsGroup, 0, true);
}

UView* nearestLayoutContainer(UView* view)
{
	for(UView* walk = view ? view->getParent() : nullptr; walk; walk = walk->getParent())
		if(walk->isLayoutContainer())
			return walk;
	return nullptr;
}

} // namespace ExpandCaptionDetail

using namespace ExpandCaptionDetail;

ExpandCaptionTransitBehavior::~ExpandCaptionTransitBehavior()
{
	// The socket's callback holds a bare pointer to this behaviour, so it must not fire once
	// destruction has begun.
	valueSocket.disconnect();
}

void ExpandCaptionTransitBehavior::connect(IProduct* product)
{
	OnOffSwitchImmediate::connect(product);
	if(!product)
		return;
	valueSocket.connect(product->getValue(), [this](Binding::Value*, int32) { transit(); });
}

void ExpandCaptionTransitBehavior::attach()
{
	OnOffSwitchImmediate::attach();
	restoreValue();
	// Called outright, because a restored value equal to the current one, or none at all, may
	// bring no notification.
	transit();
}

void ExpandCaptionTransitBehavior::detach()
{
	OnOffSwitchImmediate::detach();
	Binding::Value* value = product_ ? product_->getValue() : nullptr;
	if(valueName.empty() || !value)
		return;
	if(FDefaults* stored = storedValues())
		stored->setInt(valueName.c_str(), value->getValue());
}

void ExpandCaptionTransitBehavior::restoreValue()
{
	Binding::Value* value = product_ ? product_->getValue() : nullptr;
	if(valueName.empty() || !value)
		return;
	FDefaults* stored = storedValues();
	if(!stored)
		return;
	IPtr<Binding::Value> keep(value);
	int32 entry = 0;
	// The defaults file is outside data: the edit keeps the value in its range.
	if(stored->getInt(valueName.c_str(), entry))
		value->performEdit(entry);
	else
		stored->setInt(valueName.c_str(), value->getValue());
}

void ExpandCaptionTransitBehavior::transit()
{
	UView* view = product_ ? product_->getView() : nullptr;
	Binding::Value* value = product_ ? product_->getValue() : nullptr;
	// The sibling is looked up in the parent, so a view without one has nothing to open.
	if(!value || !view || !view->isTypeOf("UniControl") || !view->getParent())
		return;
	UView* next = view->getParent()->getNextChild(view);
	// The last child has no following view and changes nothing.
	if(!next)
		return;
	IPtr<UView> keep(next);
	next->setOpen(value->getValue() != 0);
	if(UView* container = nearestLayoutContainer(next))
	{
		next->requestLayout();
		container->layoutNow();
	}
}

} // namespace Quillmark::AppUI::Controls::Behaviors
