/*
 * Builds the model for a requested kind and supplies what the kinds share: look-up of values by
 * name or tag, range-aware setting of components and the text form of values. Text requests arrive
 * with a value, are matched by tag to the model's own value and go on to formatValue or parseValue
 * of the derived class. Parsing is enclosed in a begin and end of edit on the source.
 */
#include "gui/appui/colors/pickers/Model.h"

#include "base/IString.h"
#include "base/String.h"
#include "gui/appui/colors/ColorPickerPopup.h"
#include "gui/appui/colors/IColorPickerInfoProvider.h"
#include "gui/appui/colors/pickers/HSVModel.h"
#include "gui/appui/colors/pickers/LABModel.h"
#include "gui/appui/colors/pickers/PickerClipboard.h"
#include "gui/controls/UValueContainer.h"
#include "gui/skin/IController.h"
#include "gui/values/UColorValue.h"

#include <cstring>

namespace Quillmark::AppUI::Colors::Pickers {

PickerClipboard& PickerClipboard::instance()
{
	// One clipboard serves all models, so a colour copied in one picker can be pasted in a picker
	// of another kind.
	static PickerClipboard clipboard;
	return clipboard;
}

IPtr<IModel> Model::create(const Params& params)
{
	Model* model = nullptr;
	if(params.modelKind == Params::kLabModel)
		model = new LABModel(params);
	else if(params.modelKind == Params::kHsvModel)
		model = new HSVModel(params);
	else
		model = new NullModel(params);
	// The false makes the pointer take over the new object's first reference instead of adding
	// another, which would keep the model alive for good.
	return IPtr<IModel>(model, false);
}

Model::Model(const Params& params)
: source(params.source), values(owned(new UValueContainer)), position(params.position), style(params.style),
  components(params.components), modelKind(params.modelKind), templateName(params.templateName)
{
}

Model::~Model() = default;

tresult Model::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IValueStringRepresentation)
	return CmObject::queryInterface(iid, obj);
}

Binding::Value* Model::getSource() { return source.get(); }

Binding::Value* Model::findValue(const char8* name)
{
	// The match is exact and case-sensitive; any other name, and null too, goes to the container.
	if(name && std::strcmp(name, "Source") == 0)
		return source.get();
	return values->getValue(name);
}

Binding::Value* Model::getValue(int32 tag) { return tag == kSource ? source.get() : values->findValue(tag); }

void Model::removeValues()
{
	values->forEachValue([](Binding::Value* value, const std::string&) { value->setStringRepresentation(nullptr); });
}

void Model::setComponent(int32 tag, bool represent, float x)
{
	Binding::Value* value = values->findValue(tag);
	if(!value)
		return;
	// The source's owner may narrow the component's range (the colour preferences do).
	void* found = nullptr;
	// A model without a source, or a source whose listener offers no such interface, keeps the
	// range given in createValues.
	FUnknown* listener = source ? source->getListener() : nullptr;
	if(listener && listener->queryInterface(IColorPickerInfoProvider::iid, &found) == ResultOk && found)
	{
		IPtr<IColorPickerInfoProvider> provider = owned(static_cast<IColorPickerInfoProvider*>(found));
		provider->applyPickerRange(value->asValue2(), source->asValue2(), int8(getModelKind()));
	}
	// Set after the range was applied, so that the number meets the final limits.
	value->setFloatValue(x, false);
	if(represent)
		value->setStringRepresentation(this);
}

FUnknown* Model::listenerOf(FController* owner)
{
	// The casts pick one particular base of the controller, so every value gets the same listener
	// pointer.
	return owner ? static_cast<IDependent*>(static_cast<FObject*>(owner)) : nullptr;
}

uint32 Model::componentColor() const
{
	// The mask keeps a channel out of its neighbours: red 255, green 128 and blue 0 give
	// 0xFFFF8000.
	const auto byte = [this](int32 tag) { return uint32(values->getTagValue(tag)) & 0xFF; };
	return 0xFF000000u | byte(kRed) << 16 | byte(kGreen) << 8 | byte(kBlue);
}

int32 Model::toString(IValue2* value, IString* result)
{
	// Matched by tag, so the caller's value need not be the model's own object.
	Binding::Value* own = value ? values->findValue(value->getTag()) : nullptr;
	if(!own)
		return 0;
	String text;
	formatValue(own, text);
	if(result)
		result->setText16(text.text16());
	return 0;
}

int32 Model::fromString(IValue2* value, const char16* text)
{
	Binding::Value* own = value ? values->findValue(value->getTag()) : nullptr;
	if(!own)
		return 0;
	// The source can go while the text is applied (an edit reaches the popup's owner).
	IPtr<UColorValue> edited = source;
	if(edited)
		edited->beginOrEndEdit(true);
	parseValue(own, String(text ? text : u""));
	if(edited)
		edited->beginOrEndEdit(false);
	return 0;
}

// A model that overrides neither of these two yields empty text and ignores typed input.
void Model::formatValue(Binding::Value*, String&) {}

void Model::parseValue(Binding::Value*, const String&) {}

} // namespace Quillmark::AppUI::Colors::Pickers
