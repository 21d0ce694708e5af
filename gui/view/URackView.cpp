#include "gui/view/URackView.h"

#include "archive/FAttributes.h"
#include "base/BitSet.h"
#include "base/FMessage.h"
#include "base/values/Value.h"
#include "gui/views/UExpandView.h"

#include <algorithm>
#include <string>

namespace Quillmark {

SW_DEFINE_CLASS(URackView, URowColumn)

namespace URackViewDetail {

std::string keyOf(const UView& view)
{
	String name(view.getName());
	name.toMultiByte(kCP_UTF8);
	const char8* text = name.text8();
	return text ? text : "";
}

} // namespace URackViewDetail

URackView::URackView()
{
	setFlag(kPersistentState, true);
}

URackView::URackView(const Rect& rect, uint32 style, Binding::Value* value) : URowColumn(rect, style), value(value)
{
	if(value)
		value->addRef();
	setFlag(kPersistentState, true);
}

URackView::URackView(const URackView& other) : URowColumn(other), value(other.value)
{
	if(value)
		value->addRef();
}

URackView::~URackView()
{
	if(value)
		value->release();
	expandViews.clear();
}

bool URackView::isAllCollapsed() const
{
	return getExpandedIndex() < 0;
}

void URackView::expandExclusively(UExpandView* view)
{
	for(UExpandView* section : expandViews)
		section->setExpanded(section == view);
}

void URackView::expandFirstOnly()
{
	if(!expandViews.empty())
		expandExclusively(expandViews.front());
}

void URackView::setExpandedExclusive(UExpandView* view, bool expand)
{
	if(!view)
		return;
	if(expand)
		expandExclusively(view);
	else
		view->setExpanded(false);
}

void URackView::setAllExpanded(bool expand)
{
	for(UExpandView* section : expandViews)
		section->setExpanded(expand);
}

int32 URackView::getExpandedIndex() const
{
	for(size_t i = 0; i < expandViews.size(); i++)
		if(expandViews[i]->isExpanded())
			return int32(i);
	return -1;
}

UView* URackView::getExpandedView() const
{
	int32 index = getExpandedIndex();
	return index < 0 ? nullptr : expandViews[index];
}

void URackView::expandNext()
{
	if(expandViews.empty())
		return;
	int32 index = getExpandedIndex();
	size_t next = index < 0 || size_t(index) + 1 >= expandViews.size() ? 0 : size_t(index) + 1;
	expandExclusively(expandViews[next]);
}

void URackView::expandPrevious()
{
	if(expandViews.empty())
		return;
	int32 index = getExpandedIndex();
	size_t previous = index <= 0 ? expandViews.size() - 1 : size_t(index) - 1;
	expandExclusively(expandViews[previous]);
}

UExpandView* URackView::findExpandView(const String& name) const
{
	for(UExpandView* section : expandViews)
		if(section->getName().compare(name) == 0)
			return section;
	return nullptr;
}

bool URackView::setExpandedByName(const String& name, bool expand, bool exclusive)
{
	UExpandView* section = findExpandView(name);
	if(!section)
		return false;
	if(exclusive)
		setExpandedExclusive(section, expand);
	else
		section->setExpanded(expand);
	return true;
}

bool URackView::isExpandedByName(const String& name) const
{
	UExpandView* section = findExpandView(name);
	return section && section->isExpanded();
}

bool URackView::storeState(FAttributes* attributes)
{
	return attributes && writeAttributes(*attributes);
}

bool URackView::restoreState(FAttributes* attributes)
{
	return attributes && readAttributes(*attributes);
}

void URackView::setExpandedFromBits(const BitSet& bits)
{
	for(size_t i = 0; i < expandViews.size(); i++)
		expandViews[i]->setExpanded(bits.isSet(uint32(i)));
}

bool URackView::writeAttributes(FAttributes& attributes)
{
	for(UExpandView* section : expandViews)
		attributes.setInt64(URackViewDetail::keyOf(*section).c_str(), section->isExpanded() ? 1 : 0);
	return true;
}

bool URackView::readAttributes(FAttributes& attributes)
{
	for(UExpandView* section : expandViews)
	{
		int32 expanded = 0;
		bool found = attributes.getInt32(URackViewDetail::keyOf(*section).c_str(), expanded);
		section->setExpanded(found && expanded > 0);
	}
	return true;
}

int32 URackView::notify(FMessage* message)
{
	if(message && message->nameEquals("UExpandViewAware"))
		return 1;
	return URowColumn::notify(message);
}

bool URackView::addView(UView* child)
{
	URowColumn::addView(child);
	if(child && child->isTypeOf(UExpandView::kClassName, true))
	{
		auto* section = static_cast<UExpandView*>(child);
		if(std::find(expandViews.begin(), expandViews.end(), section) == expandViews.end())
			expandViews.push_back(section);
	}
	return true;
}

bool URackView::removeView(UView* child)
{
	// The list holds no reference: a section leaves it with the rack.
	expandViews.erase(std::remove(expandViews.begin(), expandViews.end(), child), expandViews.end());
	return URowColumn::removeView(child);
}

} // namespace Quillmark
