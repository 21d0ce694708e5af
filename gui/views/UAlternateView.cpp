/*
 * Two controls that show one of several contents, chosen by their value. UAlternateView holds the
 * alternatives as children and opens one while closing the rest; UExchangeableView holds just the
 * current content and, on a change, replaces it with one built from the template its tag list
 * names. In both, the value's change message arrives in update and starts the switch, which can
 * then refit the view and its ancestors and moves the focus into the new content if the old one
 * held it.
 */
#include "gui/views/UAlternateView.h"

#include "base/FMessage.h"
#include "gui/UAnimator.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/skin/UTagList.h"
#include "gui/values/StringListValue.h"
#include "gui/view/ViewFilters.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

namespace UAlternateViewDetail {

bool focusInside(UView* view)
{
	UDesktop* desktop = UDesktop::getInstance();
	UView* focus = desktop ? desktop->getDesktopFocusView() : nullptr;
	return focus && (focus == view || view->isParentOf(focus));
}

// The view and, with `ancestors`, each ancestor nearest first, fitted to their children.
void fitToChildren(UView* view, bool ancestors)
{
	view->sizeToFit(0, 0);
	// Each ancestor is fitted after the view below it has its new size. The walk ends before the
	// window, which keeps its own size.
	if(ancestors)
		for(UView* parent = view->getParent(); parent && !castTo<UWindow>(parent); parent = parent->getParent())
			parent->sizeToFit(0, 0);
}

UView* firstFocusableInside(UView* view)
{
	ViewFilters::IsFocusable focusable;
	// The view itself is left out, since it may be focusable too and the focus is meant for its
	// content.
	return view->findDeepestFirstViewIf([&](const UView* candidate) { return candidate != view && focusable(candidate); });
}

bool isWheel(FMessage* message)
{
	return message && message->nameEquals("Wheel");
}

} // namespace UAlternateViewDetail

// ---- the alternate view ----

UAlternateView::UAlternateView(const Rect& rect, Binding::Value* value, int32 style) : UControl(rect, nullptr, value, style)
{
	if(style & kAlwaysActive)
		setVisible(true);
	if(style & kResizeToChild)
		setFlag(kResizeToChildFlag, true);
}

UView* UAlternateView::getSelectedChild()
{
	Binding::Value* value = getValue();
	// In 64 bits: the distance of a full int32 range does not fit an int32.
	const int64 index = int64(value->getValue()) - value->getMin();
	if(index < 0 || index >= getChildCount())
		return nullptr;
	return getChild(int32(index));
}

void UAlternateView::switchAlternative()
{
	using namespace UAlternateViewDetail;
	Binding::Value* value = getValue();
	if(!(getStyle() & kAlwaysActive))
		setVisible(value->isEnabled());
	const int64 index = int64(value->getValue()) - value->getMin();
	UView* selected = nullptr;
	bool focusHidden = false;
	UView* hiddenFocus = nullptr;
	for(int32 i = 0; i < getChildCount(); i++)
	{
		UView* child = getChild(i);
		if(i == index)
		{
			selected = child;
			child->open();
			child->setVisible(true);
			continue;
		}
		// Asked before the child is closed, so the answer does not depend on what closing does to
		// the focus.
		if(focusInside(child))
		{
			focusHidden = true;
			if(UDesktop* desktop = UDesktop::getInstance())
				hiddenFocus = desktop->getDesktopFocusView();
		}
		child->close();
		child->setVisible(false);
	}
	// With three children and an index of 5, the loop has closed them all and the last is opened
	// again. A negative index ends here as well.
	if(!selected && (getStyle() & kLimitLast) && getLastChild())
	{
		selected = getLastChild();
		selected->open();
		selected->setVisible(true);
	}
	alternativeChanged(selected);
	// Runs after the children are opened and closed, so the fitting works on the new state.
	if(getStyle() & kResizeToChild)
		fitToChildren(this, (getStyle() & kResizeParents) != 0);
	if((getStyle() & kRequestParentResize) && selected && getParent() && getWindow())
		getParent()->setChildViewRect(selected, selected->getFrameRect(), true);
	// The focus moves just when a child hidden here held it; a switch made while the focus is
	// elsewhere leaves it there.
	if(selected && focusHidden)
		if(UView* next = firstFocusableInside(this))
		{
			if(UI::IFocusable* old = hiddenFocus ? hiddenFocus->getFocusable() : nullptr)
				old->focusLost();
			if(UDesktop* desktop = UDesktop::getInstance())
				desktop->chaseFocusFromView(next);
		}
}

void UAlternateView::update(CmObject* changed, int32 message)
{
	// Message 1 from this control's own value means a change; everything else goes to the base
	// class.
	if(message == 1 && changed && changed == static_cast<CmObject*>(getValue()))
	{
		switchAlternative();
		return;
	}
	UControl::update(changed, message);
}

int32 UAlternateView::notify(FMessage* message)
{
	// Answered here with 0, so neither the selected child nor the base class gets a wheel message
	// through this view.
	if(UAlternateViewDetail::isWheel(message))
		return 0;
	if(UView* selected = getSelectedChild())
		return selected->notify(message);
	return UControl::notify(message);
}

bool UAlternateView::insertView(int32 index, UView* child)
{
	const bool result = UControl::insertView(index, child);
	// An insertion can shift the indexes: with index 1 selected, a child inserted at 0 makes the
	// former first child the selected one.
	switchAlternative();
	return result;
}

bool UAlternateView::finishCreation()
{
	switchAlternative();
	created = true;
	return UControl::finishCreation();
}

bool UAlternateView::attached(UView* parent)
{
	const bool result = UControl::attached(parent);
	// Covers a view attached without finishCreation having run, and just on its first attach:
	// removed clears created but not attachedOnce, so attaching again keeps the present state.
	if(result && !created && !attachedOnce)
		switchAlternative();
	attachedOnce = true;
	return result;
}

bool UAlternateView::removed(UView* parent)
{
	if(getStyle() & kAnimated)
		UAnimator::stopAnimationsOf(this);
	created = false;
	return UControl::removed(parent);
}

bool UAlternateView::setChildViewRect(UView* child, const Rect& rect, bool invalidate)
{
	UControl::setChildViewRect(child, rect, invalidate);
	// A closed alternative may change its size without resizing this view.
	if(child->isOpen() && (getStyle() & kResizeToChild))
		UAlternateViewDetail::fitToChildren(this, (getStyle() & kResizeParents) != 0);
	return true;
}

bool UAlternateView::constrainRect(Rect& rect)
{
	if(UView* selected = getSelectedChild())
		return selected->constrainRect(rect);
	return UControl::constrainRect(rect);
}

// ---- the exchangeable view ----

UExchangeableView::UExchangeableView(UTagList* tags, const Rect& rect, Binding::Value* value, int32 style,
                                     IController* controller, UIWizard* wizard)
: UControl(rect, nullptr, value ? value : owned(new Binding::StringListValue).get(), style), controller(controller),
  wizard(wizard ? wizard : UIWizard::getInstance()), tags(tags)
{
	if(controller)
		controller->addRef();
	// The member is tested, not the parameter: a null parameter has been replaced by the shared
	// instance, which needs its reference as well because the destructor releases it.
	if(this->wizard)
		this->wizard->addRef();
	if(tags)
		tags->addRef();
	auto* strings = castTo<Binding::StringListValue>(getValue());
	// The titles are copied just when the counts differ; a list that already has the right count
	// keeps its strings. Notification is off meanwhile, so nobody is told of a half-filled list.
	if(tags && strings && strings->getCount() != tags->count())
	{
		strings->setNotify(false);
		strings->removeAllStrings();
		for(int32 i = 0; i < tags->count(); i++)
			strings->addString(tags->at(i).title.c_str());
		strings->setNotify(true);
	}
	if(style & kAlwaysActive)
		setVisible(true);
	// The old content is gone before the new one exists, which leaves no pair to animate between.
	if(style & kRemoveBeforeCreate)
		setStyle(getStyle() & ~kAnimated);
}

UExchangeableView::~UExchangeableView()
{
	if(tags)
		tags->release();
	if(wizard)
		wizard->release();
	if(controller)
		controller->release();
}

std::string UExchangeableView::getTemplateName()
{
	if(!tags)
		return {};
	// The value is the tag index as it stands; unlike in UAlternateView, the minimum is not
	// subtracted.
	const int32 index = getValue()->getValue();
	if(index >= 0 && index < tags->count())
		return tags->at(index).name;
	// No entry selected: the default template, which a tag list does not name here.
	return {};
}

void UExchangeableView::exchange()
{
	// A template holding this view again would build without end: nested builds are counted,
	// through the attach of what they made.
	UIWizard::ContentBuildScope scope(wizard, getTemplateName().c_str());
	if(scope.mayBuild())
		exchangeNow();
}

void UExchangeableView::exchangeNow()
{
	// A change made while the new view is being made (its controller's viewCreated) waits for
	// the running exchange and then runs once.
	if(exchanging)
	{
		exchangePending = true;
		return;
	}
	exchanging = true;
	// Holds a reference through the loop, because building and removing views runs other code and
	// exchanging is still written afterwards.
	IPtr<UView> keep(this);
	do
	{
		// Cleared before the run, so a request made during it is seen by the loop condition.
		// Several such requests end in one more run, which reads the value afresh.
		exchangePending = false;
		runExchange();
	} while(exchangePending);
	exchanging = false;
}

void UExchangeableView::runExchange()
{
	using namespace UAlternateViewDetail;
	UIWizard::AlternateWizard current(wizard);
	// Asked before any removal, while the old content can still hold the focus.
	const bool hadFocus = focusInside(this);
	const std::string name = getTemplateName();
	if(name.empty())
	{
		removeAllViews();
		return;
	}
	// Without this style the old content stays until the new one has been made, and goes further
	// down.
	if(getStyle() & kRemoveBeforeCreate)
		removeAllViews();
	UView* made = wizard ? UIWizard::collapseSingleChildContainer(wizard->createView(name.c_str(), controller, nullptr)) : nullptr;
	// A failed build leaves the view empty and does not bring back the earlier content.
	if(!made)
	{
		removeAllViews();
		return;
	}
	removeAllViews();
	const int32 style = getStyle();
	// Either the content is given this view's client area before it is added, or it keeps its own
	// size and this view is fitted around it.
	if(!(style & kResizeToChild))
	{
		made->setRect(getClientBounds(), true);
		made->setAttachFlags(0xF00);
		addView(made);
	}
	else
	{
		addView(made);
		fitToChildren(this, (style & kResizeParents) != 0);
		if((style & kResizeParents) && getAttachFlags())
			made->setAttachFlags(getAttachFlags());
	}
	if((style & kRequestParentResize) && getParent() && getWindow() && getWindow()->getPlatformWindow())
	{
		if(auto* base = castTo<UBaseView>(getParent()))
			base->setBaseFlag(0x10, true);
		getParent()->setChildViewRect(made, made->getFrameRect(), true);
	}
	if(style & kNotifyParentsOnResize)
	{
		IPtr<FMessage> message = owned(new FMessage("DescendantResized"));
		message->setObject("DescendantView", this, 0);
		// Climbs from the nearest ancestor with the same message and stops at the first that
		// answers -1.
		for(UView* parent = getParent(); parent; parent = parent->getParent())
			if(parent->notify(message) == -1)
				break;
	}
	if(hadFocus)
		if(UView* next = firstFocusableInside(this))
			next->takeFocus();
}

void UExchangeableView::update(CmObject* changed, int32 message)
{
	if(message == 1 && changed && changed == static_cast<CmObject*>(getValue()))
	{
		if(!(getStyle() & kAlwaysActive))
			setVisible(getValue()->isEnabled());
		// The content is exchanged even when the line above has just hidden the view, so it is
		// current when shown again.
		exchange();
		return;
	}
	UControl::update(changed, message);
}

int32 UExchangeableView::notify(FMessage* message)
{
	if(UAlternateViewDetail::isWheel(message))
		return 0;
	return UControl::notify(message);
}

bool UExchangeableView::attached(UView* parent)
{
	// Content that is already there is attached as it is; an empty view builds its content first,
	// so that the base class attaches both together.
	if(hasChildren())
		return UControl::attached(parent);
	// The content is attached with this view: the count covers both.
	UIWizard::ContentBuildScope scope(wizard, getTemplateName().c_str());
	// Calls exchangeNow, not exchange, because the scope above already counts this build and has
	// to last until the attach below is done.
	if(scope.mayBuild())
		exchangeNow();
	return UControl::attached(parent);
}

bool UExchangeableView::removed(UView* parent)
{
	if(getStyle() & kAnimated)
		UAnimator::stopAnimationsOf(this);
	return UControl::removed(parent);
}

bool UExchangeableView::setChildViewRect(UView* child, const Rect& rect, bool invalidate)
{
	UControl::setChildViewRect(child, rect, invalidate);
	if(child->isOpen() && (getStyle() & kResizeToChild))
		UAlternateViewDetail::fitToChildren(this, (getStyle() & kResizeParents) != 0);
	return true;
}

bool UExchangeableView::constrainRect(Rect& rect)
{
	// The first child is the content, so its limits apply to this view; an empty view uses those
	// of the base class.
	if(UView* first = getFirstChild())
		return first->constrainRect(rect);
	return UControl::constrainRect(rect);
}

} // namespace Quillmark
