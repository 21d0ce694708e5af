/*
 * Builds a control or view from a description by way of a temporary skin node. writeNode turns the
 * description into attribute text that the node reads, and the creator registered for the type
 * name then runs on that node through CreatorParams. For controls, CreatorParamsController stands
 * in front of the description's controller so that the creator can find the described value by
 * name. Once the creator has returned, the value and its listener or tag are settled, then attach
 * flags and layout attributes are applied to the new view.
 */
#include "gui/appui/core/ControlDesc.h"

#include "base/FObject.h"
#include "base/ToUtf8String.h"
#include "base/values/Value.h"
#include "graphics/gtk/Color.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/Posture.h"
#include "gui/appui/views/SchemeColors.h"
#include "gui/appui/views/SurfaceScrollBars.h"
#include "gui/controls/UControl.h"
#include "gui/skin/FLayoutEnvironment.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/IController.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/UIWizard.h"
#include "gui/skin/XmlAttributeList.h"
#include "gui/values/ValueProxy.h"
#include "gui/view/UScheme.h"
#include "ui/layout/IManager.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace Quillmark::AppUI {

namespace controldesc_detail {

// writeNode puts this name on the node and CreatorParamsController::getValue answers to it; that
// pairing is how a creator reaches the described value.
constexpr const char8* kValueName = "creator-value-name";
constexpr const char8* kControllerName = "creator-controller";

// "%0.2f" in the C locale: a program that takes LC_NUMERIC from its environment would write
// "1,00", which splits the comma lists.
std::string formatUnits(const double* values, int32 count)
{
	std::string text;
	for(int32 i = 0; i < count; i++)
	{
		// Room for the largest double: 309 digits, a sign, the point and two decimals. writeNode
		// does pass that value when just one side of the maximum size is limited.
		char buffer[400];
		const auto result = std::to_chars(buffer, buffer + sizeof buffer, values[i], std::chars_format::fixed, 2);
		if(i > 0)
			text += ',';
		text.append(buffer, result.ec == std::errc() ? result.ptr : buffer);
	}
	return text;
}

// Empty pieces included; a null text has none.
std::vector<std::string> splitPieces(const char8* text)
{
	// An empty text gives one empty piece, and "a||b" gives "a", "" and "b", so positions in a
	// list are kept.
	std::vector<std::string> pieces;
	if(!text)
		return pieces;
	for(const char8* start = text;; )
	{
		const char8* bar = std::strchr(start, '|');
		if(!bar)
		{
			pieces.emplace_back(start);
			return pieces;
		}
		pieces.emplace_back(start, bar);
		start = bar + 1;
	}
}

struct Word
{
	uint32 bit;
	const char8* word;
};

// Words come out in the order of the list, and bits without a word are dropped. For resizable, 3
// becomes "horizontal|vertical".
std::string joinWords(uint32 bits, std::initializer_list<Word> words)
{
	std::string text;
	for(const Word& word : words)
		if(bits & word.bit)
		{
			if(!text.empty())
				text += '|';
			text += word.word;
		}
	return text;
}

// 0 and 1 are compared as whole values before the bits are looked at: exactly 1 gives the empty
// text, while 0x11 gives "left|top" and 0x12 "right|top".
std::string justificationText(int32 justification)
{
	if(justification == 1)
		return {};
	if(justification == 0)
		return "center";
	return joinWords(uint32(justification),
	                 {{1, "left"}, {2, "right"}, {0x10, "top"}, {0x20, "bottom"}, {0x40, "wordwrap"}, {0x80, "pathwrap"}});
}

// Positions count from 1, so 3 is "north-east"; outside 1 to 10 the text is empty.
const char8* toastPositionText(int32 position)
{
	static constexpr const char8* kWords[] = {"auto", "north", "north-east", "east", "south-east",
	                                          "south", "south-west", "west", "north-west", "none"};
	return position >= 1 && position <= 10 ? kWords[position - 1] : "";
}

// The words start at 2, which is "left", and end at 9, "clip"; other numbers read "none".
const char8* extentText(int32 extent)
{
	static constexpr const char8* kWords[] = {"left", "center", "right", "top", "middle", "bottom", "defvalue", "clip"};
	return extent >= 2 && extent <= 9 ? kWords[extent - 2] : "none";
}

std::string colorListText(const std::vector<uint32>& colors)
{
	std::string text;
	for(uint32 packed : colors)
	{
		String colorText;
		GTK::Color(packed).toString(colorText);
		text += colorText.text8();
		text += '|';
	}
	// Drops the bar after the last colour; an empty list has none to drop.
	if(!text.empty())
		text.pop_back();
	return text;
}

// Gives "category|name", the form that the one-argument setCommand splits again.
std::string commandText(const GCommand& command)
{
	return std::string(command.getCategory().text8()) + '|' + command.getName().text8();
}

// Null and empty texts are skipped without a bar, so "a", "" and "b" appended in turn give "a|b".
void appendPiece(std::string& member, const char8* text)
{
	if(!text || !*text)
		return;
	if(!member.empty())
		member += '|';
	member += text;
}

GCommand* lookUpCommand(const char8* category, const char8* name)
{
	return getCommandManager()->findCommand(category, name);
}

Binding::Value* targetOf(Binding::Value* value)
{
	// Goes through one proxy; a target that is itself a proxy is returned as it is.
	if(auto* proxy = castTo<Binding::ValueProxy>(value))
		return proxy->getTarget();
	return value;
}

// Whether the control's value is another than the described one, seen through proxies.
bool valuesDiffer(Binding::Value* a, Binding::Value* b)
{
	return targetOf(a) != targetOf(b);
}

IPtr<IController> controllerFace(FUnknown* object)
{
	void* face = nullptr;
	if(!object || object->queryInterface(IController::iid, &face) != ResultOk || !face)
		return {};
	// The query has counted a reference, which owned takes over.
	return owned(static_cast<IController*>(face));
}

// The controller a description's control is built with: the description's controller behind
// it, and the described value under "creator-value-name". It is counted and made on the heap,
// and holds the value itself, so a creator may keep it beyond the build.
class CreatorParamsController final : public FObject, public UDelegatingController
{
public:
	SW_OBJECT_CLASS(CreatorParamsController, FObject)

	CreatorParamsController(IController* delegate, Binding::Value* value) : UDelegatingController(delegate), value(value) {}

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(!obj)
			return ResultInvalidArgument;
		SW_QUERY_INTERFACE(iid, obj, IController)
		if(iid == FUnknown::iid)
		{
			// Both bases have a queryInterface of their own, so FUnknown is answered here with one
			// fixed pointer before either is asked.
			addRef();
			*obj = static_cast<IController*>(this);
			return ResultOk;
		}
		if(FObject::queryInterface(iid, obj) == ResultOk)
			return ResultOk;
		return UDelegatingController::queryInterface(iid, obj);
	}
	// Both bases share FObject's count, whichever interface pointer a caller holds.
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	Binding::Value* getValue(const char8* name) override
	{
		IController* delegate = getController();
		// The delegate is asked first, so a value it already has under "creator-value-name" hides
		// the described one. createControlFromDesc compares the two afterwards and sets the
		// described value if they differ.
		if(Binding::Value* found = UIWizard::findValueByPath(delegate, name))
			return found;
		if(value && name && std::strcmp(name, kValueName) == 0)
			return value.get();
		return delegate ? delegate->getValue(name) : nullptr;
	}
	FUnknown* getObject(const char8* name) override
	{
		IController* delegate = getController();
		if(FUnknown* found = delegate ? delegate->getObject(name) : nullptr)
			return found;
		// Lets a creator reach the controller behind this one, unless the delegate has an object
		// of that name itself. No reference is added here.
		if(delegate && name && std::strcmp(name, kControllerName) == 0)
			return delegate;
		return nullptr;
	}

private:
	IPtr<Binding::Value> value;
};

void applyNodeLayout(FControlNode& node, UView* view)
{
	// Asking keeps the skin's layout environment, and with it the view gateway, in the program.
	static const bool environmentInstalled = FLayoutEnvironment::isInstalled();
	(void)environmentInstalled;
	// Without a manager the view stays as its creator left it. The node is passed as an FViewNode
	// pointer to match the type named beside it.
	if(UI::Layout::IManager* manager = UI::Layout::getManager())
		manager->applyItemAttributes({UI::Layout::kViewNodeType, static_cast<FViewNode*>(&node)},
		                             {UI::Layout::kViewType, view});
}

void orAttachFlags(UView* view, uint16 flags)
{
	// Flags the creator set are kept and the described ones added to them.
	if(flags)
		view->setAttachFlags(view->getAttachFlags() | flags);
}

} // namespace controldesc_detail

// The result has one entry per piece, with 0 for a piece that gives no colour, so the colours
// after it keep their index. The scheme's names are tried before the piece is read as a literal
// colour.
std::vector<uint32> parseColorList(const char8* text)
{
	std::vector<uint32> colors;
	const UScheme* scheme = UScheme::getCurrent(UScheme::getDefault());
	for(const std::string& piece : controldesc_detail::splitPieces(text))
	{
		GTK::Color color;
		if(scheme->findNamedColor(piece.c_str(), color) || GTK::Color::fromString(piece.c_str(), color))
			colors.push_back(color.toARGB());
		else
			colors.push_back(0);
	}
	return colors;
}

// Colour ids are turned into packed colours as they are added, so these lists hold no ids and
// writeNode needs no further look-up.
void ControlDesc::addGadgetColor(int32 colorId) { gadgetColors.push_back(getSequencerColor(colorId)); }
void ControlDesc::addWidgetColor(int32 colorId) { widgetColors.push_back(getSequencerColor(colorId)); }
void ControlDesc::addSymbolColor(int32 colorId) { symbolColors.push_back(getSequencerColor(colorId)); }
void ControlDesc::addGadgetSpectralColor(int32 colorId) { gadgetColors.push_back(getSpectralColor(colorId)); }
void ControlDesc::addWidgetSpectralColor(int32 colorId) { widgetColors.push_back(getSpectralColor(colorId)); }
void ControlDesc::addSymbolSpectralColor(int32 colorId) { symbolColors.push_back(getSpectralColor(colorId)); }

void ControlDesc::addSymbols(const char8* text)
{
	// Empty pieces are added too, so the list keeps its positions and writeNode joins it with the
	// same bars.
	for(std::string& piece : controldesc_detail::splitPieces(text))
		symbolNames.push_back(std::move(piece));
}

void ControlDesc::addProperty(const char8* name, const char8* propertyValue)
{
	if(name && propertyValue)
		properties.emplace_back(name, propertyValue);
}

void ControlDesc::appendCustomData(const char8* text) { controldesc_detail::appendPiece(customData, text); }
void ControlDesc::appendCustomDraw(const char8* text) { controldesc_detail::appendPiece(customDraw, text); }
void ControlDesc::appendCustomDataNumber(int64 number) { appendCustomData(std::to_string(number).c_str()); }
void ControlDesc::appendCustomDrawNumber(int64 number) { appendCustomDraw(std::to_string(number).c_str()); }

void ControlDesc::setCommand(const char8* category, const char8* name)
{
	command = controldesc_detail::lookUpCommand(category, name);
}

void ControlDesc::setCommand(const char8* categoryAndName)
{
	const std::vector<std::string> pieces = controldesc_detail::splitPieces(categoryAndName);
	// Anything but exactly two pieces, such as "a" or "a|b|c", leaves the current command as it
	// was.
	if(pieces.size() == 2)
		setCommand(pieces[0].c_str(), pieces[1].c_str());
}

void ControlDesc::setAuxCommand(const char8* category, const char8* name)
{
	auxCommand = controldesc_detail::lookUpCommand(category, name);
}

// Gathers the attributes in one list that the node reads in one go; properties, title and tooltip
// do not travel in that list and are put on the node afterwards. The node should be a fresh one,
// as nothing on it is cleared first.
void ControlDesc::writeNode(FControlNode& node) const
{
	using namespace controldesc_detail;
	XmlAttributeList list;
	auto set = [&list](const char8* name, const std::string& text) { XmlAttributeList::setValue(list, name, text.c_str()); };
	set("data", typeName);
	if(value)
		set("name", kValueName);
	// A pixel rectangle takes precedence, and the unit rectangle is then not written at all.
	if(!rect.isEmpty())
		XmlAttributeList::setRect(list, "rect", rect);
	else
		set("unit-rect", formatUnits(unitRect, 4));
	// One positive side is enough to write both: {0, 2} becomes "0.00,2.00".
	if(minUnitSize[0] > 0 || minUnitSize[1] > 0)
		set("min-unit-size", formatUnits(minUnitSize, 2));
	constexpr double kLargest = std::numeric_limits<double>::max();
	if(maxUnitSize[0] < kLargest || maxUnitSize[1] < kLargest)
		set("max-unit-size", formatUnits(maxUnitSize, 2));
	// The first number alone marks a range as unset; the second is not looked at.
	if(valueUnitRange[0] != 2147483647.0)
		set("value-unit-range", formatUnits(valueUnitRange, 2));
	if(!symbolNames.empty())
	{
		std::string text;
		for(const std::string& symbol : symbolNames)
			text += symbol + '|';
		text.pop_back();
		set("symbol", text);
	}
	if(!symbolColors.empty())
		set("symbol-color", colorListText(symbolColors));
	if(!widgetColors.empty())
		set("widget-color", colorListText(widgetColors));
	if(!gadgetColors.empty())
		set("gadget-color", colorListText(gadgetColors));
	if(posture)
		set("posture", formatPosture(posture));
	if(autoSize)
		set("auto-size", joinWords(autoSize, {{0x40000, "horizontal"}, {0x80000, "vertical"}}));
	if(toastPosition)
		set("toast-position", toastPositionText(toastPosition));
	if(toastUnitSize[1] > 0)
		set("toast-unit-size", formatUnits(toastUnitSize, 2));
	if(resizable)
		set("resizable", joinWords(resizable, {{1, "horizontal"}, {2, "vertical"}, {4, "both"}, {8, "none"}}));
	// A justification of exactly "left" is written as the empty text, which the readers take
	// as absent, so the locale's or the creator's default holds.
	set("title-just", justificationText(titleJustification));
	set("value-just", justificationText(valueJustification));
	if(extent)
		set("extent", extentText(extent));
	if(!customData.empty())
		set("custom-data", customData);
	if(!customDraw.empty())
		set("custom-draw", customDraw);
	if(command)
		set("command", commandText(*command));
	if(auxCommand)
		set("aux-command", commandText(*auxCommand));
	if(!units.empty())
		set("units", units);
	if(!placeholder.empty())
		set("placeholder", placeholder);
	if(!id.empty())
		set("id", id);
	node.readAttributes(list);
	for(const auto& [name, text] : properties)
	{
		XmlAttributeList attributes;
		XmlAttributeList::setValue(attributes, "name", name.c_str());
		XmlAttributeList::setValue(attributes, "value", text.c_str());
		// Properties become child nodes instead of attributes, so two of the same name are both
		// passed on, in the order added.
		auto* property = new FPropertyNode;
		property->readAttributes(attributes);
		node.addChild(property);
	}
	if(!title.isEmpty())
		node.setTitle(toUtf8String(title).c_str());
	if(!tooltip.isEmpty())
		node.setTip(toUtf8String(tooltip).c_str());
}

UView* createControlFromDesc(const ControlDesc& desc)
{
	using namespace controldesc_detail;
	// Scroll bars bypass the registry: they are made from the pixel rectangle and the value, and
	// the controller, tag, attach flags and layout steps below do not reach them.
	if(desc.typeName == "scroll-bar")
		return SimpleSurfaceScrollBar::create(desc.rect, desc.value);
	// Ends with this call, so a creator may read the node through its parameters but must not keep
	// it.
	FControlNode node;
	desc.writeNode(node);
	IPtr<IController> delegate = controllerFace(desc.controller);
	// One reference, given up at the end: a creator that keeps the controller takes its own.
	IPtr<CreatorParamsController> controller = owned(new CreatorParamsController(delegate.get(), desc.value));
	// This is a copy of the entry, so a creator may register types while it runs.
	const std::optional<AppCreatorEntry> entry = findAppCreators(desc.typeName.c_str());
	if(!entry)
		return nullptr;
	const CreatorParams params(&node, controller.get());
	UView* made = nullptr;
	// The control creator has precedence here, the other way round from createAppView. If it
	// returns null, the view creator is not tried.
	if(entry->createControl)
		made = entry->createControl(params);
	else if(entry->createView)
		made = entry->createView(params);
	if(!made)
		return nullptr;
	// A view creator may have made a control too, so the result is tested and not which creator
	// ran.
	if(auto* control = castTo<UControl>(made))
	{
		// A control that reaches the described value through a proxy keeps its proxy.
		if(desc.value && valuesDiffer(control->getValue(), desc.value))
			control->setValue(desc.value);
		// Asked again, because setValue may just have changed it.
		if(Binding::Value* value = control->getValue())
		{
			// The listener is the description's own controller, not the wrapper, whose last
			// reference may go at the end of this call. Without a controller, a tag of 0 leaves
			// the value's own tag alone.
			if(desc.controller)
				value->setListener(desc.controller, desc.tag, false);
			else if(desc.tag != 0)
				value->setTag(desc.tag);
		}
	}
	orAttachFlags(made, desc.attachFlags);
	applyNodeLayout(node, made);
	return made;
}

UView* createViewFromDesc(const ControlDesc& desc)
{
	using namespace controldesc_detail;
	const std::optional<AppCreatorEntry> entry = findAppCreators(desc.typeName.c_str());
	// A type that has just a control creator gives null here, before any node is written. Further
	// down the controller goes in unwrapped, and no value, listener or tag is applied to the
	// result.
	if(!entry || !entry->createView)
		return nullptr;
	FControlNode node;
	desc.writeNode(node);
	IPtr<IController> controller = controllerFace(desc.controller);
	const CreatorParams params(&node, controller.get());
	UView* made = entry->createView(params);
	if(!made)
		return nullptr;
	orAttachFlags(made, desc.attachFlags);
	applyNodeLayout(node, made);
	return made;
}

} // namespace Quillmark::AppUI
