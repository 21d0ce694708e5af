// Builds a skin text from outside bytes: templates of elements named by the newer layer's control
// types (every name its start-up registers, and the "block-box" alias), their attributes drawn
// from the names the creators read (titles, symbols, "custom-draw", commands, "title-value",
// posture, "auto-size", "extent", "mode", "source", "target", "focus", sizes in units ...) with
// values from a small alphabet or short texts of the input, and "property" children. Every
// template is built with a controller that offers a few values into a headless window that is
// drawn once and closed. An element's type is its name up to a line feed, or, for a name the
// registry does not know, the type its bytes count to. Nothing may crash, hang or leak.
#include "fuzz/FuzzHeadlessDesktop.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzSkinText.h"
#include "fuzz/FuzzValuesController.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/Startup.h"
#include "gui/skin/UIWizard.h"
#include "platform/headless/Controller.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

const char8* const kAttributes[] = {
    "name",        "title",     "symbol",     "custom-draw", "aux-command", "command",       "title-value",
    "posture",     "auto-size", "extent",     "mode",        "source",      "target",        "focus",
    "unit-size",   "min-unit-size", "max-unit-size", "size", "value-just",  "title-just",    "align",
    "gadget-color", "direction", "distribution", "segments",  "placeholder", "symbol-color", "string-color",
    "auxValue0",   "auxValue1", "custom-data", "aux-value"};
const char8* const kPropertyNames[] = {"aux-value", "tip", "string-color", "symbol-color", "switch-color",
                                       "widget-color", "title-value", "x"};
// Names of the controller's values, words the creators look for, bad numbers and units, lists.
const char8* const kValues[] = {
    "v", "s", "t", "none", "", "left", "right", "center", "top bottom middle", "clip defvalue",
    "horizontal", "vertical compact", "prime password close-window", "double-click immediate-update always-update",
    "round", "rounded-left|rounded-right", "Edit|Copy", "|", "Edit|", "dots|2|x", "hue", "4,1", "1.5",
    "0.25,0.25", "-3,2", "nan", "1e9,1e9", "0,0,200,25", "0,0,-5,-5", "1,2,3", "red|green|blue", "#ff0000",
    "\xc3\xa4\xe2\x82\xac", "99999999999999999999"};

constexpr int32 kMostTemplates = 4;
constexpr int32 kMostElements = 6;

using FuzzSkinText::pick;
using FuzzSkinText::typeOf;

std::string value(FuzzInput& input)
{
	return FuzzSkinText::value(input, kValues);
}

std::string element(FuzzInput& input, const std::vector<std::string>& types)
{
	const std::string& type = typeOf(input, types);
	std::string text = "<" + type;
	const int32 attributes = input.byte() % 7;
	for(int32 i = 0; i < attributes; i++)
	{
		// A repeated attribute is bad input the parser answers on its own.
		const char8* name = pick(input, kAttributes);
		text += std::string(" ") + name + "='" + value(input) + "'";
	}
	const int32 properties = input.byte() % 3;
	if(properties == 0)
		return text + "/>";
	text += ">";
	for(int32 i = 0; i < properties; i++)
	{
		text += std::string("<property name='") + pick(input, kPropertyNames) + "' value='" + value(input) + "'";
		text += input.byte() & 1 ? " extra='" + value(input) + "'/>" : "/>";
	}
	return text + "</" + type + ">";
}

std::string skinText(FuzzInput& input, const std::vector<std::string>& types)
{
	return FuzzSkinText::templateSkin(
	    input, kMostTemplates, kMostElements, [](FuzzInput&) { return ""; },
	    [&types](FuzzInput& in) { return element(in, types); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const std::vector<std::string>* types = []() -> const std::vector<std::string>* {
		if(!FuzzHeadlessDesktop::setUpOnce() || !AppUI::runPreInitializers() || !AppUI::runInitializers())
			return nullptr;
		static std::vector<std::string> names = AppUI::getAppControlNames();
		names.push_back("block-box");
		return &names;
	}();
	if(!types || size > 4096)
		return 0;
	FuzzInput input(data, size);
	const std::string text = skinText(input, *types);
	{
		UIWizard wizard;
		if(wizard.parseDescription(text.c_str()))
		{
			IPtr<FuzzValuesController> controller = owned(new FuzzValuesController);
			controller->showTemplates(wizard, kMostTemplates, u"controls");
		}
	}
	UI::Platform::Headless::getController()->clearWindowNotices();
	return 0;
}
