/*
 * Carries one control from construction to its finished state. A constructor adopts the control,
 * creators then bind values and report errors, and getControl hands out the control or releases it
 * for a report control. A control handed out stays in the control field, so that the destructor
 * can still run finish on it after the creator's return value has been computed; after an error
 * the field is null and finish is skipped. That late finish writes the node's attributes to view
 * and product, then calls setup and the build listeners.
 */
#include "gui/appui/builder/ControlBuilder.h"

#include "gui/appui/builder/BuilderReportControl.h"
#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/controls/BuildListeners.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/core/Params.h"
#include "gui/appui/core/Posture.h"
#include "gui/appui/core/Properties.h"
#include "gui/appui/renderers/DrawDebugLayoutRects.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/appui/values/ControlValue.h"
#include "gui/appui/values/StandardAuxValueFormat.h"
#include "gui/skin/IController.h"
#include "gui/skin/SkinString.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace Quillmark::AppUI::Controls {

namespace controlbuilder_detail {

// Text of blanks only gives an empty view. For "  12 " first is 2 and the last kept index is 3, so
// two characters remain.
std::string_view trimmed(std::string_view text)
{
	constexpr std::string_view kBlanks = " \t\r\n";
	const size_t first = text.find_first_not_of(kBlanks);
	if(first == std::string_view::npos)
		return {};
	return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The whole part as a finite number; from_chars reads "nan" and "inf" as numbers too.
bool readFiniteNumber(std::string_view part, double& out)
{
	part = trimmed(part);
	// from_chars accepts a minus sign but no plus sign, so a leading plus is cut off by hand.
	if(!part.empty() && part.front() == '+')
		part.remove_prefix(1);
	const char8* end = part.data() + part.size();
	const auto result = std::from_chars(part.data(), end, out);
	// Requiring ptr at the end turns away trailing text: "5px" stops after the 5 and fails.
	return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

UControl* asControl(UView* view) { return dynamic_cast<UControl*>(view); }

} // namespace controlbuilder_detail

// Results go through locals, so width and height are untouched on false. "2" gives 2 and 2, "3,
// 1.5" gives 3 and 1.5, and "1,2,3" is refused by the search for a second comma.
bool parseToastUnitSize(const std::string& text, double& width, double& height)
{
	using namespace controlbuilder_detail;
	const std::string_view all(text);
	const size_t comma = all.find(',');
	double first = 0, second = 0;
	if(comma == std::string_view::npos)
	{
		if(!readFiniteNumber(all, first))
			return false;
		second = first;
	}
	else
	{
		const std::string_view rest = all.substr(comma + 1);
		if(rest.find(',') != std::string_view::npos || !readFiniteNumber(all.substr(0, comma), first) ||
		   !readFiniteNumber(rest, second))
			return false;
	}
	width = first;
	height = second;
	return true;
}

ControlBuilder::ControlBuilder(const CreatorParams& params, Binding::Value* value) : BuilderBase(params)
{
	IPtr<Binding::Value> bound = value ? IPtr<Binding::Value>(value) : Values::createControlValue(params);
	adoptControl(new UniControl(bound.get()));
}

ControlBuilder::ControlBuilder(const CreatorParams& params, UView* control) : BuilderBase(params)
{
	adoptControl(control);
}

ControlBuilder::~ControlBuilder()
{
	// Skipped when finish already ran, as from ComposingBuilder's destructor, or when an error or
	// discard dropped the control.
	if(control && product && !finished)
		finish();
}

void ControlBuilder::adoptControl(UView* newControl)
{
	if(control && control != newControl)
		control->release();
	control = newControl;
	// The product belongs to the former control, so it is cleared before the new one is attached.
	product = nullptr;
	attach(control);
}

Binding::Value* ControlBuilder::getValue() const
{
	UControl* bound = controlbuilder_detail::asControl(control);
	return bound ? bound->getValue() : nullptr;
}

void ControlBuilder::setValue(Binding::Value* value)
{
	if(UControl* bound = controlbuilder_detail::asControl(control))
		bound->setValue(value);
}

void ControlBuilder::reportError(const char8* text) { errors.emplace_back(text ? text : ""); }

IPtr<Binding::Value> ControlBuilder::bindTitleValue()
{
	IController* controller = params.getController();
	if(!controller || !params.hasAttribute("title-value"))
		return {};
	IPtr<Binding::Value> titleValue(controller->getValue(params.getAttribute("title-value")));
	if(!titleValue)
		return {};
	// With no value on the control there is nothing to pair, and with no proxy the control keeps
	// its value; the title value is returned in both cases.
	if(Binding::Value* current = getValue())
	{
		IPtr<Values::AuxValueProxy> proxy =
		    Values::createAuxValueProxy(Values::AuxValueSpec(current), Values::AuxValueSpec(titleValue, "title-value"));
		if(proxy)
			setValue(proxy.get());
	}
	return titleValue;
}

UView* ControlBuilder::getControl()
{
	if(handedOut)
		return control;
	handedOut = true;
	if(std::u16string_view(params.getTooltip()) == u"TODO")
		addRenderer(Core::ReferencePtr<Renderers::DrawDebugLayoutRects>::adopt(new Renderers::DrawDebugLayoutRects).get());
	if(errors.empty())
		return control;
	// Another holder of the unified control (it is counted) would otherwise keep a freed object.
	forgetControl();
	return BuilderReportControl::create(params, errors);
}

void ControlBuilder::discard() { forgetControl(); }

void ControlBuilder::forgetControl()
{
	// Both fields are cleared before the release, so code that runs during it finds no stale
	// pointer here.
	UView* released = control;
	control = nullptr;
	product = nullptr;
	if(released)
		released->release();
}

void ControlBuilder::finish()
{
	if(!control || !product || finished)
		return;
	// Set before initView, so a failed one is not tried again by a destructor; the attributes,
	// setup and listeners are then left out.
	finished = true;
	IProduct* const built = product;
	if(!params.initView(control))
		return;
	const LocaleData& locale = params.getLocaleData();
	if(locale.has(LocaleData::kFocusMode) && locale.focusMode == 1)
		if(auto* focusable = dynamic_cast<UI::FocusableAdapter*>(control))
			focusable->setFocusEnabled(true);

	std::string category, name;
	const std::string command = params.getAttribute("command");
	const bool hasCommand = splitCommandName(command, category, name);
	if(hasCommand)
		built->setCommand(command.c_str());
	std::string auxCategory, auxName;
	const std::string auxCommand = params.getAttribute("aux-command");
	if(splitCommandName(auxCommand, auxCategory, auxName))
		built->setAuxCommand(auxCommand.c_str());
	if(hasCommand)
	{
		control->setString8("commandCategory", category.c_str());
		control->setString8("commandName", name.c_str());
	}

	if(Core::ReferencePtr<Custom::Params> custom = Values::createCustomData(params))
		built->setCustomParams(custom.get());

	if(const char8* units = params.getAttribute("units"); *units)
		control->setString16("units", SkinString(units).getUtf16());

	// Three sources are joined bit by bit: 0x01, 0x10 and 0x04, say, give 0x15. With no bit from
	// any of them the product's posture is left alone.
	const uint16 posture = uint16(uint16(locale.postureArrangement) | locale.postureEdges |
	                              parsePosture(params.getAttribute("posture")));
	if(posture != 0)
	{
		built->setState(kStateSkinPosture, true);
		built->setPosture(posture);
	}

	if(const uint32 autoSize = parseAutoSize(params.getAttribute("auto-size")))
		built->setState(autoSize, true);

	if(const char8* position = params.getAttribute("toast-position"); *position)
		built->setToastPosition(parsePlacement(position));

	double toastWidth = 0, toastHeight = 0;
	if(const char8* size = params.getAttribute("toast-unit-size");
	   *size && parseToastUnitSize(size, toastWidth, toastHeight))
		built->setToastUnitSize(toastWidth, toastHeight);

	// The bag's reference is given back once the product has been handed it; later steps read it
	// through the product.
	if(Properties* bag = params.getProperties())
	{
		built->setProperties(bag);
		bag->release();
	}

	// Has to follow setProperties, since the specs, the rule and the format are read from the
	// product's bag. They apply only where the product's value offers an aux proxy accessor.
	IProperties* properties = built->getProperties();
	IPtr<Values::IAuxValueProxyAccessor> accessor = Values::getAuxValueProxyAccessor(built->getValue());
	if(properties && accessor)
	{
		std::vector<Values::AuxValueSpec> specs;
		Values::collectAuxValueSpecs(params.getController(), properties, specs);
		for(const Values::AuxValueSpec& spec : specs)
			accessor->addAuxValue(spec);
		if(const std::string_view ruleName = properties->findValue("aux-value-rule"); !ruleName.empty())
			accessor->setRule(Values::createAuxValueRule(std::string(ruleName)).get());
		if(const std::string_view format = properties->findValue("aux-value-format"); !format.empty())
			accessor->setFormat(Values::createAuxValueFormat(format).get());
	}

	// Runs after the attributes are in place, and the listeners after setup, so they are told of a
	// product that has been set up.
	built->setup(params);
	getBuildListeners().notifyControlBuilt(built, params);
}

} // namespace Quillmark::AppUI::Controls
