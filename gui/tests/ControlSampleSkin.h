/*
 * Supplies two skin texts, the controllers that resolve the value names in them, and the expected
 * pixels of the first template with a function that compares them. The symbol font and the control
 * types have to be registered before a view is built from either text, because the nodes refer to
 * both by name. Node sizes, the controller's starting values and the probe coordinates depend on
 * one another: moving a node or changing a start value means adjusting the probes that fall on it.
 * The widgets template has a controller of its own and no probes here.
 */
#pragma once
// One control of each newer control type in a skin template, as the headless pixel test and
// the GTK window test build it with the skin wizard: the creators they register, the values a
// controller offers them, and the pixels both read (fills and marks by their colour, texts and
// symbols by whether ink shows in their rectangle).

#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "graphics/IconFonts.h"
#include "gui/appui/builder/CaptionCreators.h"
#include "gui/appui/builder/ControlComposition.h"
#include "gui/appui/builder/ControlTypeCreators.h"
#include "gui/appui/builder/ControlTypeRegistry.h"
#include "gui/appui/builder/DisplayCreators.h"
#include "gui/appui/builder/MeterCreators.h"
#include "gui/appui/builder/SymbolSwitchCreators.h"
#include "gui/appui/builder/TabCreators.h"
#include "gui/appui/colors/ColorComponentControlAdaptor.h"
#include "gui/appui/controls/PopupBehaviorBase.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/skin/IController.h"
#include "gui/skin/SkinNodes.h"
#include "gui/values/UColorValue.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmark::AppUI::SampleSkin {

// skinText() writes this name into the template, so a view has to be asked for under the same
// constant.
inline constexpr const char* kTemplate = "Sample";
// The nodes end at x 510 and y 360, which leaves a margin of 10 at the right and at the bottom.
inline constexpr int32 kWidth = 520, kHeight = 370;

// A full block for "star", so that a symbol shows as a solid patch.
inline void registerSymbolFont()
{
	// The solid glyph gives colour probes a flat area to hit: a point in the middle of a symbol
	// reads the pure symbol colour and not a blend at the edge of a thin shape.
	IconFonts::registerIconFont("sample-skin", GTK::Font(u"DejaVu Sans", 0, 0, 12, 1.0f), {{"star", "\xE2\x96\x88"}});
}
// Takes the same key as the registration; the two have to stay paired.
inline void unregisterSymbolFont() { IconFonts::unregisterIconFont("sample-skin"); }

// The sample and the widgets window use the creators the program registers, under the same names.
inline void registerTypes()
{
	Controls::registerControlTypes();
}

// The values by name; "Mix" starts on, "Level" (0 to 100) at 42, "Dial" (0 to 100) at 75, every
// other (0 to 1) at its minimum; the texts "Text" ("on air") and "Find" (empty) are of the text
// type that state symbols show in place of their title.
class SampleController : public FController
{
public:
	SampleController()
	{
		// The cast to the base makes owned() yield the pointer type that the map stores. These ten
		// values stay at 0 apart from "Mix", which is why the probes find the "Edit" tab, the
		// "Side" tab and the radio buttons in their off state.
		for(const char* name : {"Mix", "Edit", "Side", "Zone", "Menu", "Radio", "Group", "Play", "Tile", "Tool"})
			values[name] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 1)));
		// Puts one tab on beside one that is off, so that both looks can be probed in the same
		// picture.
		values["Mix"]->setValue(1);
		values["Level"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 100)));
		values["Level"]->setValue(42);
		values["Dial"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 100)));
		values["Dial"]->setValue(75);
		values["Text"] = owned(static_cast<Binding::Value*>(new Binding::StringValue(u"on air")));
		values["Find"] = owned(static_cast<Binding::Value*>(new Binding::StringValue(u"")));
		// Has to follow the two assignments above: operator[] on a name not yet in the map would
		// insert an empty pointer, and the call through it would fail.
		for(const char* name : {"Text", "Find"})
			values[name]->setType(3);
	}
	// A null name is looked up as "", which no entry has, and so gives null like an unknown name.
	// The use of find() keeps a lookup from adding entries. The pointer returned carries no
	// reference of its own; the map goes on holding the value.
	Binding::Value* getValue(const char8* name) override
	{
		auto found = values.find(name ? name : "");
		return found == values.end() ? nullptr : found->second.get();
	}

	// Owns the values for the controller's lifetime. Several nodes share one entry: "Level" feeds
	// the value box, the wheel box, the text values, the slider and others, so a change to it can
	// alter many probed areas at once.
	std::map<std::string, IPtr<Binding::Value>> values;
};

// Each size is left, top, width and height within the template: '120,10,100,30' covers x 120 to
// 220 and y 10 to 40. Some nodes lack a title on purpose of a probe: the "Edit" tab with a symbol
// alone is expected to show no ink, while the untitled "Mix" status line at the bottom shows a
// report in place of its content.
inline std::string skinText()
{
	// Starts from a std::string because two character pointers cannot be added; the adjacent
	// literals further down are joined into one before the sum is made.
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
	       "<zone-push-switch name='Play' symbol='star' size='320,50,25,25'/>"
	       "<repeat-switch name='Play' title='Rep' size='360,50,50,25'/>"
	       "<radio-button name='Radio' title='One' size='10,90,100,20'/>"
	       "<value-box name='Level' size='120,90,80,25'/>"
	       "<wheel-box name='Level' size='210,90,60,25'/>"
	       "<text-value name='Level' size='280,90,60,25'/>"
	       "<text-value-bold name='Level' size='350,90,60,25'/>"
	       "<text-value-block name='Level' size='420,90,90,30'/>"
	       "<strip-value-slider name='Level' size='10,130,150,20'/>"
	       "<value-dial name='Dial' size='170,125,40,40'/>"
	       "<radio-button-block name='Radio' title='Two' size='220,125,80,40'/>"
	       "<symbol-on-tile name='Tile' title='On' symbol='star' size='310,125,50,50'/>"
	       "<symbol-onoff-tile name='Tile' symbol='star' size='370,125,40,40'/>"
	       "<symbol-push-tile name='Tile' title='Push' symbol='star' size='420,125,90,40'/>"
	       "<transport-hold-switch name='Play' symbol='star' size='10,180,25,25'/>"
	       "<transport-onoff-switch name='Play' symbol='star' size='40,180,25,25'/>"
	       "<transport-on-switch name='Play' symbol='star' size='70,180,25,25'/>"
	       "<transport-push-switch name='Play' symbol='star' size='100,180,25,25'/>"
	       "<transport-stop-switch name='Play' symbol='star' size='130,180,25,25'/>"
	       "<push-symbol-custom name='Play' title='Custom' size='160,180,60,25'/>"
	       "<tool-switch name='Tool' title='Tool' size='230,180,50,25'/>"
	       "<radio-group name='Group' size='290,175,100,50'/>"
	       "<time-display name='Level' size='400,180,100,25'/>"
	       "<warning-text size='400,215,110,25'/>"
	       "<nav-tab-side name='Side' size='10,215,150,25'/>"
	       "<state-symbol name='Level' title='Rec' symbol='star' size='10,250,70,25'/>"
	       "<state-symbol name='Text' symbol='star' size='90,250,80,25'/>"
	       "<state-text-value name='Mix' size='180,250,50,25'/>"
	       "<status-line-display name='Mix' title='Line' size='240,250,80,25'/>"
	       "<status-line-onoff-display name='Mix' title='Onoff' symbol='star' size='330,250,90,25'/>"
	       "<text-display name='Text' size='430,250,80,25'/>"
	       "<text-display-block name='Text' size='10,285,110,40'/>"
	       "<text-display-markdown-block name='Text' size='130,285,110,40'/>"
	       "<text-entry name='Text' size='250,285,80,25'/>"
	       "<text-entry-custom name='Text' title='Pick' symbol='star' size='340,285,170,25'/>"
	       "<text-entry-immediate name='Text' size='10,335,110,25'/>"
	       "<text-search name='Find' size='130,335,150,25'/>"
	       "<status-line-display name='Mix' symbol='star' size='290,335,100,25'/>"
	       "</template></templates></skin>";
}

// The widgets window: a check box, a toggle, a radio button, an option menu, horizontal,
// vertical and two-handled slider strips, a dial, a meter and a hue strip.
inline constexpr const char* kWidgetsTemplate = "Widgets";
inline constexpr int32 kWidgetsWidth = 380, kWidgetsHeight = 200;

// The values of the widgets window, and a colour picker's "hue" component over a red colour.
class WidgetsController : public FController, public Colors::IColorComponentProvider
{
public:
	WidgetsController()
	{
		// Name and maximum of each value, with 0 as the common minimum. A maximum of 1 makes an
		// on/off value, while "Choice" runs from 0 to 3 and so has four settings.
		const std::pair<const char*, int32> ranges[] = {{"Check", 1}, {"Toggle", 1}, {"Radio", 1}, {"Choice", 3},
		                                                {"Level", 100}, {"High", 100}, {"Dial", 100}, {"Meter", 100}};
		for(const auto& [name, maximum] : ranges)
			values[name] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, maximum)));
		// The settings come after the loop because they need the entries it creates. "Radio" is
		// not among them and stays off.
		values["Check"]->setValue(1);
		values["Toggle"]->setValue(1);
		values["Choice"]->setValue(2);
		// "Level" at 30 and "High" at 70 are the two ends of the strip with an aux-value; keeping
		// the first below the second leaves a visible span between the handles.
		values["Level"]->setValue(30);
		values["High"]->setValue(70);
		values["Dial"]->setValue(60);
		values["Meter"]->setValue(80);
		// `source` already exists here, as default member initialisers run before the
		// constructor's body.
		source->setImmediateUpdate(true);
	}
	// FController's own lookup is left to deal with the other interfaces; the provider is a second
	// base and is answered here.
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == Colors::IColorComponentProvider::iid)
		{
			// The caller receives a reference that it has to release, so the count goes up before
			// the pointer is handed out. The cast is needed because the provider part may lie at
			// another address than the object itself, and a void pointer cannot correct that
			// later.
			addRef();
			*obj = static_cast<Colors::IColorComponentProvider*>(this);
			return ResultOk;
		}
		return FController::queryInterface(iid, obj);
	}
	// Sends references taken through the provider interface to FController's count as well, so one
	// count decides how long the object lives whichever way it was reached.
	uint32 addRef() override { return FController::addRef(); }
	uint32 release() override { return FController::release(); }
	// Works as in SampleController. The hue value is not in this map: it is reached through
	// findComponentValue() and getHueValue().
	Binding::Value* getValue(const char8* name) override
	{
		auto found = values.find(name ? name : "");
		return found == values.end() ? nullptr : found->second.get();
	}
	uint8 getPopupStyle() override { return 0; }
	IPtr<UColorValue> getSourceColorValue() override { return source; }
	// Opaque red, as alpha, red, green and blue bytes. It is a constant, so the strips made below
	// stay the same when `source` or `hue` changes.
	GTK::Color getCurrentColor() override { return GTK::Color(0xFFFF0000u); }
	// The string_view compares by content, and the substitution of "" for null is needed because a
	// string_view must not be built from a null pointer. Any name but "hue" gives null.
	Binding::Value* findComponentValue(const char8* name) override
	{
		return std::string_view(name ? name : "") == "hue" ? hue.get() : nullptr;
	}
	Binding::Value* getHueValue() override { return hue.get(); }
	// Saturation and value have no value object here, in step with findComponentValue() and
	// createComponentAdaptor(), which know "hue" alone.
	Binding::Value* getSatValue() override { return nullptr; }
	Binding::Value* getValValue() override { return nullptr; }
	// Names other than "hue" give an empty pointer. For "hue", adopt() takes over the reference
	// that the new object starts with and adds none, so the adaptor goes when its last holder lets
	// go.
	Core::ReferencePtr<Colors::ColorComponentControlAdaptor> createComponentAdaptor(const char8* name) override
	{
		if(std::string_view(name ? name : "") != "hue")
			return {};
		return Core::ReferencePtr<Colors::ColorComponentControlAdaptor>::adopt(new Colors::HueComponentControlAdaptor(this));
	}
	// The three strips are drawn for the size the caller asks for and for the fixed red of
	// getCurrentColor().
	IPtr<UBitmap> makeHueStrip(const Point& size) override { return Colors::makeHsvHueStrip(size, getCurrentColor()); }
	IPtr<UBitmap> makeSatStrip(const Point& size) override { return Colors::makeHsvSatStrip(size, getCurrentColor()); }
	IPtr<UBitmap> makeValStrip(const Point& size) override { return Colors::makeHsvValStrip(size, getCurrentColor()); }
	uint32 getHueColor() override { return 0xFFFF0000u; }
	uint32 getSatColor() override { return 0; }
	uint32 getValColor() override { return 0; }

	std::map<std::string, IPtr<Binding::Value>> values;
	IPtr<UColorValue> source = owned(new UColorValue);
	// Hue in degrees round the colour circle. It starts at 0, which is red and so agrees with
	// getCurrentColor().
	IPtr<Binding::Value> hue = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 360)));
};

// Three strips show "Level", so they move together. The last one uses the same node type as the
// first; its size, 25 wide and 150 high, makes it the upright one. The colour slider has no value
// name and is tied to the controller by the component name 'hue'.
inline std::string widgetsSkinText()
{
	return std::string("<skin><templates><template name='") + kWidgetsTemplate + "' size='0,0," +
	       std::to_string(kWidgetsWidth) + "," + std::to_string(kWidgetsHeight) +
	       "'>"
	       "<check-box name='Check' title='Check box' size='10,10,120,20'/>"
	       "<toggle-switch name='Toggle' title='Toggle' size='10,40,120,20'/>"
	       "<radio-button name='Radio' title='Radio button' size='10,70,120,20'/>"
	       "<option-menu name='Choice' title='Option' size='10,100,120,25'/>"
	       "<meter-display name='Meter' size='10,140,120,20'/>"
	       "<strip-value-slider name='Level' size='150,10,150,20'/>"
	       "<strip-value-slider name='Level' aux-value='High' size='150,40,150,20'>"
	       "<property name='aux-value' value='High'/></strip-value-slider>"
	       "<color-component-slider custom-draw='hue' size='150,70,150,20'/>"
	       "<value-dial name='Dial' size='150,100,50,50'/>"
	       "<strip-value-slider name='Level' size='320,10,25,150'/>"
	       "</template></templates></skin>";
}

// A colour (0xRRGGBB) at a point of the template.
struct ColorProbe
{
	// Points to a string literal in the tables below and is not freed; a probe made elsewhere
	// needs a text that lives as long as the probe.
	const char* what;
	int32 x, y;
	// Without alpha; mismatches() masks the pixel it reads to the same 24 bits before it compares.
	uint32 rgb;
};

// Whether anything but the colour at the area's top-left corner shows inside the area.
struct InkProbe
{
	const char* what;
	// Right and bottom are exclusive: 38 to 70 checks the 32 columns 38 to 69. The corner at left
	// and top has to lie on plain ground. If it fell on a glyph, the ground itself would be
	// counted as ink.
	int32 left, top, right, bottom;
	// True asks for at least one differing pixel, false for none at all.
	bool inked;
};

// The table is built on the first call and shared from then on, so the reference stays valid for
// later callers.
inline const std::vector<ColorProbe>& colorProbes()
{
	// Points are in template coordinates and the match is exact, so they have to sit on flat fills
	// away from smoothed edges. An example is the stop switch at 130,180 with a size of 25 by 25:
	// 135,185 is 5 in from its corner and reads the fill, while 142,192 is 12 in, near the centre,
	// and reads the symbol.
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
	    {"the zone push switch's symbol", 332, 62, 0x081f23},
	    {"the zone push switch away from the mouse", 322, 52, 0xffffff},
	    {"the repeat switch", 400, 55, 0x269cae},
	    {"the dial's disc, filled", 190, 145, 0x2c9eb0},
	    {"the dial's ring", 190, 130, 0x158b9d},
	    {"the radio button of the block that is off", 233, 157, 0xcce8ec},
	    {"the on tile's symbol", 335, 137, 0x081f23},
	    {"the on tile's square", 322, 142, 0x3fa8b7},
	    {"the on-off tile", 374, 128, 0x269cae},
	    {"the on-off tile's symbol", 390, 145, 0x081f23},
	    {"the push tile", 473, 128, 0x269cae},
	    {"the push tile's symbol", 490, 145, 0x081f23},
	    {"the hold switch", 15, 185, 0x4296a3},
	    {"the hold switch's symbol", 22, 192, 0x0f2326},
	    {"the on-off transport switch", 45, 185, 0x4296a3},
	    {"the on-off transport switch's symbol", 52, 192, 0x0f2326},
	    {"the on transport switch's symbol", 82, 192, 0x0f2326},
	    {"the push transport switch's symbol", 112, 192, 0x0f2326},
	    {"the stop switch", 135, 185, 0x4296a3},
	    {"the stop switch's symbol", 142, 192, 0x0f2326},
	    {"the custom push switch", 165, 185, 0x1996a9},
	    {"the tool switch", 235, 185, 0x269cae},
	    {"the state symbol's symbol", 22, 262, 0xcce8ec},
	    {"the symbol of the state symbol over a text", 104, 262, 0xcce8ec},
	    {"the push status line, drawn off though its value is on", 245, 255, 0x269cae},
	    {"the on-off status line that is on", 335, 255, 0xcce8ec},
	    {"the on-off status line's symbol", 353, 262, 0x292e2f},
	    {"the text display's gadget", 440, 255, 0x33a2b3},
	    {"the text block's gadget", 15, 290, 0x33a2b3},
	    {"no gadget under the markdown block", 132, 287, 0xffffff},
	    {"the text entry", 255, 290, 0x006978},
	    {"the custom entry's gadget", 445, 290, 0x006978},
	    {"the custom entry's symbol", 451, 296, 0xcce1e4},
	    {"the immediate entry", 15, 340, 0x006978},
	    {"the search field", 135, 340, 0x006978},
	};
	return probes;
}

// Used for texts and arrows, whose exact pixels depend on how the font is drawn; presence of ink
// is a test that small differences in glyph shape do not upset.
inline const std::vector<InkProbe>& inkProbes()
{
	// The two rows with false guard against something being drawn. The one for the time display,
	// 400,175 to 510,210, takes in its whole node of 400,180 with 100 by 25, and stops short of
	// the warning text that begins at y 215.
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
	    {"the repeat switch's title", 365, 53, 405, 73, true},
	    {"the bold text value", 352, 92, 408, 113, true},
	    {"the text value block", 422, 92, 508, 118, true},
	    {"the block radio button's title", 250, 130, 295, 160, true},
	    {"the on tile's title", 320, 155, 350, 172, true},
	    {"the push tile's title", 425, 135, 462, 155, true},
	    {"the custom push switch's title", 166, 184, 214, 202, true},
	    {"the tool switch's title", 258, 182, 280, 203, true},
	    {"nothing where the time display's node is", 400, 175, 510, 210, false},
	    {"the deprecated type's report", 404, 218, 508, 237, true},
	    {"the report control's text", 14, 218, 150, 237, true},
	    {"the state symbol's title", 40, 252, 80, 273, true},
	    {"the text in place of the state symbol's title", 118, 252, 170, 273, true},
	    {"the state text", 182, 252, 229, 273, true},
	    {"the push status line's title and state", 244, 253, 316, 272, true},
	    {"the on-off status line's title and state", 364, 253, 418, 272, true},
	    {"the text display's text", 434, 253, 508, 272, true},
	    {"the text block's text", 14, 289, 116, 321, true},
	    {"the markdown block's text", 132, 287, 238, 323, true},
	    {"the text entry's text", 254, 288, 328, 307, true},
	    {"the custom entry's title", 342, 287, 400, 308, true},
	    {"the custom entry's text", 462, 288, 508, 307, true},
	    {"the immediate entry's text", 14, 338, 118, 357, true},
	    {"the search field's symbol", 132, 338, 150, 357, true},
	    {"the search field's placeholder", 150, 338, 276, 357, true},
	    {"the untitled status line's report", 294, 338, 388, 357, true},
	};
	return probes;
}

// The texts of what does not match, one line each; the pixel source answers 0xRRGGBB.
inline std::vector<std::string> mismatches(const std::function<uint32(int32 x, int32 y)>& pixel)
{
	std::vector<std::string> out;
	// One buffer serves all lines, as push_back() copies it into a string. A text longer than 159
	// characters would be cut by snprintf and not run over the end.
	char line[160];
	// The mask drops the alpha byte, so a source that delivers 0xFFcce8ec matches the entry
	// 0xcce8ec.
	for(const ColorProbe& probe : colorProbes())
		if(const uint32 found = pixel(probe.x, probe.y) & 0xFFFFFF; found != probe.rgb)
		{
			std::snprintf(line, sizeof line, "%s at (%d, %d): %06x, not %06x", probe.what, probe.x, probe.y, found,
			              probe.rgb);
			out.push_back(line);
		}
	for(const InkProbe& probe : inkProbes())
	{
		// The corner pixel is the reference for its own area, so an ink probe works on any ground
		// colour and needs no change when a fill does.
		const uint32 ground = pixel(probe.left, probe.top) & 0xFFFFFF;
		int32 inked = 0;
		// Adds 1 for each pixel that differs from the ground. The pixel source is called once per
		// point, which for the time display's area makes 110 * 35 = 3850 calls, so a slow source
		// is better read from a copy of the picture.
		for(int32 y = probe.top; y < probe.bottom; y++)
			for(int32 x = probe.left; x < probe.right; x++)
				inked += (pixel(x, y) & 0xFFFFFF) != ground;
		// A single differing pixel counts as ink. The message gives the number found: 0 where ink
		// was expected, or how much appeared where none should be.
		if((inked > 0) != probe.inked)
		{
			std::snprintf(line, sizeof line, "%s: %d pixels inked", probe.what, inked);
			out.push_back(line);
		}
	}
	// An empty list means that every probe matched. The colour mismatches come first, then the ink
	// mismatches, each in table order.
	return out;
}

} // namespace Quillmark::AppUI::SampleSkin
