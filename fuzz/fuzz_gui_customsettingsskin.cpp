// Builds a skin text from outside bytes: "customsettings" elements in the resources with nested
// "customitem" and "customsettingsclone" children, and templates holding "customview" elements,
// their attributes drawn from the names those elements read and their values from a small
// alphabet (bad numbers, '#' texts, unknown words, names of models that may not exist). The text
// is parsed and completed, which caches the models, and every template is built into a headless
// window that is laid out and drawn. Nothing may crash, hang or leak; no model outlives the run.
#include "fuzz/FuzzHeadlessDesktop.h"
#include "fuzz/FuzzInput.h"
#include "gui/customsettings/CustomSettingsModelCache.h"
#include "gui/customsettings/CustomSettingsSkinModels.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/window/UWindow.h"
#include "platform/headless/Controller.h"

#include <cstdint>
#include <iterator>
#include <string>

using namespace Quillmark;

namespace {

const char8* const kSettingsAttributes[] = {"name", "title", "titleNT", "style", "factory", "focus-path-id"};
const char8* const kItemAttributes[] = {"name",  "title",      "titleNT", "tip",    "tipNT",  "style",
                                        "type",  "id",         "condition", "command", "extra", "controller",
                                        "family", "symbol",    "help",    "focus-id", "priority", "shortcut"};
const char8* const kViewAttributes[] = {"settings", "size", "spacing", "name", "style"};

// Model names are few so that clones and views find the models now and then.
const char8* const kNames[] = {"a", "b", "c", "", "none"};
// Words of the style, kind and type lists, words of none, bad numbers and rectangles, '#' texts
// and paths.
const char8* const kValues[] = {
    "grouping reorder", "vertical", "horizontal toolbar", "accordion", "sizewindow exclusiveexpand",
    "controller-handles-setup hidepresetcontrol disablesetup alwaysshowcontextmenu", "root", "template",
    "control push", "divider", "widget onoff", "menu commandmenu", "firecommand", "left right top bottom",
    "on off", "fixed hidden", "sizable floating", "nolisting expanded", "accordion-x", "bogus", "#", "#zz",
    "#1ff", "#ffffffffffff", "-1", "99999999999999999999", "0,0,200,40", "0,0,-5,-5", "1,2,3,4", "1,,x,",
    "a:b:c", ":", "Ctrl+K", "Shift+", "@x", "Edit|Copy", "", "0,0,0,0", "1e9,1e9,2e9,2e9",
    "\xc3\xa4\xe2\x82\xac"};

template<size_t N>
const char8* pick(FuzzInput& input, const char8* const (&list)[N])
{
	return list[input.byte() % N];
}

template<size_t N>
std::string attributes(FuzzInput& input, const char8* const (&names)[N], bool named)
{
	std::string text;
	if(named)
		text += std::string(" name='") + pick(input, kNames) + "'";
	const int32 count = input.byte() % 5;
	for(int32 i = 0; i < count; i++)
	{
		const char8* name = pick(input, names);
		const uint8_t code = input.byte();
		const char8* value = code & 0x80 ? pick(input, kNames) : kValues[code % std::size(kValues)];
		// A repeated attribute is bad input the parser answers on its own.
		text += std::string(" ") + name + "='" + value + "'";
	}
	return text;
}

constexpr int32 kMostElements = 96;
constexpr size_t kMostDepth = 24;

// The children of one "customsettings" element: items that open and close, and clones.
std::string settingsBody(FuzzInput& input, int32& budget)
{
	std::string text;
	size_t depth = 0;
	while(budget-- > 0 && !input.empty())
	{
		const uint8_t code = input.byte();
		switch(code % 6)
		{
		case 0:
		case 1:
			text += "<customitem" + attributes(input, kItemAttributes, code & 0x10) + "/>";
			break;
		case 2:
			if(depth >= kMostDepth)
				break;
			text += "<customitem" + attributes(input, kItemAttributes, code & 0x10) + ">";
			depth++;
			break;
		case 3:
			if(depth == 0)
				return text;
			text += "</customitem>";
			depth--;
			break;
		case 4:
			text += std::string("<customsettingsclone name='") + pick(input, kNames) + "'/>";
			break;
		default:
			// An element of no custom kind among the items.
			text += "<view name='x'/>";
			break;
		}
	}
	for(; depth > 0; depth--)
		text += "</customitem>";
	return text;
}

std::string skinText(FuzzInput& input)
{
	int32 budget = kMostElements;
	std::string resources, templates;
	const int32 settings = input.byte() % 5;
	// One read per statement: the bytes are taken in the order the text shows them.
	for(int32 i = 0; i < settings; i++)
	{
		resources += "<customsettings" + attributes(input, kSettingsAttributes, true) + ">";
		resources += settingsBody(input, budget) + "</customsettings>";
	}
	const int32 views = input.byte() % 4;
	for(int32 i = 0; i < views; i++)
	{
		templates += "<template name='t" + std::to_string(i) + "' size='0,0,320,240'>";
		const int32 count = 1 + input.byte() % 3;
		for(int32 j = 0; j < count; j++)
		{
			templates += std::string("<customview settings='") + pick(input, kNames) + "'";
			templates += attributes(input, kViewAttributes, false) + "/>";
		}
		templates += "</template>";
	}
	return "<skin><resources>" + resources + "</resources><templates>" + templates + "</templates></skin>";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const bool ready = [] {
		if(!FuzzHeadlessDesktop::setUpOnce())
			return false;
		CustomSettings::registerWithUIWizard();
		return true;
	}();
	if(!ready || size > 4096)
		return 0;
	FuzzInput input(data, size);
	const std::string text = skinText(input);
	{
		UIWizard wizard;
		if(wizard.parseDescription(text.c_str()))
		{
			IPtr<FController> controller = owned(new FController);
			IPtr<UWindow> window = owned(new UWindow(Rect(0, 0, 400, 300), 0, u"settings"));
			window->open();
			for(int32 i = 0; i < 3; i++)
				if(UView* view = wizard.createView(("t" + std::to_string(i)).c_str(), controller.get(), nullptr))
					window->addView(owned(view));
			window->setSize(Point(120, 60));
			window->redraw();
			window->closeAndRelease();
		}
	}
	// The cache and the platform's record of window notices live as long as the process: each
	// input starts without models, and a long run does not grow.
	CustomSettings::ModelCache::instance().clear();
	UI::Platform::Headless::getController()->clearWindowNotices();
	return 0;
}
