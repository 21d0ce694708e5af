// Builds a skin text from outside bytes: templates of elements named by the AppUI view types
// (every view name the start-up registers and the three aliases), with the attributes their
// creators and skin nodes read (value names, titles with a wizard variable, "posture",
// "auto-size", sizes in pixels and units, limits, "resizable", "adaptive", symbols) and children:
// "item" entries naming templates, "property" children ("bgcolor", "initiallyExpanded", ...) and
// nested elements two levels deep. Templates may carry dialog buttons and name one another, or
// themselves, in template views. Every template is built by a current wizard with a controller
// that offers a few values and makes a view for "v", into a headless window that is drawn once
// and closed. Nothing may crash, hang or leak.
#include "base/values/StringValue.h"
#include "fuzz/FuzzHeadlessDesktop.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzSkinText.h"
#include "fuzz/FuzzValuesController.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/Startup.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "platform/headless/Controller.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

const char8* const kAttributes[] = {"name",     "title",     "size",      "unit-size", "posture",  "auto-size",
                                    "min-size", "max-size",  "resizable", "adaptive",  "symbol",   "title-just",
                                    "tooltip",  "unit-rect", "rect",      "attach"};
const char8* const kPropertyNames[] = {"bgcolor", "initiallyExpanded", "posture", "aux-value", "x"};
// Value names of the controller and the creators, template names, posture and size words, bad
// numbers, colours and a wizard variable.
const char8* const kValues[] = {
    "v", "s", "t", "title", "Open", "Pick", "t0", "t1", "t2", "t3", "value-display", "Value-display", "toolbar",
    "Toolbar", "popupwindow", "dialog-legacy", "play", "", "left", "right top", "row column", "top bottom left right",
    "horizontal", "vertical", "horizontal vertical", "true", "yes", "0", "4,1", "1.5", "0.25,0.25", "-3,2", "nan",
    "1e9,1e9", "0,0,200,25", "0,0,-5,-5", "1,2,3", "99999999999999999999", "#336699", "#ff00ff00", "red",
    "Zone [k]", "[k]", "\xc3\xa4\xe2\x82\xac", "left right"};

constexpr int32 kMostTemplates = 4;
constexpr int32 kMostElements = 6;
constexpr int32 kDeepest = 2;

using FuzzSkinText::pick;

std::string value(FuzzInput& input)
{
	return FuzzSkinText::value(input, kValues);
}

std::string element(FuzzInput& input, const std::vector<std::string>& types, int32 depth)
{
	const std::string& type = FuzzSkinText::typeOf(input, types);
	std::string text = "<" + type;
	// Name before value: the corpus is written in this order.
	for(int32 attributes = input.byte() % 6; attributes > 0; attributes--)
	{
		// A repeated attribute is bad input the parser answers on its own.
		const std::string name = pick(input, kAttributes);
		text += " " + name + "='" + value(input) + "'";
	}
	const int32 children = depth < kDeepest ? input.byte() % 4 : 0;
	if(children == 0)
		return text + "/>";
	text += ">";
	for(int32 i = 0; i < children; i++)
		switch(input.byte() % 3)
		{
		case 0:
		{
			const std::string name = value(input);
			text += "<item name='" + name + "' data='t" + std::to_string(input.byte() % kMostTemplates) + "'/>";
			break;
		}
		case 1:
		{
			const std::string name = pick(input, kPropertyNames);
			text += "<property name='" + name + "' value='" + value(input) + "'/>";
			break;
		}
		default:
			text += element(input, types, depth + 1);
		}
	return text + "</" + type + ">";
}

std::string skinText(FuzzInput& input, const std::vector<std::string>& types)
{
	return FuzzSkinText::templateSkin(
	    input, kMostTemplates, kMostElements, [](FuzzInput& in) { return in.byte() & 1 ? " buttons='ok'" : ""; },
	    [&types](FuzzInput& in) { return element(in, types, 0); });
}

// Offers "title" besides the shared values; makes a plain view for a "v" node with a rectangle,
// as a controller builds its own views.
class ViewsController : public FuzzValuesController
{
public:
	ViewsController() { values["title"] = owned(static_cast<Binding::Value*>(new Binding::StringValue(u"Title"))); }
	UView* createView(FViewNode* node, UIDescription*) override
	{
		if(std::string(node->getName()) != "v" || node->getRect().isEmpty())
			return nullptr;
		return new UView(node->getRect(), nullptr);
	}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const std::vector<std::string>* types = []() -> const std::vector<std::string>* {
		if(!FuzzHeadlessDesktop::setUpOnce() || !AppUI::runPreInitializers() || !AppUI::runInitializers())
			return nullptr;
		static std::vector<std::string> names = AppUI::getAppViewNames();
		for(const char8* alias : {"divider", "subspacer", "sub-text-label"})
			names.push_back(alias);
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
			UIWizard::AlternateWizard current(&wizard);
			wizard.pushVariable(owned(new UIWizardVariable("[k]", CmVariant(int64(7)))));
			IPtr<ViewsController> controller = owned(new ViewsController);
			controller->showTemplates(wizard, kMostTemplates, u"views");
			wizard.popVariable();
		}
	}
	UI::Platform::Headless::getController()->clearWindowNotices();
	return 0;
}
