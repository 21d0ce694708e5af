#pragma once
// One control of each newer control type in a skin template, as the headless pixel test and
// the GTK window test build it with the skin wizard: the creators they register, the values a
// controller offers them, and the pixels both read (fills and marks by their colour, texts and
// symbols by whether ink shows in their rectangle).

#include "base/values/IntValue.h"
#include "graphics/IconFonts.h"
#include "gui/appui/builder/ControlComposition.h"
#include "gui/appui/builder/TabCreators.h"
#include "gui/appui/builder/ValueTextComposition.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/skin/IController.h"
#include "gui/skin/SkinNodes.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Quillmark::AppUI::SampleSkin {

inline constexpr const char* kTemplate = "Sample";
inline constexpr int32 kWidth = 420, kHeight = 240;

// A full block for "star", so that a symbol shows as a solid patch.
inline void registerSymbolFont()
{
	IconFonts::registerIconFont("sample-skin", GTK::Font(u"DejaVu Sans", 0, 0, 12, 1.0f), {{"star", "\xE2\x96\x88"}});
}
inline void unregisterSymbolFont() { IconFonts::unregisterIconFont("sample-skin"); }

inline void registerTypes()
{
	using namespace Controls;
	const std::pair<const char8*, ControlCreator> types[] = {
	    {"nav-tab-top", &createNavTabTop},
	    {"nav-tab-side", &createNavTabSide},
	    {"zone-tab-handle", &createZoneTabHandle},
	    {"zone-option-menu", &createZoneOptionMenu},
	    {"radio-button", [](const CreatorParams& params) { return createRadioButtonControl(params, false); }},
	    {"strip-value-slider", [](const CreatorParams& params) { return createStripValueSliderControl(params, false); }},
	    {"text-value", [](const CreatorParams& params) { return createTextValueControl(params, false, false); }},
	    {"value-box", [](const CreatorParams& params) { return createValueBoxControl(params, false, true); }},
	    {"wheel-box", [](const CreatorParams& params) { return createValueBoxControl(params, false, false); }},
	};
	for(const auto& [name, creator] : types)
		registerAppControl(name, creator, [] { return static_cast<FTagNode*>(new AppControlNode); });
}

// The values by name; "Mix" starts on, "Level" (0 to 100) at 42, every other at its minimum.
class SampleController : public FController
{
public:
	SampleController()
	{
		for(const char* name : {"Mix", "Edit", "Side", "Zone", "Menu"})
			values[name] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 1)));
		values["Mix"]->setValue(1);
		values["Level"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 100)));
		values["Level"]->setValue(42);
	}
	Binding::Value* getValue(const char8* name) override
	{
		auto found = values.find(name ? name : "");
		return found == values.end() ? nullptr : found->second.get();
	}

	std::map<std::string, IPtr<Binding::Value>> values;
};

inline std::string skinText()
{
	return std::string("<skin><templates><template name='") + kTemplate + "' size='0,0," + std::to_string(kWidth) + "," +
	       std::to_string(kHeight) +
	       "'>"
	       "<nav-tab-top name='Mix' title='Mix' symbol='star' size='10,10,100,30'/>"
	       "<nav-tab-top name='Edit' title='Edit' size='120,10,100,30'/>"
	       "<nav-tab-side name='Side' title='Side' symbol='star' size='230,10,100,25'/>"
	       "<nav-tab-top name='Edit' symbol='star' size='340,10,70,30'/>"
	       "<zone-tab-handle name='Zone' title='Zone' size='10,50,100,25'/>"
	       "<zone-option-menu name='Menu' title='Out' size='120,50,150,25'/>"
	       "<zone-option-menu name='Menu' symbol='star' size='280,50,25,25'/>"
	       "<radio-button name='Zone' title='One' size='10,90,100,20'/>"
	       "<value-box name='Level' size='120,90,80,25'/>"
	       "<wheel-box name='Level' size='210,90,60,25'/>"
	       "<text-value name='Level' size='280,90,60,25'/>"
	       "<strip-value-slider name='Level' size='10,130,150,20'/>"
	       "<nav-tab-side name='Side' size='10,200,150,25'/>"
	       "</template></templates></skin>";
}

// A colour (0xRRGGBB) at a point of the template.
struct ColorProbe
{
	const char* what;
	int32 x, y;
	uint32 rgb;
};

// Whether anything but the colour at the area's top-left corner shows inside the area.
struct InkProbe
{
	const char* what;
	int32 left, top, right, bottom;
	bool inked;
};

inline const std::vector<ColorProbe>& colorProbes()
{
	static const std::vector<ColorProbe> probes = {
	    {"the tab that is on", 90, 15, 0xcce8ec},
	    {"the tab's symbol", 18, 20, 0x292e2f},
	    {"the rows between band and strip", 60, 34, 0xffffff},
	    {"the mark of the tab that is on", 60, 38, 0xcce8ec},
	    {"a tab that is off", 200, 15, 0x008ba0},
	    {"the mark of a tab that is off", 160, 38, 0x1996a9},
	    {"the side tab", 300, 20, 0x008ba0},
	    {"the side tab's symbol", 240, 20, 0x001c20},
	    {"the zone tab", 20, 60, 0x006f80},
	    {"the zone menu away from the mouse", 140, 62, 0xffffff},
	    {"the compact zone menu's symbol", 292, 62, 0x081f23},
	    {"the radio button that is off", 22, 100, 0xcce8ec},
	    {"the value box", 125, 95, 0x006978},
	    {"the wheel box", 215, 95, 0x006978},
	    {"the slider's handle", 63, 139, 0x001518},
	    {"the slider's track", 100, 139, 0x267f8c},
	};
	return probes;
}

inline const std::vector<InkProbe>& inkProbes()
{
	static const std::vector<InkProbe> probes = {
	    {"the title of the tab that is on", 38, 13, 70, 31, true},
	    {"the title of a tab that is off", 124, 13, 160, 31, true},
	    {"an untitled tab shows no symbol", 342, 12, 408, 31, false},
	    {"the side tab's title", 255, 12, 300, 33, true},
	    {"the zone tab's title", 40, 53, 80, 72, true},
	    {"the zone menu's title", 122, 52, 160, 73, true},
	    {"the zone menu's value", 232, 52, 245, 73, true},
	    {"the zone menu's arrow", 250, 52, 265, 73, true},
	    {"the radio button's title", 38, 92, 70, 109, true},
	    {"the value box's value", 150, 92, 178, 113, true},
	    {"the value box's stepper", 180, 92, 197, 113, true},
	    {"the wheel box's value", 240, 92, 268, 113, true},
	    {"the text value", 312, 92, 338, 113, true},
	    {"the slider's value", 135, 132, 158, 148, true},
	    {"the report control's text", 14, 203, 150, 222, true},
	};
	return probes;
}

// The texts of what does not match, one line each; the pixel source answers 0xRRGGBB.
inline std::vector<std::string> mismatches(const std::function<uint32(int32 x, int32 y)>& pixel)
{
	std::vector<std::string> out;
	char line[160];
	for(const ColorProbe& probe : colorProbes())
		if(const uint32 found = pixel(probe.x, probe.y) & 0xFFFFFF; found != probe.rgb)
		{
			std::snprintf(line, sizeof line, "%s at (%d, %d): %06x, not %06x", probe.what, probe.x, probe.y, found,
			              probe.rgb);
			out.push_back(line);
		}
	for(const InkProbe& probe : inkProbes())
	{
		const uint32 ground = pixel(probe.left, probe.top) & 0xFFFFFF;
		int32 inked = 0;
		for(int32 y = probe.top; y < probe.bottom; y++)
			for(int32 x = probe.left; x < probe.right; x++)
				inked += (pixel(x, y) & 0xFFFFFF) != ground;
		if((inked > 0) != probe.inked)
		{
			std::snprintf(line, sizeof line, "%s: %d pixels inked", probe.what, inked);
			out.push_back(line);
		}
	}
	return out;
}

} // namespace Quillmark::AppUI::SampleSkin
