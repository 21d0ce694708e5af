#pragma once
// Shared pieces of the skin tests: a canonical dump of a node tree and parsing from text.

#include "gui/skin/FTagNode.h"
#include "gui/skin/SkinTagTable.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIParser.h"

#include <string>

namespace Quillmark::SkinTesting {

// Kind, name, data and written attributes of every node, one line each, indented by depth.
inline void dumpNode(const FTagNode& node, std::string& out, int32 depth = 0)
{
	out.append(static_cast<size_t>(depth) * 2, ' ');
	out += std::to_string(node.getKind()) + " '" + node.getName() + "' '" + node.getData() + "'";
	XmlAttributeList attributes;
	node.writeAttributes(attributes);
	for(int32 i = 0; i < attributes.count(); i++)
	{
		auto* attribute = static_cast<FXmlAttribute*>(attributes.at(i));
		out += std::string(" ") + attribute->name.text8() + "=" + attribute->value.text8();
	}
	out += "\n";
	for(FTagNode* child : node.getChildren())
		dumpNode(*child, out, depth + 1);
}

inline std::string dump(const FTagNode& node)
{
	std::string out;
	dumpNode(node, out);
	return out;
}

// The description of a text (one reference for the caller), null when the parse fails; the
// message and line go to error.
inline UIDescription* parseSkin(const std::string& text, std::string* error = nullptr, void* wizard = nullptr)
{
	UIParser parser(text.c_str(), static_cast<int32>(text.size()));
	bool ok = parser.parse(wizard);
	if(error)
	{
		String line;
		parser.getErrorLine(line);
		String message = parser.getErrorMessage();
		message.toMultiByte(kCP_UTF8);
		line.toMultiByte(kCP_UTF8);
		*error = ok ? std::string() : std::string(message.text8()) + " / " + line.text8();
	}
	return ok ? parser.takeDescription(true) : nullptr;
}

} // namespace Quillmark::SkinTesting
