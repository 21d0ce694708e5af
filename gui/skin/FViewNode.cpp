#include "gui/skin/FViewNode.h"

#include "graphics/UFont.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/skin/SkinNodes.h"
#include "gui/view/UScheme.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace Quillmark {

namespace {

const SkinKeyword attachTable[] = {{"left", 0x100}, {"top", 0x200},  {"right", 0x400},
                                   {"bottom", 0x800}, {"all", 0xF00}, {nullptr, 0}};

const SkinKeyword windowStyleTable[] = {
    {"sizable", 0x1},          {"noautohide", 0x2},        {"maximize", 0x4},        {"minimize", 0x8},
    {"closebutton", 0x10},     {"menu", 0x20},             {"title", 0x40},          {"frame", 0x80},
    {"noerase", 0x200},        {"focusnavigation", 0x400}, {"remembersize", 0x1000}, {"rememberpos", 0x2000},
    {"rememberviews", 0x4000}, {"clientmovable", 0x8000},  {"noactivate", 0x10000},  {"close-on-enter", 0x20000},
    {"close-on-escape", 0x40000}, {"closewindow", 0x60000}, {"transparent", 0x4000000}, {"customlook", 0x8000000},
    {"windowstyle", 0xFD},     {"panelstyle", 0xD0},       {"dialogstyle", 0xF0},    {"skinstyle", 0x8200},
    {nullptr, 0}};

const SkinKeyword dialogButtonTable[] = {{"ok", 0x1}, {"cancel", 0x2}, {"cancel-is-default", 0x80}, {nullptr, 0}};

bool isExpressionNameChar(char8 c)
{
	return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '[' || c == ']' || c == ':';
}

std::string trimmedPiece(const char8* begin, const char8* end)
{
	while(begin < end && std::isspace(static_cast<unsigned char>(*begin)))
		begin++;
	while(end > begin && std::isspace(static_cast<unsigned char>(end[-1])))
		end--;
	return std::string(begin, end);
}

// The view node of a name met before `self` in document order below `scope` (the last one).
void findEarlierNamed(const FTagNode& scope, const FTagNode* self, const std::string& wanted, const FViewNode*& found,
                      bool& reachedSelf)
{
	for(FTagNode* child : scope.getChildren())
	{
		if(reachedSelf)
			return;
		if(child == self)
		{
			reachedSelf = true;
			return;
		}
		if(child->isKind(kSkinView) && wanted == child->getName())
			found = static_cast<const FViewNode*>(child);
		findEarlierNamed(*child, self, wanted, found, reachedSelf);
	}
}

} // namespace

const SkinKeyword* attachKeywords()
{
	return attachTable;
}

const SkinKeyword* windowStyleKeywords()
{
	return windowStyleTable;
}

int32 FTemplateNode::getWindowOptions() const
{
	int32 options = 0;
	parseKeywordFlags(findAttribute("style"), windowStyleTable, options);
	return options;
}

int32 FTemplateNode::getDialogOptions() const
{
	int32 options = 0;
	parseKeywordFlags(findAttribute("buttons"), dialogButtonTable, options);
	return options;
}

bool FViewNode::readAttributes(const CmArray& list)
{
	FTagNode::readAttributes(list);
	const char8* rect = XmlAttributeList::findValue(list, "size");
	if(!rect)
		rect = XmlAttributeList::findValue(list, "rect");
	if(rect)
	{
		int32* fields[4] = {&x, &y, &width, &height};
		const char8* cursor = rect;
		for(int32 i = 0; i < 4; i++)
		{
			const char8* end = std::strchr(cursor, ',');
			if(!end)
				end = cursor + std::strlen(cursor);
			std::string piece = trimmedPiece(cursor, end);
			int32 value = 0;
			expressions[i].clear();
			if(piece.empty())
				*fields[i] = 0;
			else if(parseSkinInt(piece.c_str(), value))
				*fields[i] = value;
			else
			{
				*fields[i] = 0;
				expressions[i] = piece;
			}
			cursor = *end ? end + 1 : end;
		}
		rectGiven = true;
	}
	int32 flags = 0;
	if(XmlAttributeList::getFlags(list, "attach", attachTable, flags))
		attach = static_cast<uint32>(flags);
	if(const char8* text = XmlAttributeList::findValue(list, "title"))
		title.assign(text);
	if(const char8* text = XmlAttributeList::findValue(list, "titleNT"))
	{
		title.assign(text);
		translate = false;
	}
	if(const char8* text = XmlAttributeList::findValue(list, "tip"))
		tip.assign(text);
	if(const char8* text = XmlAttributeList::findValue(list, "tipNT"))
	{
		tip.assign(text);
		translate = false;
	}
	return true;
}

bool FViewNode::writeAttributes(CmArray& list) const
{
	FTagNode::writeAttributes(list);
	if(rectGiven && !hasUnresolvedRect())
	{
		const char8* key = XmlAttributeList::has(list, "rect") && !XmlAttributeList::has(list, "size") ? "rect" : "size";
		XmlAttributeList::setRect(list, key, getRect());
	}
	return true;
}

bool FViewNode::resolve(std::string& error)
{
	if(!resolveReference(error))
		return false;
	return FTagNode::resolve(error);
}

FTagNode* FViewNode::getEnclosingTemplate() const
{
	for(FTagNode* node = parent; node; node = node->getParent())
		if(node->getKind() == kSkinTemplate)
			return node;
	return nullptr;
}

bool FViewNode::hasUnresolvedRect() const
{
	for(const std::string& expression : expressions)
		if(!expression.empty())
			return true;
	return false;
}

bool FViewNode::resolveReference(std::string& error)
{
	if(!hasUnresolvedRect())
		return true;
	const FTagNode* scope = getEnclosingTemplate();
	if(!scope)
	{
		scope = this;
		while(scope->getParent())
			scope = scope->getParent();
	}
	int32* fields[4] = {&x, &y, &width, &height};
	for(int32 i = 0; i < 4; i++)
	{
		std::string& expression = expressions[i];
		if(expression.empty())
			continue;
		int64 total = 0;
		const char8* cursor = expression.c_str();
		int32 sign = 1;
		bool expectTerm = true;
		while(*cursor)
		{
			char8 c = *cursor;
			if(std::isspace(static_cast<unsigned char>(c)))
			{
				cursor++;
				continue;
			}
			if(c == '+' || c == '-')
			{
				if(expectTerm && c == '-')
					sign = -sign;
				else if(!expectTerm)
					sign = c == '-' ? -1 : 1;
				expectTerm = true;
				cursor++;
				continue;
			}
			if(!expectTerm)
				break;
			const char8* start = cursor;
			int64 term = 0;
			if(std::isdigit(static_cast<unsigned char>(c)))
			{
				while(std::isdigit(static_cast<unsigned char>(*cursor)) && term < (int64(1) << 40))
					term = term * 10 + (*cursor++ - '0');
				if(std::isdigit(static_cast<unsigned char>(*cursor)))
					break;
			}
			else
			{
				while(isExpressionNameChar(*cursor))
					cursor++;
				std::string reference(start, cursor);
				size_t dot = reference.rfind('.');
				if(cursor == start || dot == std::string::npos)
					break;
				std::string owner = reference.substr(0, dot);
				std::string part = reference.substr(dot + 1);
				if(owner == "scheme")
				{
					int32 index = UScheme::findMetricIndex(part.c_str());
					if(index < 0)
						break;
					term = UScheme::getCurrent(UScheme::getDefault())->getMetric(index);
				}
				else
				{
					const FViewNode* other = nullptr;
					bool reachedSelf = false;
					findEarlierNamed(*scope, this, owner, other, reachedSelf);
					if(!other || other->hasUnresolvedRect())
						break;
					Rect rect = other->getRect();
					if(part == "left")
						term = rect.left;
					else if(part == "top")
						term = rect.top;
					else if(part == "right")
						term = rect.right;
					else if(part == "bottom")
						term = rect.bottom;
					else
						break;
				}
			}
			total += sign * term;
			sign = 1;
			expectTerm = false;
		}
		if(*cursor || expectTerm || total < INT32_MIN || total > INT32_MAX)
		{
			error = "Unresolved size reference '" + expression + "' of '" + name + "'";
			return false;
		}
		*fields[i] = static_cast<int32>(total);
		expression.clear();
	}
	return true;
}

Rect FViewNode::getRect() const
{
	auto edge = [](int64 value) {
		return static_cast<int32>(std::clamp<int64>(value, INT32_MIN, INT32_MAX));
	};
	return Rect(x, y, edge(int64(x) + width), edge(int64(y) + height));
}

void FViewNode::setRect(const Rect& rect)
{
	x = rect.left;
	y = rect.top;
	width = rect.getWidth();
	height = rect.getHeight();
	rectGiven = true;
	for(std::string& expression : expressions)
		expression.clear();
}

bool FViewNode::getUnitRect(double out[4]) const
{
	if(const char8* rect = findAttribute("unit-rect"))
		return parseCommaSeparatedDoubles(rect, out, 4) == 4;
	const char8* size = findAttribute("unit-size");
	if(!size)
		return false;
	double values[2] = {0, 0};
	int32 count = parseCommaSeparatedDoubles(size, values, 2);
	if(count == 0)
		return false;
	out[0] = 0;
	out[1] = 0;
	out[2] = values[0];
	out[3] = count > 1 ? values[1] : 0;
	return true;
}

bool FViewNode::getMinUnitSize(double out[2]) const
{
	return parseCommaSeparatedDoubles(findAttribute("min-unit-size"), out, 2) == 2;
}

bool FViewNode::getMaxUnitSize(double out[2]) const
{
	return parseCommaSeparatedDoubles(findAttribute("max-unit-size"), out, 2) == 2;
}

bool FViewNode::getMinSize(int32 out[2]) const
{
	return parseCommaSeparatedInts(findAttribute("min-size"), out, 2) == 2;
}

bool FViewNode::getMaxSize(int32 out[2]) const
{
	return parseCommaSeparatedInts(findAttribute("max-size"), out, 2) == 2;
}

void FViewNode::setMinSize(const int32 size[2])
{
	setAttribute("min-size", (std::to_string(size[0]) + "," + std::to_string(size[1])).c_str());
}

void FViewNode::setMaxSize(const int32 size[2])
{
	setAttribute("max-size", (std::to_string(size[0]) + "," + std::to_string(size[1])).c_str());
}

bool FViewNode::getPad(int32 out[4]) const
{
	return parseCommaSeparatedInts(findAttribute("pad"), out, 4) == 4;
}

bool FViewNode::findEnclosingFont(UFont& font) const
{
	FTagNode* node = findAncestorOfKind(kSkinFont);
	if(!node)
		return false;
	GTK::Font read;
	if(!static_cast<FFontNode*>(node)->readFont(read) && !static_cast<FFontNode*>(node)->readFontDefaults(read))
		return false;
	static_cast<GTK::Font&>(font) = read;
	return true;
}

bool FTextDisplayNode::readAttributes(const CmArray& list)
{
	FViewNode::readAttributes(list);
	if(const char8* just = XmlAttributeList::findValue(list, "just"))
	{
		int32 value = parseJustification(just, -1);
		hasJustification = value >= 0;
		justification = hasJustification ? value : 0;
	}
	return true;
}

} // namespace Quillmark
