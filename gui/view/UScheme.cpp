#include "gui/view/UScheme.h"

#include "gui/app/UHelpButton.h"
#include "gui/controls/UCustomProgressBar.h"
#include "gui/controls/UListBox.h"
#include "gui/controls/UPlatformControl.h"
#include "gui/controls/USlider.h"
#include "gui/skin/UIWizard.h"
#include "gui/views/UCheckBoxBase.h"
#include "gui/views/UCustomScrollBar.h"

#include <cstring>

namespace Quillmark {

SW_DEFINE_CLASS(UScheme, CmObject)

namespace USchemeDetail {

struct ColorDefault
{
	const char8* name;
	GTK::StandardColor color;
};

const ColorDefault colorTable[UScheme::kColorCount] = {
    {"buttonface", GTK::kGray20Color},       {"buttonhilight", GTK::kWhiteColor},
    {"buttontop", GTK::kWhiteColor},         {"buttonbottom", GTK::kGray60Color},
    {"buttontop2", GTK::kWhiteColor},        {"buttonbottom2", GTK::kGray80Color},
    {"frame", GTK::kBlackColor},             {"frametop", GTK::kWhiteColor},
    {"framebottom", GTK::kGray50Color},      {"frame2", GTK::kBlackColor},
    {"frametop2", GTK::kWhiteColor},         {"framebottom2", GTK::kGray50Color},
    {"datafieldback", GTK::kWhiteColor},     {"datafieldfore", GTK::kBlackColor},
    {"datafieldforeinactive", GTK::kGray50Color}, {"datafieldtop", GTK::kGray80Color},
    {"datafieldbottom", GTK::kWhiteColor},   {"windowback", GTK::kGray20Color},
    {"dialogback", GTK::kGray20Color},       {"panelback", GTK::kGray20Color},
    {"labelcolor", GTK::kBlackColor},        {"labelcolorinactive", GTK::kGray50Color},
    {"workarea", GTK::kGray10Color},         {"multipane", GTK::kGray10Color},
    {"focus", GTK::kGray70Color},            {"select", GTK::kRedColor},
    {"text", GTK::kBlackColor},              {"textselect", GTK::kBlackColor},
    {"listback", GTK::kWhiteColor},          {"listfore", GTK::kBlackColor},
    {"listselect", GTK::kGray30Color},       {"listselecttext", GTK::kBlackColor},
    {"tooltipback", GTK::kLightYellowColor}, {"tooltipfore", GTK::kBlackColor},
    {"menuback", GTK::kGray20Color},         {"hyperlink", GTK::kBlueColor},
    {"~", GTK::kGray70Color},                {"sortmarker", GTK::kGray50Color},
    {"datafieldledback", GTK::kBlackColor},  {"progressbar", GTK::kBlueColor},
};

struct FontRole
{
	const char8* name;
	const char16* family;
	int16 size;
	int16 style;
};

const FontRole fontTable[UScheme::kFontCount] = {
    {"message", u"System", 12, 0},       {"label", u"System", 11, 0},        {"smalllabel", u"System", 10, 0},
    {"tinylabel", u"System", 9, 0},      {"largelabel", u"System", 12, 0},   {"data", u"System", 11, 1},
    {"smalldata", u"System", 10, 1},     {"largedata", u"System", 13, 1},    {"dataXL", u"System", 16, 1},
    {"monospaced", u"Monaco", 12, 0},    {"smallmonospaced", u"Monaco", 10, 0}, {"list", u"System", 11, 0},
    {"tab", u"System", 12, 0},           {"column", u"System", 11, 0},
};

struct MetricDefault
{
	const char8* name;
	int32 value;
};

const MetricDefault metricTable[UScheme::kMetricCount] = {
    {"margin", 8},           {"buttonheight", 28},        {"buttonwidth", 82},       {"datafieldheight", 20},
    {"datafieldwidth", 80},  {"datafieldborder", 2},      {"scrollbarwidth", 15},    {"listrowheight", 14},
    {"radiobuttonheight", 18}, {"checkboxheight", 18},    {"texteditframe", 2},      {"listboxframe", 2},
    {"tabheight", 20},       {"tabwidth", 50},            {"taboverlap", 3},         {"columnheaderheight", 16},
    {"columnheaderspacing", 0}, {"expansionboxwidth", 11}, {"expansionboxheight", 11}, {"dlg.inset", 8},
    {"dlg.btn.inset.h", 8},  {"dlg.btn.inset.v", 8},      {"dlg.btn.spacing", 8},    {"dlg.btn.sizer.inset", 15},
};

UScheme*& current()
{
	static UScheme* scheme = nullptr;
	return scheme;
}

template <class Table, size_t N>
int32 indexOf(const Table (&table)[N], const char8* name)
{
	if(!name)
		return -1;
	for(size_t i = 0; i < N; i++)
		if(std::strcmp(table[i].name, name) == 0)
			return int32(i);
	return -1;
}

} // namespace USchemeDetail

// ---- current scheme ----

UScheme::ScopedCurrent::ScopedCurrent(UScheme* scheme)
{
	if(!scheme)
		return;
	previous = USchemeDetail::current();
	USchemeDetail::current() = scheme;
	pushed = true;
}

UScheme::ScopedCurrent::~ScopedCurrent()
{
	if(pushed)
		USchemeDetail::current() = previous;
}

UScheme* UScheme::getCurrent(UScheme* defaultScheme)
{
	UScheme* scheme = USchemeDetail::current();
	return scheme ? scheme : defaultScheme;
}

UScheme* UScheme::getDefault()
{
	static UScheme* scheme = [] {
		auto* made = new UScheme;
		made->resetToDefaults();
		return made;
	}();
	return scheme;
}

// ---- construction and reset ----

UScheme::UScheme()
{
	for(int32 i = 0; i < kMetricCount; i++)
		metrics[i] = USchemeDetail::metricTable[i].value;
}

UView* UScheme::createControl(int32 type, const Rect& rect, int32 style, Binding::Value* value, const char16* title)
{
	switch(type)
	{
	case 0: return new UPlatformTextButton(rect, value, title);
	case 1: return new UHelpButton(rect);
	case 2: return new UCustomCheckBox(rect, value, title);
	case 3: return new UCustomRadioButton(rect, value, title);
	case 4: return new UCustomScrollBar(rect, value, style);
	case 5: return new USlider(rect, style, value);
	case 8: return new UCustomProgressBar(rect, value, style);
	case 9: return new UListBox(rect, title, value);
	default: return nullptr;
	}
}

UScheme::~UScheme()
{
	USchemeClass::unregisterScheme(this);
}

bool UScheme::resetColors()
{
	for(int32 i = 0; i < kColorCount; i++)
		setColor(i, GTK::Color(USchemeDetail::colorTable[i].color));
	// Links are blue, whatever the table above says.
	setColor(kHyperlink, GTK::Color(GTK::kBlueColor));
	return true;
}

bool UScheme::resetFonts()
{
	GTK::Color labelColor(USchemeDetail::colorTable[kLabelColor].color);
	for(int32 i = 0; i < kFontCount; i++)
	{
		const USchemeDetail::FontRole& role = USchemeDetail::fontTable[i];
		GTK::Font& font = fonts[i];
		font.setColor(labelColor);
		font.setName(String(role.family));
		font.setSize(GTK::Font::transformSize(role.size));
		font.setStyle(role.style);
	}
	return true;
}

bool UScheme::resetToDefaults()
{
	namedColors.clear();
	resetColors();
	resetFonts();
	resetMetrics();
	return true;
}

// ---- names ----

int32 UScheme::findColorIndex(const char8* name)
{
	return USchemeDetail::indexOf(USchemeDetail::colorTable, name);
}

int32 UScheme::findFontIndex(const char8* name)
{
	return USchemeDetail::indexOf(USchemeDetail::fontTable, name);
}

int32 UScheme::findMetricIndex(const char8* name)
{
	return USchemeDetail::indexOf(USchemeDetail::metricTable, name);
}

const char8* UScheme::getColorName(int32 index)
{
	return USchemeDetail::colorTable[index].name;
}

const char8* UScheme::getMetricName(int32 index)
{
	return USchemeDetail::metricTable[index].name;
}

const char8* UScheme::getFontName(int32 role)
{
	return role >= 0 && role < kFontCount ? USchemeDetail::fontTable[role].name : nullptr;
}

// ---- colours ----

void UScheme::setColor(int32 index, const GTK::Color& color)
{
	pens[index].setColor(color);
	brushes[index].setColor(color);
}

UFont* UScheme::getFontObject(int32 role) const
{
	if(role < 0 || role >= kFontCount)
		return nullptr;
	IPtr<UFont>& entry = fontObjects.entries[role];
	if(!entry)
		entry = owned(new UFont(getFont(role)));
	else if(*entry != getFont(role))
		*entry = UFont(getFont(role));
	return entry.get();
}

bool UScheme::findNamedColor(const char8* name, GTK::Color& color) const
{
	if(!name)
		return false;
	auto it = namedColors.find(name);
	if(it == namedColors.end())
		return false;
	color = it->second;
	return true;
}

void UScheme::setNamedColor(const char8* name, const GTK::Color& color)
{
	if(name)
		namedColors[name] = color;
}

bool UScheme::hasNamedColor(const char8* name) const
{
	return name && namedColors.count(name) != 0;
}

void UScheme::getNamedColor(const char8* name, int32 fallbackIndex, GTK::Color& color) const
{
	if(!findNamedColor(name, color))
		color = getColorEntry(fallbackIndex).getColor();
}

void UScheme::getNamedColor(const char8* name, GTK::StandardColor fallback, GTK::Color& color) const
{
	if(!findNamedColor(name, color))
		color = fallback >= 0 && fallback < GTK::kStandardColorCount ? GTK::Color(fallback) : GTK::Color(GTK::kBlackColor);
}

void UScheme::getNamedColor(const char8* name, uint32 fallbackARGB, GTK::Color& color) const
{
	if(!findNamedColor(name, color))
		color = GTK::Color(fallbackARGB);
}

} // namespace Quillmark
