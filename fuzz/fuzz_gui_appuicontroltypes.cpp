// A control of the second half of the control types built by its creator from a skin node whose
// type, value name, attributes and rectangle (or unit size) come from outside, under a "locale"
// element whose unit size does too, with a controller that offers values by name (a text value
// whose text may come from outside too, markdown for the markdown block included), custom
// renderers and a tool access. The result (a control, a report control or nothing) is attached
// to a headless window, drawn, and destroyed before or after the event queue runs the jobs the
// creator posted. Nothing may crash, hang or leak.
#include "base/CmContainer.h"
#include "base/String.h"
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "core/ComponentContext.h"
#include "core/IEventQueue.h"
#include "core/NoEventQueue.h"
#include "fuzz/FuzzHeadlessDesktop.h"
#include "gui/appui/builder/ControlTypeCreators.h"
#include "gui/appui/builder/DisplayCreators.h"
#include "gui/appui/builder/SymbolSwitchCreators.h"
#include "gui/appui/builder/TabCreators.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/ICustomRendererProvider.h"
#include "gui/appui/renderers/RendererBase.h"
#include "gui/controls/UControl.h"
#include "gui/edit/GTool.h"
#include "gui/edit/GToolController.h"
#include "gui/edit/IToolProvider.h"
#include "gui/skin/IController.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/XmlAttributeList.h"
#include "gui/window/UWindow.h"
#include "platform/headless/Controller.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>

using namespace Quillmark;
using namespace Quillmark::AppUI;
using namespace Quillmark::AppUI::Controls;

namespace {

// Decodes the input byte by byte into a row of kTypes, a flag byte, the values a controller serves
// and the attributes of a node, then calls that row's creator and drives the view it returns.
// Controller answers value lookups from its map and, if it has a GToolController, passes tool
// queries on to it, which in turn works on Editor. Posted jobs wait in the one HeldQueue of the
// process until the entry point calls runAll. The order of the reads is the input format, so
// moving one gives all later bytes another meaning.
struct Type
{
	const char8* name;
	UControl* (*create)(const CreatorParams&);
};

// A byte modulo the table's size picks the row, so adding or removing a row gives existing inputs
// another type.
const Type kTypes[] = {
    {"push-symbol-custom", &createPushSymbolCustom},
    {"radio-button", &createRadioButton},
    {"radio-button-block", &createRadioButtonBlock},
    {"radio-group-container", &createRadioGroupContainer},
    {"radio-group", &createRadioGroup},
    {"repeat-switch", &createRepeatSwitch},
    {"strip-value-slider", &createStripValueSlider},
    {"substitute", &createSubstitute},
    {"substitute-target", &createNoControl},
    {"symbol-on-tile", &createSymbolOnTile},
    {"symbol-onoff-tile", &createSymbolOnOffTile},
    {"symbol-push-tile", &createSymbolPushTile},
    {"nav-tab-top", &createNavTabTop},
    {"nav-tab-side", &createNavTabSide},
    {"text-value", &createTextValue},
    {"text-value-block", &createTextValueBlock},
    {"text-value-bold", &createTextValueBold},
    {"tool-switch", &createToolSwitch},
    {"transport-hold-switch", &createTransportHoldSwitch},
    {"transport-onoff-switch", &createTransportOnOffSwitch},
    {"transport-on-switch", &createTransportOnSwitch},
    {"transport-push-switch", &createTransportPushSwitch},
    {"transport-stop-switch", &createTransportStopSwitch},
    {"value-box", &createValueBox},
    {"value-dial", &createValueDial},
    {"variant-handle", &createVariantHandle},
    {"wheel-box", &createWheelBox},
    {"time-display", &createNoControl},
    {"zone-tab-handle", &createZoneTabHandle},
    {"zone-option-menu", &createZoneOptionMenu},
    {"zone-push-switch", &createZonePushSwitch},
    {"warning-text", &createWarningText},
    {"state-symbol", &createStateSymbol},
    {"state-text-value", &createStateTextValue},
    {"status-line-display", &createStatusLineDisplay},
    {"status-line-onoff-display", &createStatusLineOnoffDisplay},
    {"text-display", &createTextDisplay},
    {"text-display-block", &createTextDisplayBlock},
    {"text-display-markdown-block", &createTextDisplayMarkdownBlock},
    {"text-entry", &createTextEntry},
    {"text-entry-custom", &createTextEntryCustom},
    {"text-entry-immediate", &createTextEntryImmediate},
    {"text-search", &createTextSearch},
};

const char8* const kAttributes[] = {"title",        "symbol",       "custom-draw", "align",     "title-just",
                                    "value-just",   "title-value",  "aux-command", "direction", "distribution",
                                    "extent",       "auxValue0",    "auxValue1",   "size",      "unit-size",
                                    "gadget-color", "symbol-color", "focus",       "aux-value", "tooltip",
                                    "placeholder",  "string-color"};
// Mixes names the controller serves, such as Level, with rectangles, lists split by a bar, and
// numbers that are negative, huge or not finite.
const char8* const kWords[] = {"Play",  "Level",   "Name", "Select", "Secret", "horizontal", "compact",
                               "right", "left",    "x",    "dots",   "Edit|Copy", "none",   "0,0,100,50",
                               "1.5",   "nan,1e9", "",     "-4,2",   "0,0,75,50", "password immediate-update",
                               "red|blue", "# Head\n- **bold** *it* [link](x)\n\n1. one"};
// Play, Level, Name and Text are keys of the controller's map. Select and Secret are names of the
// editor's tools, so looking them up as values gives null.
const char8* const kValueNames[] = {"Play", "Level", "Name", "Select", "Secret", "Unknown", "", "Text"};

struct Reader
{
	const uint8_t* data;
	size_t size;
	// Past the end each read gives 0, so a short input still decodes in full.
	uint8_t byte() { return size ? (size--, *data++) : 0; }
	// A word of the list (high bit clear) or up to 31 raw bytes.
	std::string text()
	{
		const uint8_t head = byte();
		// A head of 0x17 is 23, and 23 % 22 words gives index 1, "Level".
		if(!(head & 0x80))
			return kWords[head % std::size(kWords)];
		std::string out;
		// A zero byte uses up one of the length but is dropped, as callers pass the text on by
		// c_str(). Head 0x83 followed by 0x41, 0x00, 0x42 gives "AB".
		for(uint8_t length = head & 31; length && size; --length)
			if(char c = char(byte()))
				out += c;
		return out;
	}
};

class Dots : public Renderers::RendererBase
{
public:
	uint16 getUpdateMask() const override { return 0; }
	uint8 getPart() const override { return Renderers::kGadgetPart; }
	void draw(GTK::ViewDrawPort&) override {}
};

class NamedTool : public GTool
{
public:
	NamedTool(const char8* name, uint32 flags) : GTool(nullptr), name(name)
	{
		addOption(u"Arrow", 0, "", nullptr, "");
		addOption(u"Range", 1, "", nullptr, "");
		setFlags(flags);
	}
	const char16* getDefaultTitle() const override { return u"Tool"; }
	const char16* getTitle() const override { return u"Tool"; }
	const char8* getName() const override { return name.c_str(); }
	const char8* getIconName() const override { return ""; }

	// Owns the characters getName points to, so that pointer is valid only while the tool lives.
	std::string name;
};

class Editor : public IToolProvider
{
public:
	bool collectTools(CmContainer& list, bool) override
	{
		for(const IPtr<GTool>& tool : tools)
			list.add(tool);
		// Counts what the list held before the call too, not just the tools added here.
		return list.count() > 0;
	}
	void setTool(GTool* tool) override { current = tool; }
	GTool* getTool() override { return current; }

	std::vector<IPtr<GTool>> tools;
	// Borrowed: it holds no reference, so the tool must be kept alive elsewhere, as those in tools
	// are.
	GTool* current = nullptr;
};

// Values by name, custom renderers for "dots" and, when asked to, the editor's tools.
class Controller : public FController, public ICustomRendererProvider
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == ICustomRendererProvider::iid)
		{
			// The caller receives a counted reference and has to release it.
			addRef();
			*obj = static_cast<ICustomRendererProvider*>(this);
			return ResultOk;
		}
		// The reference handed out here counts on the GToolController, not on this controller.
		// Without tools the query falls through to the base class.
		if(iid == IToolAccess::iid && tools)
			return tools->queryInterface(iid, obj);
		return FController::queryInterface(iid, obj);
	}
	// Both bases declare the counting methods. These overrides send calls through either base to
	// the one count in FController.
	uint32 addRef() override { return FController::addRef(); }
	uint32 release() override { return FController::release(); }
	Binding::Value* getValue(const char8* name) override
	{
		// A std::string can't be built from null, so a null name is looked up as the empty key.
		// The pointer returned is borrowed from the map.
		auto found = values.find(name ? name : "");
		return found == values.end() ? nullptr : found->second.get();
	}
	Renderers::RendererPtr createCustomRenderer(IParams&) override { return Renderers::RendererPtr::adopt(new Dots); }

	std::map<std::string, IPtr<Binding::Value>> values;
	IPtr<GToolController> tools;
};

// Keeps the posted jobs until the input runs them.
class HeldQueue : public Model::IEventQueue
{
public:
	// Moves the job out of the caller's pointer, so the queue is its holder until runAll.
	void post(Model::JobPtr& job) override { jobs.push_back(std::move(job)); }
	// Runs the job at once, ahead of any that wait in jobs.
	bool perform(Model::JobPtr& job) override
	{
		job->call();
		job.reset();
		return true;
	}
	// Says yes on any thread, while jobs has no lock, so the queue must be used from one thread.
	bool isQueueThread() override { return true; }
	void runAll()
	{
		// Tests the deque afresh each time, so jobs posted by a running job run in the same call.
		while(!jobs.empty())
		{
			// Taken out before the call because the job may post and so change the deque; the
			// local pointer keeps it alive until it returns.
			Model::JobPtr job = std::move(jobs.front());
			jobs.pop_front();
			job->call();
		}
	}

	std::deque<Model::JobPtr> jobs;
};

HeldQueue* queueOnce()
{
	// Built on the first call and never deleted, since the registry goes on referring to it for
	// later inputs.
	static HeldQueue* queue = [] {
		auto* made = new HeldQueue;
		Core::getAppContext()->registry().set(Core::makeBorrowedRecord<Model::IEventQueue>(made));
		Core::getComponent<Model::IEventQueue, Model::NoEventQueue>(true);
		return made;
	}();
	return queue;
}

IPtr<Binding::Value> intValue(int32 max, int32 value)
{
	// The cast makes owned return a pointer to the base type that the map stores.
	IPtr<Binding::Value> made = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, max)));
	made->setValue(value);
	return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzHeadlessDesktop::setUpOnce() || size > 2048)
		return 0;
	HeldQueue* queue = queueOnce();
	Reader in{data, size};
	const Type& type = kTypes[in.byte() % std::size(kTypes)];
	// Bit 0 adds the tools, bit 1 the unit size, bit 2 runs jobs before the window closes, bit 3
	// reads a text, and bit 7 is the value of Play. So 0x85 means tools, early jobs and Play at 1.
	const uint8_t flags = in.byte();

	// Declared before the controller and so destroyed after it, because the GToolController keeps
	// working on this object's address.
	Editor editor;
	editor.tools = {owned(static_cast<GTool*>(new NamedTool("Select", 0))),
	                owned(static_cast<GTool*>(new NamedTool("Secret", 0x40)))};
	IPtr<Controller> controller = owned(new Controller);
	if(flags & 1)
	{
		controller->tools = owned(new GToolController(&editor));
		controller->tools->resetTools();
	}
	controller->values["Play"] = intValue(1, flags >> 7);
	// The byte goes up to 255 while the range ends at 100, so setValue also meets values beyond
	// the maximum.
	controller->values["Level"] = intValue(100, in.byte());
	controller->values["Name"] = intValue(9, in.byte() % 10);
	IPtr<Binding::Value> text = owned(static_cast<Binding::Value*>(new Binding::StringValue(u"on air")));
	text->setType(3);
	if(flags & 8)
	{
		const std::string shown = in.text();
		text->fromString(convertUtf8ToUtf16(shown.data(), shown.size()).c_str());
	}
	controller->values["Text"] = text;

	// Declared before the view, so the node tree is still there while the control and its jobs use
	// it.
	FLocaleNode root;
	auto* locale = new FLocaleNode;
	root.addChild(locale);
	if(flags & 2)
	{
		XmlAttributeList localeList;
		XmlAttributeList::setValue(localeList, "unit-size", in.text().c_str());
		locale->readAttributes(localeList);
	}
	auto* node = new AppControlNode;
	locale->addChild(node);
	XmlAttributeList list;
	XmlAttributeList::setValue(list, "name", kValueNames[in.byte() % std::size(kValueNames)]);
	// At most 11 attributes. Without the test of in.size, an exhausted input would go on setting
	// "title" to "Play", the first entry of both tables.
	for(uint8_t count = in.byte() % 12; count && in.size; --count)
	{
		const char8* name = kAttributes[in.byte() % std::size(kAttributes)];
		XmlAttributeList::setValue(list, name, in.text().c_str());
	}
	node->readAttributes(list);
	node->setData(type.name);

	IPtr<UView> view = owned(static_cast<UView*>(type.create(CreatorParams(node, controller))));
	if(view)
	{
		IPtr<UWindow> window = owned(new UWindow(Rect(0, 0, 200, 120), 0, u"control types"));
		window->addView(view);
		window->open();
		UI::Platform::Headless::getController()->flush();
		// The byte is read only if the view is a control with a value; other results leave it
		// unread.
		if(auto* control = castTo<UControl>(view.get()); control && control->getValue())
			control->getValue()->setValue(int32(in.byte()));
		view->redraw();
		UI::Platform::Headless::getController()->flush();
		// With the bit set, jobs meet a control in an open window; otherwise they first run after
		// the close.
		if(flags & 4)
			queue->runAll();
		window->closeAndRelease();
	}
	// Released before the last run of the queue, so a job must cope with this reference to its
	// control being gone.
	view.reset();
	// Runs even when no view was made: the queue outlives this call, and a job left in it would
	// run during the next input.
	queue->runAll();
	return 0;
}
