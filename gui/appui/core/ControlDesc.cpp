#include "gui/appui/core/ControlDesc.h"

#include "base/ToUtf8String.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/controls/UControl.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/XmlAttributeList.h"

#include <charconv>
#include <limits>

namespace Quillmark::AppUI {

namespace controldesc_detail {

constexpr const char8* kValueName = "creator-value-name";

// "%0.2f" in the C locale: a program that takes LC_NUMERIC from its environment would write
// "1,00", which splits the comma lists.
std::string formatUnits(const double* values, int32 count)
{
	std::string text;
	for(int32 i = 0; i < count; i++)
	{
		char buffer[400];
		const auto result = std::to_chars(buffer, buffer + sizeof buffer, values[i], std::chars_format::fixed, 2);
		if(i > 0)
			text += ',';
		text.append(buffer, result.ec == std::errc() ? result.ptr : buffer);
	}
	return text;
}

} // namespace controldesc_detail

void ControlDesc::writeNode(FControlNode& node) const
{
	XmlAttributeList list;
	XmlAttributeList::setValue(list, "data", typeName.c_str());
	if(value)
		XmlAttributeList::setValue(list, "name", controldesc_detail::kValueName);
	if(!rect.isEmpty())
		XmlAttributeList::setRect(list, "rect", rect);
	else
	{
		// Without a size the node's rectangle would be computed before its minimum is looked
		// at, and the creator would make a control of no pixels: the minimum is its size.
		double units[4] = {unitRect[0], unitRect[1], unitRect[2], unitRect[3]};
		if(units[2] == 0 && units[3] == 0 && (minUnitSize[0] > 0 || minUnitSize[1] > 0))
		{
			units[2] = minUnitSize[0];
			units[3] = minUnitSize[1];
		}
		XmlAttributeList::setValue(list, "unit-rect", controldesc_detail::formatUnits(units, 4).c_str());
	}
	if(minUnitSize[0] > 0 || minUnitSize[1] > 0)
		XmlAttributeList::setValue(list, "min-unit-size", controldesc_detail::formatUnits(minUnitSize, 2).c_str());
	constexpr double kLargest = std::numeric_limits<double>::max();
	if(maxUnitSize[0] < kLargest || maxUnitSize[1] < kLargest)
		XmlAttributeList::setValue(list, "max-unit-size", controldesc_detail::formatUnits(maxUnitSize, 2).c_str());
	if(valueUnitRange[0] != 2147483647.0)
		XmlAttributeList::setValue(list, "value-unit-range", controldesc_detail::formatUnits(valueUnitRange, 2).c_str());
	// The justifications at their defaults: "left" is written as the empty text, which the
	// readers take as absent, so the locale's or the creator's default holds.
	XmlAttributeList::setValue(list, "title-just", "");
	XmlAttributeList::setValue(list, "value-just", "right");
	if(!id.empty())
		XmlAttributeList::setValue(list, "id", id.c_str());
	node.readAttributes(list);
	if(!title.isEmpty())
		node.setTitle(toUtf8String(title).c_str());
}

UView* createControlFromDesc(const ControlDesc& desc)
{
	const std::optional<AppCreatorEntry> entry = findAppCreators(desc.typeName.c_str());
	if(!entry)
		return nullptr;
	FControlNode node;
	desc.writeNode(node);
	const CreatorParams params(&node, nullptr);
	UView* made = nullptr;
	if(entry->createControl)
		made = entry->createControl(params);
	else if(entry->createView)
		made = entry->createView(params);
	auto* control = castTo<UControl>(made);
	if(control && desc.value && control->getValue() != desc.value)
		control->setValue(desc.value);
	return made;
}

} // namespace Quillmark::AppUI
