#pragma once
// What the targets that build skin templates share: a controller that offers a step value "v", a
// text "s" and an on/off "t" (any other name finds nothing), and the templates "t0" ... built
// with it into a headless window that is drawn once and closed.

#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/window/UWindow.h"

#include <map>
#include <string>

namespace Quillmark {

class FuzzValuesController : public FController
{
public:
	Binding::Value* getValue(const char8* name) override
	{
		auto found = values.find(name ? name : "");
		return found == values.end() ? nullptr : found->second.get();
	}

	// Each of the templates "t0" up to "t<count - 1>" that the wizard builds, in one window.
	void showTemplates(UIWizard& wizard, int32 count, const char16* title)
	{
		IPtr<UWindow> window = owned(new UWindow(Rect(0, 0, 400, 300), 0, title));
		window->open();
		for(int32 i = 0; i < count; i++)
			if(UView* view = wizard.createView(("t" + std::to_string(i)).c_str(), this, nullptr))
				window->addView(owned(view));
		window->redraw();
		window->closeAndRelease();
	}

	std::map<std::string, IPtr<Binding::Value>> values{
	    {"v", owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 10)))},
	    {"s", owned(static_cast<Binding::Value*>(new Binding::StringValue))},
	    {"t", owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 1)))}};
};

} // namespace Quillmark
