/*
 * Holds a layout element's attributes in a map from name to text, where values seeded by a
 * constructor, such as "type", stay unless the element gives its own.
 */
#include "gui/skin/FLayoutItemNode.h"

namespace Quillmark {

bool FLayoutItemNode::readAttributes(const CmArray& list)
{
	for(int32 i = 0; i < list.count(); i++)
	{
		auto* attribute = static_cast<FXmlAttribute*>(list.at(i));
		entries[attribute->name.text8()] = attribute->value.text8();
	}
	// Done after the whole list is in the map, so the order of the attributes does not matter.
	// With only grow="2" the map also gets shrink="2"; when both are given, each keeps its own
	// value.
	auto grow = entries.find("grow");
	auto shrink = entries.find("shrink");
	if(grow != entries.end() && shrink == entries.end())
		entries["shrink"] = grow->second;
	else if(grow == entries.end() && shrink != entries.end())
		entries["grow"] = shrink->second;
	name.assign(XmlAttributeList::getValue(list, "name"));
	data.assign(XmlAttributeList::getValue(list, "data"));
	return true;
}

bool FLayoutItemNode::writeAttributes(CmArray& list) const
{
	XmlAttributeList::setValue(list, "name", name.c_str());
	XmlAttributeList::setValue(list, "data", data.c_str());
	for(const auto& entry : entries)
		XmlAttributeList::setValue(list, entry.first.c_str(), entry.second.c_str());
	return true;
}

const char8* FLayoutItemNode::getAttribute(const char8* attributeName) const
{
	if(!attributeName)
		return nullptr;
	auto found = entries.find(attributeName);
	return found == entries.end() ? nullptr : found->second.c_str();
}

} // namespace Quillmark
