#include "gui/views/UExpandView.h"

#include "base/FMessage.h"
#include "gui/UAnimator.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/UIWizard.h"
#include "base/values/Value.h"
#include "gui/views/DoubleClickHandler.h"
#include "gui/views/UExpansionBox.h"
#include "base/OneTimeProcedure.h"
#include "gui/skin/IController.h"
#include "gui/view/UScrollView.h"

#include <atomic>
#include <cmath>

namespace Quillmark {

SW_DEFINE_CLASS(UExpandView, UView)

namespace UExpandViewDetail {

// Armed "showrect-reset": cleared while a group collapses the section.
constexpr int32 kShowRectResetArmed = 0x1;
constexpr uint32 kShowAnimated = 2;

// Every expand view below the root, depth first.
void collectExpandViews(UView* root, std::vector<IPtr<UExpandView>>& found)
{
	for(int32 i = 0; i < root->getChildCount(); i++)
	{
		UView* child = root->getChild(i);
		if(!child)
			continue;
		if(auto* section = castTo<UExpandView>(child))
			found.emplace_back(section);
		collectExpandViews(child, found);
	}
}

bool registerExpandViewCreators()
{
	return UExpandView::registerSkinCreators();
}

const OneTimeProcedure gExpandViewCreators(&registerExpandViewCreators, "UExpandView", 50);

// Set once by the plug-in layer's static initialisation, read by any build.
std::atomic<UExpandView::PluginSkinCreator>& pluginSkinCreator()
{
	static std::atomic<UExpandView::PluginSkinCreator> creator{nullptr};
	return creator;
}

} // namespace UExpandViewDetail

using namespace UExpandViewDetail;

bool UExpandView::registerSkinCreators()
{
	bool ok = true;
	if(!UIWizard::findControlCreator("ExpansionBox"))
		ok = UIWizard::registerControlCreator("ExpansionBox", &UExpansionBox::createFromSkin) && ok;
	if(!UIWizard::findViewCreator("DoubleClickHandler"))
		ok = UIWizard::registerViewCreator("DoubleClickHandler", &DoubleClickHandler::createFromSkin) && ok;
	return ok;
}

// ---- the focus restorer ----

UExpandView::FocusIndexPathRestorer::FocusIndexPathRestorer(UView* holder) : holder(holder)
{
	UDesktop* desktop = UDesktop::getInstance();
	UView* focus = desktop ? desktop->getDesktopFocusView() : nullptr;
	if(!holder || !focus || focus == holder || !holder->isParentOf(focus))
		return;
	for(UView* view = focus; view && view != holder; view = view->getParent())
	{
		UView* parent = view->getParent();
		if(!parent)
		{
			path.clear();
			return;
		}
		path.insert(path.begin(), parent->getChildIndex(view));
	}
}

UExpandView::FocusIndexPathRestorer::~FocusIndexPathRestorer()
{
	if(path.empty() || !holder)
		return;
	UView* view = holder;
	for(int32 index : path)
	{
		if(!view->hasChildren())
			break;
		UView* next = index >= 0 && index < view->getChildCount() ? view->getChild(index) : view->getChild(0);
		if(!next)
			break;
		view = next;
	}
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->chaseFocusFromView(view);
}

// ---- construction ----

UExpandView::UExpandView(const Rect& rect, int32 style, const char16* name, const char8* baseTemplate,
                         const char8* contentTemplate, IController* controller, Binding::Value* value, const char8* id)
: UView(rect, name), style(style), baseTemplate(baseTemplate ? baseTemplate : ""),
  contentTemplate(contentTemplate ? contentTemplate : ""), controller(controller), id(id ? id : ""), value(value)
{
	if(style & kShowRectReset)
		groupState |= kShowRectResetArmed;
	if(value)
	{
		value->addRef();
		value->addDependent(this);
	}
	if(controller)
	{
		// Counted: a controller announces its end to dependents only when it chooses to.
		heldController = controller;
		controllerObject = objectCast(controller);
		if(controllerObject)
			controllerObject->addDependent(this);
	}
}

UExpandView::UExpandView(const UExpandView& other)
: UView(other), groupState(other.groupState), style(other.style), collapsedSize(other.collapsedSize),
  targetSize(other.collapsedSize), followContent(true), baseTemplate(other.baseTemplate),
  contentTemplate(other.contentTemplate), controller(other.controller), heldController(other.heldController),
  controllerObject(other.controllerObject), id(other.id), value(other.value)
{
	if(value)
	{
		value->addRef();
		value->addDependent(this);
	}
	if(controllerObject)
		controllerObject->addDependent(this);
}

UExpandView::~UExpandView()
{
	// The animator holds the view as a plain target.
	UAnimator::stopAnimationsOf(this);
	stopDependingOnController();
	if(value)
	{
		value->removeDependent(this);
		value->release();
		value = nullptr;
	}
	// A held restorer would chase the focus into a view that is going: it is dropped unused.
	focusRestorer.reset();
}

tresult UExpandView::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IValueAnimationTarget)
	SW_QUERY_INTERFACE(iid, obj, IAccordionSection)
	return UView::queryInterface(iid, obj);
}

void UExpandView::stopDependingOnController()
{
	if(controllerObject)
		controllerObject->removeDependent(this);
	controllerObject = nullptr;
	heldController.reset();
	controller = nullptr;
}

// ---- geometry ----

void UExpandView::setFarEdge(Rect& rect, int32 extent) const
{
	if(isVertical())
		rect.bottom = rect.top + extent;
	else
		rect.right = rect.left + extent;
}

bool UExpandView::animationsEnabled() const
{
	UController* app = UController::getInstance();
	return !(style & kAnimationDeny) && (app ? app->allowsAnimation() : UController::instance().allowsAnimation());
}

void UExpandView::sizeAlongAxis()
{
	if(isVertical())
		sizeToFit(-1, 0);
	else
		sizeToFit(0, -1);
}

void UExpandView::applyOwnRect(const Rect& rect)
{
	if(UView* parent = getParent())
		parent->setChildViewRect(this, rect, true);
	else
		setRect(rect, false);
}

void UExpandView::setValueTo(int32 to)
{
	if(value && value->getValue() != to)
		value->performEdit(to);
}

// ---- templates ----

UView* UExpandView::createFromTemplate(const std::string& name, std::optional<UIWizard::ContentBuildScope>& scope)
{
	UIWizard* wizard = UIWizard::getCurrentWizard();
	if(!wizard || !controller || name.empty())
		return nullptr;
	// The scope lasts until the caller has added the view: attaching it may expand a section
	// inside it, which is one build deeper.
	scope.emplace(wizard, name.c_str());
	if(!scope->mayBuild())
		return nullptr;
	if(UView* made = UIWizard::collapseSingleChildContainer(wizard->createView(name.c_str(), controller, nullptr)))
		return made;
	PluginSkinCreator creator = UExpandViewDetail::pluginSkinCreator().load();
	return creator ? creator(controller, name.c_str()) : nullptr;
}

void UExpandView::setPluginSkinCreator(PluginSkinCreator creator)
{
	UExpandViewDetail::pluginSkinCreator().store(creator);
}

void UExpandView::createBaseView()
{
	if(!baseView && controller && !baseTemplate.empty())
	{
		std::optional<UIWizard::ContentBuildScope> scope;
		UView* made = createFromTemplate(baseTemplate, scope);
		if(!made)
			return;
		if(made->getFrameRect().isEmpty())
			made->setRect(getFrameBounds(), false);
		baseView = IPtr<UView>(made, false);
		baseView->addRef();
		addView(made);
		if(style & kOverlap)
		{
			if(isVertical())
				made->sizeToFit(-1, 0);
			else
				made->sizeToFit(0, -1);
		}
		if(collapsedSize >= 0)
			return;
		collapsedSize = targetSize = extentOf(made->getFrameRect());
		return;
	}
	if(collapsedSize < 0)
		collapsedSize = targetSize = extentOf(getFrameRect());
}

void UExpandView::takeOutChild(UView* child)
{
	// The view list's reference goes with it; the caller holds its own.
	if(child && isChild(child) && removeView(child))
		child->release();
}

void UExpandView::removeBaseView()
{
	if(!baseView)
		return;
	IPtr<UView> going = std::move(baseView);
	takeOutChild(going.get());
}

void UExpandView::placeContent(Rect& r) const
{
	const bool keepsStaticSize = (style & kStartExpand) && (style & kStaticExpand);
	const uint32 kLeftRight = kAttachLeft | kAttachRight;
	const uint32 kTopBottom = kAttachTop | kAttachBottom;
	if(!(style & kOverlap))
	{
		const int32 width = r.getWidth(), height = r.getHeight();
		if(isVertical())
			r = Rect(0, collapsedSize, width, collapsedSize + height);
		else
			r = Rect(collapsedSize, 0, collapsedSize + width, height);
	}
	if(!isVertical())
	{
		if(!keepsStaticSize && content && (getAttachFlags() & kLeftRight) == kLeftRight &&
		   (content->getAttachFlags() & kLeftRight) == kLeftRight)
			r.right = getWidth();
		r.bottom = r.top + getHeight();
	}
	else
	{
		if(!keepsStaticSize && content && (getAttachFlags() & kTopBottom) == kTopBottom &&
		   (content->getAttachFlags() & kTopBottom) == kTopBottom)
			r.bottom = getHeight();
		r.right = r.left + getWidth();
	}
}

// ---- expanding ----

bool UExpandView::expand()
{
	if(!isOpen() || (expanded && !collapsing))
		return false;
	collapsing = false;
	IPtr<UExpandView> keep(this);

	if(content && (style & kStaticExpand) && !isChild(content.get()))
	{
		Rect r = content->getFrameRect();
		if(!(style & kOverlap))
		{
			const int32 width = r.getWidth(), height = r.getHeight();
			r = isVertical() ? Rect(0, collapsedSize, width, collapsedSize + height) : Rect(collapsedSize, 0, collapsedSize + width, height);
		}
		if(isVertical())
			r.right = r.left + getWidth();
		else
			r.bottom = r.top + getHeight();
		content->setRect(r, false);
		content->addRef();
		addView(content.get());
	}
	if(!content)
	{
		if(!controller)
			return false;
		std::optional<UIWizard::ContentBuildScope> scope;
		UView* made = createFromTemplate(contentTemplate, scope);
		if(!made)
			return false;
		if(made->getFrameRect().isEmpty())
			made->setRect(getFrameBounds(), false);
		content = IPtr<UView>(made, false);
		content->addRef();
		addView(made);
		if(getWindow())
			made->sizeToFit(0, 0);
	}

	if(!UAnimator::isAnimating(this) || savedContentRect.isEmpty())
		savedContentRect = content->getFrameRect();
	Rect target = savedContentRect;
	placeContent(target);

	const bool animate = animationsEnabled();
	if(!(style & kNoShowRect))
	{
		sizeToFit(0, 0);
		Rect shown = target;
		if(isVertical())
		{
			shown.top -= groupOffset;
			shown.bottom -= groupOffset;
		}
		else
		{
			shown.left -= groupOffset;
			shown.right -= groupOffset;
		}
		makeRectVisible(shown, animate ? kShowAnimated : 0);
	}
	if(animate)
	{
		if(expanded)
			restartFromCurrent = true;
		startExpandAnimation(target);
	}
	else
	{
		IPtr<FocusIndexPathRestorer> restorer = owned(new FocusIndexPathRestorer(this));
		finishExpand(target, true);
	}
	expanded = true;
	invalid();
	return true;
}

void UExpandView::finishExpand(const Rect& target, bool setValue)
{
	targetSize = extentOf(target);
	content->setRect(target, false);
	if(style & kOverlap)
		removeBaseView();
	sizeAlongAxis();
	if(setValue)
		setValueTo(1);
}

void UExpandView::startExpandAnimation(const Rect& target)
{
	targetSize = extentOf(target);
	Rect current = content->getFrameRect();
	placeContent(current);
	int32 from = (style & kOverlap) ? collapsedSize : 0;
	if(restartFromCurrent)
	{
		restartFromCurrent = false;
		from = extentOf(content->getFrameRect());
	}
	else
		setFarEdge(current, from);
	content->setRect(current, false);
	sizeAlongAxis();
	UAnimator::stopAnimationsOf(this);
	if(from == targetSize)
	{
		IPtr<FocusIndexPathRestorer> restorer = owned(new FocusIndexPathRestorer(this));
		finishExpand(target, false);
		return;
	}
	followContent = true;
	animationDuration = UAnimator::animateDistance(this, kExpandAnimation, from, targetSize, this, 0);
	focusRestorer = owned(new FocusIndexPathRestorer(this));
	setValueTo(1);
}

// ---- collapsing ----

bool UExpandView::collapse(int32 minimumDuration)
{
	if(!content || !isOpen() || collapsing || (style & kAlwaysOpen))
		return false;
	IPtr<UExpandView> keep(this);
	if((style & kShowRectReset) && (groupState & kShowRectResetArmed))
		for(UView* up = getParent(); up; up = up->getParent())
		{
			IScrollView* scroller = nullptr;
			if(up->queryInterface(IScrollView::iid, reinterpret_cast<void**>(&scroller)) == ResultOk && scroller)
			{
				scroller->scrollRectIntoView(Rect(), int32(kShowAnimated));
				scroller->release();
				break;
			}
		}
	if(animationsEnabled())
	{
		collapsing = true;
		startCollapseAnimation(minimumDuration);
	}
	else
	{
		IPtr<FocusIndexPathRestorer> restorer = owned(new FocusIndexPathRestorer(this));
		finishCollapse();
	}
	invalid();
	return true;
}

void UExpandView::startCollapseAnimation(int32 minimumDuration)
{
	const int32 from = extentOf(content->getFrameRect());
	UAnimator::stopAnimationsOf(this);
	targetSize = collapsedSize;
	const int32 to = (style & kOverlap) ? collapsedSize : 0;
	if(from == to)
	{
		IPtr<FocusIndexPathRestorer> restorer = owned(new FocusIndexPathRestorer(this));
		finishCollapse();
		return;
	}
	animationDuration = UAnimator::animateDistance(this, kCollapseAnimation, from, to, this, minimumDuration);
	focusRestorer = owned(new FocusIndexPathRestorer(this));
	if(value && value->getValue() == 1)
		value->performEdit(0);
}

void UExpandView::finishCollapse()
{
	IPtr<UExpandView> keep(this);
	if((style & kOverlap) && !baseTemplate.empty())
		createBaseView();
	if(content)
	{
		if(style & kStaticExpand)
		{
			takeOutChild(content.get());
			content->sizeToFit(0, 0);
		}
		else
		{
			IPtr<UView> going = std::move(content);
			takeOutChild(going.get());
			if(controller)
			{
				IPtr<FMessage> reset = owned(new FMessage("Reset State"));
				reset->setObject("Parent", static_cast<UView*>(this), 0);
				controller->notify(reset);
			}
		}
	}
	Rect r = getFrameRect();
	setFarEdge(r, collapsedSize < 0 ? 0 : collapsedSize);
	applyOwnRect(r);
	invalid();
	expanded = collapsing = false;
	animationDuration = -1;
	if(value && value->getValue() != 0)
		value->performEdit(0);
}

void UExpandView::setExpanded(bool on)
{
	if(on)
		expand();
	else
		collapse(0);
}

// ---- animation ----

void UExpandView::setAnimatedValue(int32 tag, double x)
{
	if(!content || (tag == kCollapseAnimation && !expanded))
		return;
	IPtr<UExpandView> keep(this);
	const int32 e = int32(std::lround(x));
	Rect r = content->getFrameRect();
	setFarEdge(r, e);
	content->setRect(r, false);
	sizeAlongAxis();
	if(tag == kCollapseAnimation && e == ((style & kOverlap) ? collapsedSize : 0))
	{
		finishCollapse();
		focusRestorer.reset();
	}
	else if(tag == kExpandAnimation && e == targetSize)
	{
		if((style & kOverlap) && baseView && !baseTemplate.empty())
			removeBaseView();
		focusRestorer.reset();
	}
	invalid();
}

bool UExpandView::setChildViewRect(UView* child, const Rect& rect, bool invalidate)
{
	if(UAnimator::isAnimating(this))
	{
		if(followContent && child == content.get())
			retargetExpandAnimation(rect);
		return false;
	}
	UView::setChildViewRect(child, rect, invalidate);
	Rect own = getFrameRect();
	if(expanded && child == baseView.get())
		collapsedSize = targetSize = extentOf(child->getFrameRect());
	else if(expanded && child == content.get())
	{
		const int32 before = (style & kOverlap) ? 0 : collapsedSize;
		setFarEdge(own, before + extentOf(child->getFrameRect()));
		applyOwnRect(own);
		targetSize = extentOf(getFrameRect());
	}
	else if(!expanded && child == baseView.get())
	{
		collapsedSize = targetSize = extentOf(child->getFrameRect());
		setFarEdge(own, collapsedSize);
		applyOwnRect(own);
	}
	else if(!expanded)
		applyOwnRect(own);
	return true;
}

void UExpandView::retargetExpandAnimation(const Rect& rect)
{
	if(!expanded || collapsing)
		return;
	const int32 n = ((style & kOverlap) ? 0 : collapsedSize) + extentOf(rect);
	const int32 present = extentOf(getFrameRect());
	if(n == targetSize || n <= collapsedSize || n == present)
		return;
	targetSize = n;
	followContent = false;
	UAnimator::stopAnimationsOf(this);
	animationDuration = UAnimator::animateDistance(this, kExpandAnimation, present, n, this, 0);
}

// ---- attaching, values, clicks ----

bool UExpandView::attached(UView* parent)
{
	UController& app = UController::instance();
	const bool previous = app.setAnimationAllowed(false);
	UView::attached(parent);
	if(collapsedSize < 0)
		createBaseView();
	if((style & (kStartExpand | kAlwaysOpen)) && (!value || value->getValue() != 0 || (style & kAlwaysOpen)))
		expand();
	if(value)
		update(value, FObject::kChanged);
	app.setAnimationAllowed(previous);
	return true;
}

bool UExpandView::removed(UView* parent)
{
	UAnimator::stopAnimationsOf(this);
	return UView::removed(parent);
}

void UExpandView::update(CmObject* changed, int32 message)
{
	if(changed && value && changed == value)
	{
		if(message == FObject::kDestroyed)
		{
			value->removeDependent(this);
			value->release();
			value = nullptr;
			return;
		}
		if(message == FObject::kChanged)
		{
			const bool shown = expanded && !collapsing;
			const bool wanted = value->getValue() != value->getMin();
			if(shown != wanted)
			{
				if(wanted)
					expand();
				else
					collapse(0);
			}
		}
		return;
	}
	if(changed && controllerObject && static_cast<FObject*>(changed) == controllerObject && message == FObject::kDestroyed)
	{
		IPtr<UExpandView> keep(this);
		stopDependingOnController();
		IPtr<FocusIndexPathRestorer> restorer = owned(new FocusIndexPathRestorer(this));
		UAnimator::stopAnimationsOf(this);
		finishCollapse();
		return;
	}
	UView::update(changed, message);
}

bool UExpandView::onMouseDown(const Point& where)
{
	if(UView::onMouseDown(where))
		return true;
	if(!(style & kTitleExpand))
		return false;
	if((isVertical() ? where.y : where.x) >= collapsedSize)
		return false;
	IPtr<UExpandView> keep(this);
	const bool want = !expanded || collapsing;
	const uint32 modifiers = UController::instance().getModifiers();
	if(modifiers & UKeyCode::kCommand)
	{
		if(want)
			expand();
		else
			collapse(0);
	}
	else
		toggleInGroup(want ? kExpandAlone : kCollapseInGroup);
	return true;
}

bool UExpandView::toggleInGroup(int32 mode)
{
	IPtr<UExpandView> keep(this);
	UView* group = nullptr;
	for(UView* up = getParent(); up; up = up->getParent())
	{
		IPtr<FMessage> aware = owned(new FMessage("UExpandViewAware"));
		if(up->notify(aware) == 1)
		{
			group = up;
			break;
		}
	}
	const bool expanding = mode == kExpandAll || mode == kExpandAlone;
	std::vector<IPtr<UExpandView>> sections;
	if(group)
		collectExpandViews(group, sections);
	if(sections.size() < 2)
		return expanding ? expand() : collapse(0);

	groupOffset = 0;
	for(const IPtr<UExpandView>& section : sections)
	{
		if(section.get() == this)
		{
			if(expanding)
				expand();
			else
				collapse(0);
			break;
		}
		if(section->isExpanded())
			groupOffset += section->extentOf(section->getFrameRect()) - section->collapsedSize;
	}
	for(const IPtr<UExpandView>& section : sections)
	{
		if(section.get() == this)
			continue;
		if(mode == kExpandAll)
			section->expand();
		else if(section->isExpanded())
		{
			section->groupState &= ~kShowRectResetArmed;
			section->collapse(animationDuration);
			section->groupState |= kShowRectResetArmed;
		}
	}
	groupOffset = 0;
	return true;
}

bool UExpandView::isParentOf(const UView* view) const
{
	if(UView::isParentOf(view))
		return true;
	if(!content || content->getParent() || !view)
		return false;
	return view == content.get() || content->isParentOf(view);
}

} // namespace Quillmark
