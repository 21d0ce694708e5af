#pragma once
// Stand-ins for view creation from the skin: a recording controller, view and control classes
// registered by name, a scheme that makes standard controls, and a canonical dump of a view
// tree.

#include "base/FMessage.h"
#include "files/tests/FilesTestSupport.h"
#include "base/ToUtf8String.h"
#include "base/values/Value.h"
#include "gui/app/UBaseView.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Quillmark::ViewCreationTesting {

// A view class of the tests, made by name through the wizard's registries.
class StandInView : public UView
{
public:
	SW_OBJECT_CLASS(StandInView, UView)
	StandInView(const Rect& rect, const char8* kind) : UView(rect, nullptr), kind(kind) {}
	std::string kind;
};

// A standard control of the test scheme; the type and title it was made with show in its name.
class StandInControl : public UView
{
public:
	SW_OBJECT_CLASS(StandInControl, UView)
	StandInControl(const Rect& rect, int32 type, int32 style, Binding::Value* value, const char16* title)
	: UView(rect, title), type(type), style(style), value(value)
	{
	}
	int32 type;
	int32 style;
	IPtr<Binding::Value> value;
};

// Makes every standard control as a stand-in, with metrics of its own.
class StandInScheme : public UScheme
{
public:
	StandInScheme()
	{
		setMetric(0, 3);  // margin
		setMetric(1, 28); // button height
		setMetric(2, 82); // button width
		setMetric(8, 16); // radio button height
	}
	UView* createControl(int32 type, const Rect& rect, int32 style, Binding::Value* value, const char16* title) override
	{
		return new StandInControl(rect, type, style, value, title);
	}
};

inline UView* makeStandInView(FViewNode* node, IController*)
{
	return new StandInView(node->getRect(), "view");
}

inline UView* makeStandInControl(FViewNode* node, IController*)
{
	return new StandInView(node->getRect(), "control");
}

// Registers the stand-ins once: view "Meter", control class "Fader", scheme "standin".
inline void registerStandIns()
{
	static bool done = false;
	if(done)
		return;
	done = true;
	UIWizard::registerViewCreator("Meter", makeStandInView);
	UIWizard::registerControlCreator("Fader", makeStandInControl);
	static StandInScheme scheme;
	USchemeClass::registerScheme("standin", &scheme);
}

// A controller that publishes values, flags and sub-controllers, refuses or replaces views by
// node name and records what the wizard asked of it.
class RecordingController : public FController
{
public:
	~RecordingController() override
	{
		for(auto& entry : values)
			entry.second->release();
	}

	bool getFlag(const char8* name) override { return flags.count(name) != 0; }
	Binding::Value* getValue(const char8* name) override
	{
		asked.push_back(name);
		auto found = values.find(name);
		if(found != values.end())
			return found->second;
		if(!permissive)
			return nullptr;
		return values[name] = new Binding::Value;
	}
	bool shouldCreateView(FViewNode* node) override { return refused.count(node->getName()) == 0; }
	UView* createView(FViewNode* node, UIDescription*) override
	{
		auto found = made.find(node->getName());
		return found == made.end() ? nullptr : new StandInView(node->getRect(), found->second.c_str());
	}
	UView* verifyView(UView* view, FViewNode* node) override
	{
		if(replaced.count(node->getName()) == 0)
			return view;
		return new StandInView(view->getFrameRect(), "replacement");
	}
	void viewCreated(UView* view, FViewNode* node) override { created.push_back(node->getName()); }
	int32 notify(FMessage* message) override
	{
		if(message && message->getName() && std::string(message->getName()) == "WizardForLoopParams" && loopParams)
		{
			loopParams(*message);
			return 1;
		}
		return 0;
	}

	void addValue(const char8* name) { values[name] = new Binding::Value; }
	// Publishes a sub-controller (the controller holds it).
	void addSub(const char8* name, RecordingController* sub)
	{
		setObject(static_cast<IController*>(sub), name, true);
		sub->release();
	}
	int32 askedFor(const std::string& name) const
	{
		int32 n = 0;
		for(const std::string& entry : asked)
			n += entry == name;
		return n;
	}

	bool permissive = false;
	std::set<std::string> flags;
	std::set<std::string> refused;
	std::set<std::string> replaced;
	std::map<std::string, std::string> made;
	std::map<std::string, Binding::Value*> values;
	std::vector<std::string> asked;
	std::vector<std::string> created;
	std::function<void(FMessage&)> loopParams;
};

inline std::string utf8(const String& text)
{
	return toUtf8String(text);
}

// Class, name, frame and the attributes the walk writes, one line per view, indented by depth.
inline void dumpView(const UView* view, std::string& out, int32 depth = 0)
{
	out.append(static_cast<size_t>(depth) * 2, ' ');
	const Rect& frame = view->getFrameRect();
	out += std::string(view->isA()) + " '" + utf8(view->getName()) + "' " + std::to_string(frame.left) + "," +
	       std::to_string(frame.top) + "," + std::to_string(frame.right) + "," + std::to_string(frame.bottom);
	if(auto* standIn = dynamic_cast<const StandInView*>(view))
		out += " kind=" + standIn->kind;
	if(auto* control = dynamic_cast<const StandInControl*>(view))
		out += " type=" + std::to_string(control->type) + (control->value ? " bound" : "");
	const char8* uiName = view->getUIViewName();
	if(uiName && *uiName)
		out += std::string(" id=") + uiName;
	if(!view->getTooltipText().isEmpty())
		out += " tip=" + utf8(view->getTooltipText());
	for(const char8* key : {"tipexID", "commandCategory", "commandName", "help"})
		if(FStringIDAttribute* attribute = view->find(key))
			if(const char8* text = attribute->getString8())
				out += std::string(" ") + key + "=" + text;
	out += "\n";
	for(int32 i = 0; i < view->getChildCount(); i++)
		dumpView(view->getChild(i), out, depth + 1);
}

// A temporary root with a wizard and a recording controller, for tests that build skins.
class WizardFixture : public Testing::TemporaryRoot
{
protected:
	void SetUp() override
	{
		TemporaryRoot::SetUp();
		controller = new RecordingController;
	}
	void TearDown() override
	{
		controller->release();
		TemporaryRoot::TearDown();
	}

	UIWizard wizard;
	RecordingController* controller = nullptr;
};

inline std::string dump(const UView* view)
{
	std::string out;
	if(view)
		dumpView(view, out);
	return out;
}

} // namespace Quillmark::ViewCreationTesting
