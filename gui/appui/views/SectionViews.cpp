/*
 * Keeps the header and the content of a section in step through one shared expand value. The
 * expandable section and its header each hold a reference to the value and depend on it, so a
 * change reaches both update methods: one opens or closes the content, the other reshapes and
 * recolours the header. The header picks the value up when it is attached to the section and hands
 * it on to its heading control.
 */
#include "gui/appui/views/SectionViews.h"

#include "base/values/Value.h"
#include "gui/appui/core/ControlDesc.h"
#include "gui/appui/views/LayoutItem.h"
#include "gui/controls/UControl.h"

namespace Quillmark::AppUI {

namespace sectionviews_detail {

FrameStyle sectionStyle(uint16 posture, double top, double bottom)
{
	FrameStyle style;
	style.posture = posture;
	style.rounding.kind = kRoundingUnits;
	style.rounding.value.units = 0.05;
	style.margins[0] = style.margins[2] = 8;
	style.margins[1] = top;
	style.margins[3] = bottom;
	style.lineWidth = 1.0;
	return style;
}

void setMargins(FrameViewBase& frame)
{
	const double* margins = frame.getMargins();
	frame.setInsets(margins[0], margins[1], margins[2], margins[3]);
}

} // namespace sectionviews_detail

// ---- SectionGroupView ----

SectionGroupView::SectionGroupView() : UView(Rect(), nullptr)
{
	// A column without spacings or gaps.
	UI::Layout::PresetDefaults defaults;
	defaults.direction = Geometry::kVertical;
	defaults.autoHide = UI::kDimensionNone;
	addFlowLayoutItem(this, defaults);
}

SectionHeaderView* SectionGroupView::getHeader() const
{
	// The position decides the role, so the header has to be added before the content.
	return castTo<SectionHeaderView>(getChild(0));
}

SectionView* SectionGroupView::getRodarid() const
{
	return castTo<SectionView>(getChild(1));
}

// ---- ExpandSectionView ----

ExpandSectionView::ExpandSectionView(const Description& description)
{
	if(description.value)
	{
		hold(description.value);
		return;
	}
	// The local pointer gives its reference up when the constructor ends; the one taken in hold
	// keeps the value alive.
	IPtr<Binding::Value> own = owned(new Binding::Value);
	own->setValue(description.initiallyExpanded ? 1 : 0);
	hold(own);
}

ExpandSectionView::~ExpandSectionView() { drop(); }

// Expects a value that is not null, and no other one held at the time.
void ExpandSectionView::hold(Binding::Value* newValue)
{
	value = newValue;
	value->addRef();
	value->addDependent(this);
}

void ExpandSectionView::drop()
{
	// Clearing the pointer below lets this run twice, as when the value is destroyed before the
	// section.
	if(!value)
		return;
	value->removeDependent(this);
	value->release();
	value = nullptr;
}

bool ExpandSectionView::isExpanded()
{
	// With a range of 0 to 1 the section is open at 1 and closed at 0; without a value it is
	// closed.
	return value && value->getMin() < value->getValue();
}

void ExpandSectionView::setRodaridOpen(bool open)
{
	if(UView* content = getRodarid())
	{
		content->setOpen(open);
		relayoutUp(this);
	}
}

bool ExpandSectionView::attached(UView* parent)
{
	// The constructor has no content child to act on, so the initial state is applied here.
	setRodaridOpen(isExpanded());
	return SectionGroupView::attached(parent);
}

void ExpandSectionView::update(CmObject* changed, int32 message)
{
	if(!value || changed != value)
		return;
	// A destroyed value is let go without touching the content, which stays open or closed as it
	// was.
	if(message == FObject::kDestroyed)
		drop();
	else if(message == FObject::kChanged)
		setRodaridOpen(isExpanded());
}

void ExpandSectionView::expand()
{
	// Only the value is edited here; the content follows when update receives the change.
	if(value)
		value->performEdit(value->getMax());
}

void ExpandSectionView::collapse()
{
	if(value)
		value->performEdit(value->getMin());
}

// ---- SectionHeaderView ----

SectionHeaderView::SectionHeaderView(const Description& description, uint16 posture)
: FrameViewBase(Rect(), sectionviews_detail::sectionStyle(posture, 8, 8)), fixedPosture(posture != 0)
{
	addFlowLayoutItem(this, UI::kPresetRow);
	sectionviews_detail::setMargins(*this);
	// No heading exists yet, so this only sets the posture, and a header without a value starts in
	// the expanded shape.
	setExpandValue(nullptr);
	createHeading(description);
}

SectionHeaderView::~SectionHeaderView() { drop(); }

void SectionHeaderView::drop()
{
	if(!value)
		return;
	value->removeDependent(this);
	value->release();
	value = nullptr;
}

void SectionHeaderView::createHeading(const Description& description)
{
	if(hasChildren() || description.title.isEmpty())
		return;
	if(description.expandable)
	{
		ControlDesc desc("expand-heading");
		IPtr<Binding::Value> headingValue = owned(new Binding::Value);
		// Serves the control until setExpandValue binds it to the section's value.
		desc.value = headingValue;
		desc.unitRect[2] = 1;
		desc.unitRect[3] = 1;
		desc.title = description.title;
		desc.resizable = 1;
		if(UView* heading = createControlFromDesc(desc))
			UView::insertView(0, IPtr<UView>(owned(heading)));
		return;
	}
	ControlDesc desc("text-title-bold");
	desc.unitRect[2] = 1;
	desc.unitRect[3] = 1;
	desc.title = description.title;
	desc.resizable = 1;
	if(UView* title = createViewFromDesc(desc))
		UView::insertView(0, IPtr<UView>(owned(title)));
}

void SectionHeaderView::setExpandValue(Binding::Value* newValue)
{
	// The same value again skips the reference counting, but the heading is still bound and the
	// posture refreshed below.
	if(newValue != value)
	{
		if(newValue)
		{
			newValue->addRef();
			newValue->addDependent(this);
		}
		drop();
		value = newValue;
	}
	if(value)
		if(auto* heading = castTo<UControl>(getFirstChild()))
			heading->setValue(value);
	updatePosture();
}

bool SectionHeaderView::isExpanded()
{
	// A header without a value counts as expanded, the opposite of ExpandSectionView.
	return !value || value->getValue() > value->getMin();
}

void SectionHeaderView::updatePosture()
{
	if(fixedPosture)
		return;
	setPosture(isExpanded() ? kExpandedPosture : 0);
}

bool SectionHeaderView::attached(UView* parent)
{
	if(auto* section = castTo<ExpandSectionView>(parent))
	{
		// Under any other parent the header keeps the value it has.
		setExpandValue(section->getExpandValue());
		invalidFrame();
	}
	return FrameViewBase::attached(parent);
}

void SectionHeaderView::update(CmObject* changed, int32 message)
{
	if(!value || changed != value)
		return;
	if(message == FObject::kDestroyed)
	{
		drop();
		return;
	}
	updateColors();
	updatePosture();
	invalidFrame();
}

void SectionHeaderView::updateColors() { takeColors(213, 212); }

// ---- SectionView ----

SectionView::SectionView(uint16 posture) : FrameViewBase(Rect(), sectionviews_detail::sectionStyle(posture, 13, 13)) {}

bool SectionView::attached(UView* parent)
{
	inGroup = castTo<SectionGroupView>(parent) != nullptr;
	addFlowLayoutItem(this, UI::kPresetColumn);
	sectionviews_detail::setMargins(*this);
	relayoutUp(this);
	// Replaces the posture given to the constructor, which holds only outside a group.
	if(inGroup)
		setPosture(kInGroupPosture);
	return FrameViewBase::attached(parent);
}

void SectionView::updateColors() { takeColors(215, 214); }

} // namespace Quillmark::AppUI
