#include "gui/skin/SkinNodes.h"

#include "base/ToUtf8String.h"
#include "graphics/gtk/Font.h"
#include "gui/customsettings/CustomSettingsSkinModels.h"

#include <cstdio>
#include <cstring>

namespace Quillmark {

namespace {

const SkinKeyword fontStyleTable[] = {{"bold", GTK::Font::kBold},
                                      {"italic", GTK::Font::kItalic},
                                      {"underline", GTK::Font::kUnderline},
                                      {nullptr, 0}};

const SkinKeyword textureAlignmentTable[] = {
    {"client", 0},    {"parent", 1},    {"ancestor2", 2}, {"ancestor3", 3}, {"ancestor4", 4}, {"ancestor5", 5},
    {"ancestor6", 6}, {"ancestor7", 7}, {"ancestor8", 8}, {"window", 9},    {"monitor", 10},  {"global", 11},
    {nullptr, 0}};

const SkinKeyword textureStyleTable[] = {{"tiled", 1}, {"scale", 2}, {nullptr, 0}};

const SkinKeyword painterStyleTable[] = {
    {"horizontal-expand-only", 1}, {"vertical-expand-only", 2}, {"expand-only", 3}, {nullptr, 0}};

const SkinKeyword weaveTable[] = {{"tiled-horizontal", 1},
                                  {"tiled-vertical", 2},
                                  {"tiled-margin-horizontal", 3},
                                  {"tiled-margin-vertical", 4},
                                  {"tiled-area", 5},
                                  {"tiled-margin-area", 6},
                                  {"tiled-margin-edge", 7},
                                  {"scaled-area", 8},
                                  {"scaled-margin-horizontal", 9},
                                  {"scaled-margin-vertical", 10},
                                  {"scaled-margin-area", 11},
                                  {"scaled-margin-edge", 12},
                                  {nullptr, 0}};

const SkinKeyword rowColumnStyleTable[] = {{"horizontal", 0x1},
                                           {"vertical", 0x2},
                                           {"sizewindow", 0x4},
                                           {"wordwrap", 0x10},
                                           {"wordwrapresizetocontent", 0x100000},
                                           {"clip", 0x20},
                                           {"clipfirst", 0x40},
                                           {"equalsize", 0x100},
                                           {"equalsizeattached", 0x200},
                                           {"table", 0x400},
                                           {"wrapkeepsaspect", 0x800},
                                           {"stretchmargin", 0x1000},
                                           {"stretchspacing", 0x2000},
                                           {"stretchviews", 0x4000},
                                           {"fitinparent", 0x20000},
                                           {"fitinparentattached", 0x40000},
                                           {"resizeParents", 0x80000},
                                           {"alignright", 0x10000},
                                           {"alignbottom", 0x10000},
                                           {"aligncenter", 0x8000},
                                           {nullptr, 0}};

const SkinKeyword frameStyleTable[] = {{"workarea", 0},          {"dialogframe", 2},      {"groupframe", 3},
                                       {"solidrect", -1},        {"solidroundrect", -2},  {"solidoval", -3},
                                       {"framerect", -4},        {"framedottedrect", -5}, {"frameroundrect", -6},
                                       {"frameoval", -7},        {"invisible", -8},       {"mousedowntrue", -9},
                                       {"wheelmovetrue", -10},   {"separator", 17},       {"toptab-inactive", 14},
                                       {"menuarrow", 18},        {nullptr, 0}};

const SkinKeyword viewListStyleTable[] = {
    {"horizontal", 0}, {"vertical", 1}, {"size-to-content", 2}, {"size-upstream", 4}, {nullptr, 0}};

const SkinKeyword viewListItemStyleTable[] = {{"sizable", 1},      {"compressible", 2}, {"optional", 4},
                                              {"default-hide", 8}, {"invert", 0x10},    {nullptr, 0}};

} // namespace

const SkinKeyword* textureAlignmentKeywords()
{
	return textureAlignmentTable;
}
const SkinKeyword* textureStyleKeywords()
{
	return textureStyleTable;
}
const SkinKeyword* painterStyleKeywords()
{
	return painterStyleTable;
}
const SkinKeyword* weaveKeywords()
{
	return weaveTable;
}
const SkinKeyword* rowColumnStyleKeywords()
{
	return rowColumnStyleTable;
}
const SkinKeyword* frameStyleKeywords()
{
	return frameStyleTable;
}
const SkinKeyword* viewListStyleKeywords()
{
	return viewListStyleTable;
}
const SkinKeyword* viewListItemStyleKeywords()
{
	return viewListItemStyleTable;
}

void FIncludeNode::getIncludePath(std::string& folder, std::string& file) const
{
	folder.clear();
	file.clear();
	if(const char8* path = findAttribute("path"))
	{
		std::string text(path);
		size_t slash = text.rfind('/');
		if(slash == std::string::npos)
			file = text;
		else
		{
			folder = text.substr(0, slash + 1);
			file = text.substr(slash + 1);
		}
		return;
	}
	folder = getAttributeText("folder");
	if(!folder.empty() && folder.back() != '/')
		folder += '/';
	file = getAttributeText("file");
}

void FCustomSettingsNode::completeNode()
{
	FTagNode::completeNode();
	CustomSettings::registerModel(*this);
}

bool FColorNode::readAttributes(const CmArray& list)
{
	FTagNode::readAttributes(list);
	const char8* text = XmlAttributeList::findValue(list, "color");
	if(!text)
		text = XmlAttributeList::findValue(list, "value");
	colorGiven = text && GTK::Color::fromString(text, color);
	return true;
}

bool FColorNode::writeAttributes(CmArray& list) const
{
	FTagNode::writeAttributes(list);
	if(colorGiven || !XmlAttributeList::has(list, "color"))
	{
		String text;
		color.toString(text);
		XmlAttributeList::setValue(list, "color", text.text8());
	}
	return true;
}

bool FSizeNode::readAttributes(const CmArray& list)
{
	FTagNode::readAttributes(list);
	if(!XmlAttributeList::getInt(list, "size", value))
		XmlAttributeList::getInt(list, "value", value);
	return true;
}

bool FSizeNode::writeAttributes(CmArray& list) const
{
	FTagNode::writeAttributes(list);
	XmlAttributeList::setInt(list, "size", value);
	return true;
}

FFontNode::FFontNode()
{
	setAttribute("size", "12");
	setAttribute("color", "black");
}

void FFontNode::setFont(const GTK::Font& font)
{
	setAttribute("face", toUtf8String(font.getName()).c_str());
	char8 number[32];
	std::snprintf(number, sizeof number, "%g", static_cast<double>(font.getSize()));
	setAttribute("size", number);
	std::string style;
	formatKeywordFlags(font.getStyle(), fontStyleTable, style);
	setAttribute("style", style.c_str());
	String color;
	font.getColor().toString(color);
	setAttribute("color", color.text8());
}

bool FFontNode::readFont(GTK::Font& font) const
{
	const char8* face = findAttribute("face");
	if(!face || !*face)
		return false;
	return readFontDefaults(font);
}

bool FFontNode::readFontDefaults(GTK::Font& font) const
{
	GTK::Font result;
	if(const char8* face = findAttribute("face"))
		result.setName(String(face, kCP_UTF8, -1, true));
	double size = 12;
	if(parseCommaSeparatedDoubles(findAttribute("size"), &size, 1) == 1 && size > 0 && size < 10000)
		result.setSize(static_cast<float>(size));
	else
		result.setSize(12);
	int32 style = 0;
	parseKeywordFlags(findAttribute("style"), fontStyleTable, style);
	result.setStyle(style);
	GTK::Color color(GTK::kBlackColor);
	parseSkinColor(findAttribute("color"), color);
	result.setColor(color);
	font = result;
	return true;
}

bool FVariantNode::readAttributes(const CmArray& list)
{
	FTagNode::readAttributes(list);
	name.assign(XmlAttributeList::getValue(list, "condition"));
	return true;
}

bool FPropertyNode::readAttributes(const CmArray& list)
{
	FTagNode::readAttributes(list);
	if(!XmlAttributeList::has(list, "data"))
		data.assign(XmlAttributeList::getValue(list, "value"));
	return true;
}

bool FTagItemNode::readAttributes(const CmArray& list)
{
	FTagNode::readAttributes(list);
	title.assign(XmlAttributeList::getValue(list, "title"));
	return true;
}

bool FTagItemNode::writeAttributes(CmArray& list) const
{
	FTagNode::writeAttributes(list);
	XmlAttributeList::setValue(list, "title", title.getText8());
	return true;
}

bool FTagItemNode::getIntAttribute(const char8* attributeName, int32& out) const
{
	const char8* value = findAttribute(attributeName);
	int32 number = 0;
	if(!value || !*value || !parseSkinInt(value, number))
		return false;
	out = number;
	return true;
}

bool FTagItemNode::getFlagsAttribute(const char8* attributeName, const SkinKeyword* table, int32& flags) const
{
	flags = 0;
	return parseKeywordFlags(findAttribute(attributeName), table, flags);
}

int32 FTextureNode::getAlignment() const
{
	int32 value = 0;
	parseKeywordValue(getAttributeText("align"), textureAlignmentTable, value);
	return value;
}

int32 FTextureNode::getStyle() const
{
	int32 flags = 0;
	parseKeywordFlags(findAttribute("style"), textureStyleTable, flags);
	return flags;
}

int32 FTextureNode::getAlpha() const
{
	int32 alpha = 255;
	parseSkinInt(findAttribute("alpha"), alpha);
	return alpha;
}

int32 FPaintedNode::getStyle() const
{
	int32 value = 0;
	parseKeywordValue(getAttributeText("style"), painterStyleTable, value);
	return value;
}

int32 FPaintedNode::getWeave() const
{
	int32 value = 0;
	parseKeywordValue(getAttributeText("weave"), weaveTable, value);
	return value;
}

bool FPaintedNode::getMargins(int32 out[4]) const
{
	int32 values[4] = {0, 0, 0, 0};
	bool given = parseCommaSeparatedInts(findAttribute("margins"), values, 4) == 4;
	std::memcpy(out, values, sizeof values);
	return given;
}

} // namespace Quillmark
