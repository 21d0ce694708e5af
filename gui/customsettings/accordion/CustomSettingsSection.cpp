/*
 * Implements one collapsible section, whose header is its first child and whose content view
 * exists only while it is open, and the plain header used when no other is supplied. Opening
 * closes rival sections through the coordinator, moves the header's value to its maximum and then
 * creates the content; collapsing moves the value to its minimum and drops the content. Editing
 * the value can lead through the coordinator back into the same section, so each step first checks
 * whether its work is already done. A drag that rests on a closed section opens it by timer.
 */
#include "gui/customsettings/accordion/CustomSettingsSection.h"

#include "base/FMessage.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UBaseView.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/controls/ControlTimer.h"
#include "gui/customsettings/CustomSettingsController.h"
#include "gui/customsettings/accordion/CustomSettingsAccordionCoordinator.h"
#include "gui/view/UScheme.h"

#include <cstring>

namespace Quillmark::CustomSettings {

namespace {

constexpr int32 kCornerRadius = 3;
constexpr uint16 kHalfAlpha = 0x7fff;
constexpr int32 kHilitePenWidth = 2;
constexpr uint16 kSeparatorColor = 13;
constexpr int32 kHeaderFont = 5;
// Standard colours of the drop hilites and of the default header's states.
constexpr GTK::StandardColor kDropTargetColor = GTK::kWhiteColor;       // 1
constexpr GTK::StandardColor kDropCandidateColor = GTK::kGray30Color;   // 5
constexpr GTK::StandardColor kExpandedHeaderColor = GTK::kGray50Color;  // 7
constexpr GTK::StandardColor kCollapsedHeaderColor = GTK::kGray80Color; // 10

// Shared by all sections of the process. 0 means undecided: the first section to create content
// picks the low or the usual spacing by its own height, and later ones keep that choice.
int32 contentSpacing = 0;

} // namespace

Section::Section(const Rect& rect, const std::string& name, Controller* controller)
: UView(rect, nullptr), name(name), controller(controller ? controller->getImpl() : nullptr)
{
	// The controller is not owned, so a weak reference to its address tells later whether it still
	// lives. The parameter hides the member of the same name, hence this->.
	if(this->controller)
		controllerGuard = Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(this->controller->address()));
}

Section::~Section()
{
	hoverTimer.reset();
}

tresult Section::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IAccordionSection)
	return UView::queryInterface(iid, obj);
}

ControllerImpl* Section::getSettingsController() const
{
	// Null once the controller has died, so callers have to check the result before each use.
	return controllerGuard && controllerGuard->isAlive() ? controller : nullptr;
}

UView* Section::getHeader() const
{
	UView* first = getChildCount() > 0 ? getChild(0) : nullptr;
	// With header and content as children this gives the header; with the content alone, or no
	// child at all, it gives null.
	return first == content.get() ? nullptr : first;
}

int32 Section::getContentSpacing()
{
	return contentSpacing;
}

int32 Section::notify(FMessage* message)
{
	if(!message || !getParent())
		return 0;
	// Only these two messages travel up to the parent; others are answered as not handled.
	if(std::strcmp(message->getName(), "Interpret") == 0 || std::strcmp(message->getName(), "CanInterpret") == 0)
		return getParent()->notify(message);
	return 0;
}

// ---- expanding and collapsing ----

bool Section::isExpanded()
{
	// The header's value outranks the content: with a range of 0 to 1, a value of 1 counts as open
	// even before the content is made. Without a value, the content decides.
	if(Binding::Value* value = findHeaderValue(getHeader()))
		return value->getValue() != value->getMin();
	return content != nullptr;
}

void Section::setHeaderValue(bool maximum)
{
	Binding::Value* value = findHeaderValue(getHeader());
	if(!value)
		return;
	const int32 target = maximum ? value->getMax() : value->getMin();
	// Ends the round trip: an edit can make the coordinator call expand() or collapse() again, and
	// that inner call finds the value already at its target.
	if(value->getValue() == target)
		return;
	IPtr<Binding::Value> keep(value);
	// The immediate flag is forced on for this one edit and then put back to what it was.
	const bool wasImmediate = (value->getFlags() & Binding::Value::kImmediate) != 0;
	value->setFlags(Binding::Value::kImmediate, true);
	value->performEdit(target);
	value->setFlags(Binding::Value::kImmediate, wasImmediate);
}

bool Section::expand()
{
	// Closing siblings and editing the value run outside code that could drop the section, so it
	// holds itself until the end.
	IPtr<UView> keep(this);
	if(ControllerImpl* owner = getSettingsController())
		if(ModelPtr model = owner->getModel())
			AccordionCoordinator::instance().applyExclusivity(model.get(), this);
	setHeaderValue(true);
	// Called directly as well, because a section without a header value gets no change notice. If
	// the edit above already created the content, this returns at once.
	makeContent();
	return true;
}

void Section::makeContent()
{
	ControllerImpl* owner = getSettingsController();
	ModelPtr model = owner ? owner->getModel() : ModelPtr();
	if(content || !model)
		return;
	ItemPtr root = model->getRootItem();
	Item* item = nullptr;
	for(const ItemPtr& child : root->getChildren())
		if(child->getID() == name)
		{
			item = child.get();
			break;
		}
	// The item may have left the model since the section was made; the section then stays empty.
	if(!item)
		return;
	UScheme::ScopedCurrent scheme(getScheme());
	IPtr<UView> made = owned(owner->createItemView(item));
	// Making the item view may have expanded the section already.
	if(!made || content)
		return;
	if(castTo<UBaseView>(made.get()))
		made->setFollowsParentSize(true);
	if(contentSpacing == 0)
		contentSpacing = getHeight() < kLowHeaderLimit ? kLowContentSpacing : kContentSpacing;
	// The last visible item gets no space below it. Of three visible items, the first two have
	// contentSpacing as bottom inset and the third has 0. This is settled when the content is made
	// and not revised here afterwards.
	ItemNode visible;
	root->getVisibleChildren(visible);
	const bool last = !visible.items.empty() && visible.items.back().get() == item;
	made->setInsets(1, 0, 1, last ? 0 : contentSpacing);
	made->layoutNow();
	// Set before the view is added, so that getHeader() does not take the content for a header in
	// a section that has none.
	content = made;
	addView(made);
	requestLayout();
}

bool Section::collapse()
{
	IPtr<UView> keep(this);
	setHeaderValue(false);
	// Taken out of the member before removal, so a nested collapse() finds nothing left to remove.
	// If the value edit above already led to one, this block is skipped.
	if(IPtr<UView> doomed = std::move(content); doomed && removeView(doomed.get()))
	{
		// The reference the section held as the parent comes out with the view.
		doomed->release();
		requestLayout();
	}
	return true;
}

// ---- drag hover ----

void Section::onHiliteStateChanged(int32 kind)
{
	// The base class goes first, and the drop state is read after it.
	UView::onHiliteStateChanged(kind);
	const bool dropTarget = isDropTarget();
	// Acts on transitions only, so repeated notices during one hover do not restart the timer.
	if(dropTarget == wasDropTarget)
		return;
	wasDropTarget = dropTarget;
	if(!dropTarget)
		hoverTimer.reset();
	else if(!isExpanded() && !hoverTimer)
		hoverTimer = owned(ControlTimer::create(this, kHoverMilliseconds));
}

void Section::onTimer(Timer*)
{
	IPtr<UView> keep(this);
	// Makes the timer fire once: it is stopped here, and the emptied member lets a later hover
	// create a new one.
	IPtr<Timer> ending = std::move(hoverTimer);
	if(ending)
		ending->stop();
	// Asked again, since the drag may have moved on by the time the timer fires.
	if(isDropTarget())
		expand();
}

// ---- drawing ----

int32 Section::draw(const Rect& updateRect)
{
	const bool dropTarget = isDropTarget();
	// A drop target is also hilited, and its colour wins over the candidate's when both apply.
	const bool hilite = dropTarget || isDropCandidate();
	GTK::Color hiliteColor(dropTarget ? kDropTargetColor : kDropCandidateColor);
	hiliteColor.alpha = kHalfAlpha;
	const Rect client = getClientBounds();
	{
		// The inner scope ends this port before the children are drawn. Frame and separator lie
		// beneath them, and a hilite suppresses the separator.
		GTK::PortDevice port(this);
		if(hilite)
		{
			GTK::Pen pen;
			pen.setColor(hiliteColor);
			pen.setWidth(kHilitePenWidth);
			port.setPen(pen);
			port.frameRoundRect(client, kCornerRadius);
		}
		else if(drawSeparator && content)
		{
			GTK::Pen pen;
			pen.setColor(GTK::Color(AppUI::Colors::getViewColor(this, kSeparatorColor)));
			port.setPen(pen);
			// The bottom pixel row: a section 100 high has its line at y = 99.
			port.moveTo(Point(0, getHeight() - 1));
			port.lineTo(Point(getWidth(), getHeight() - 1));
		}
	}
	const int32 result = UView::draw(updateRect);
	// The second pass comes after the children and tints them; the reduced alpha keeps them
	// visible through the fill.
	if(hilite)
	{
		GTK::PortDevice port(this);
		port.setBrush(GTK::Brush(hiliteColor));
		port.fillRoundRect(client, kCornerRadius);
	}
	return result;
}

// ---- the default header ----

int32 DefaultHeader::draw(const Rect& updateRect)
{
	{
		GTK::PortDevice port(this);
		const Rect client = getClientBounds();
		// Any value other than 0 is drawn as expanded.
		port.setBrush(GTK::Brush(GTK::Color(getValue()->getValue() != 0 ? kExpandedHeaderColor : kCollapsedHeaderColor)));
		port.fillRoundRect(client, kCornerRadius);
		UScheme* scheme = getScheme();
		GTK::Font font = scheme ? scheme->getFont(kHeaderFont) : port.getFont();
		font.setColor(GTK::Color(GTK::kWhiteColor));
		port.setFont(font);
		port.drawStringInRect(getName().text16(), client, GTK::IDevice::kCenterH | GTK::IDevice::kCenterV, 0);
	}
	return UControl::draw(updateRect);
}

bool DefaultHeader::onMouseDown(const Point& where)
{
	// The edit below can rebuild the views and release this header, so it holds itself.
	IPtr<UView> keep(this);
	// The mouse listeners hear the press first: the coordinator notes the modifiers there.
	UControl::onMouseDown(where);
	Binding::Value* value = getValue();
	// With a range of 0 to 1, a press turns 0 into 1 and 1 into 0. The header only edits the
	// value; the coordinator, as its dependent, opens or closes the section.
	value->performEdit(value->getValue() != 0 ? value->getMin() : value->getMax());
	return true;
}

} // namespace Quillmark::CustomSettings
