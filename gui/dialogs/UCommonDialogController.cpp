#include "gui/dialogs/UCommonDialogController.h"

#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "components/TranslatedString.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UValueBox.h"
#include "gui/controls/UValueContainer.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/dialogs/UStandardDialog.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/values/FloatValue.h"
#include "gui/view/UScheme.h"

#include <algorithm>

namespace Quillmark {

namespace UCommonDialogDetail {

const TranslatedString okText(u"OK", "CommonDialog");
const TranslatedString nameText(u"Name", "CommonDialog");
const TranslatedString passwordText(u"Password", "CommonDialog");

constexpr int32 kLabelFontRole = 1;
constexpr int32 kDataFontRole = 5;
constexpr int32 kFieldStyle = 0x200001;

const std::u16string noLabel;

bool isTemplateInSkin(const char8* name)
{
	UIWizard* wizard = UIWizard::getCurrentWizard();
	UIDescription* description = wizard ? wizard->getDescription() : nullptr;
	return description && description->getTemplate(name);
}

} // namespace UCommonDialogDetail

UCommonDialogController::UCommonDialogController(int32 mode) : values(new UValueContainer), mode(mode)
{
	// Tag 0 and no listener: the standard dialog binds its OK button to it and takes its text as
	// the button's title.
	values->insertValue(new Binding::StringValue(UCommonDialogDetail::okText.text()), nullptr, 0, "ok");
}

UCommonDialogController::UCommonDialogController(const UCommonDialogController& other)
: FController(other), values(static_cast<UValueContainer*>(other.values->clone())), labels(other.labels),
  mode(other.mode), firstTag(other.firstTag), maxLabelUnits(other.maxLabelUnits), title(other.title)
{
}

UCommonDialogController::~UCommonDialogController()
{
	values->release();
}

const std::u16string& UCommonDialogController::getLabel(const char8* name) const
{
	auto found = labels.find(name ? name : "");
	return found == labels.end() ? UCommonDialogDetail::noLabel : found->second;
}

void UCommonDialogController::addValue(Binding::Value* value, const char8* name, const char16* label)
{
	if(!value)
		return;
	values->insertValue(value, self(), firstTag + values->getValueCount(), name);
	if(label && *label)
		labels.emplace(name ? name : "", label);
}

Binding::Value* UCommonDialogController::getValue(const char8* name)
{
	return values->getValue(name);
}

bool UCommonDialogController::getFlag(const char8* name)
{
	if(!name)
		return false;
	const std::string asked(name);
	if(asked == "isNumberType")
		return mode == kInteger || mode == kFloat;
	if(asked == "isStringType")
		return mode == kText || mode == kLogin;
	if(asked == "isStringFromListType")
		return mode == kTextFromList;
	if(asked == "isPasswordType")
		return mode == kPassword || mode == kLogin;
	if(asked == "isCustomType")
		return mode == kCustom;
	return false;
}

UView* UCommonDialogController::verifyView(UView* view, FViewNode* node)
{
	if(!view || !node)
		return view;
	auto found = labels.find(node->getName());
	if(found == labels.end())
		return view;
	view->setName(found->second.c_str());
	const int32 width = view->getScheme()->getFont(UCommonDialogDetail::kLabelFontRole).getStringWidth(found->second.c_str());
	maxLabelUnits = std::max(maxLabelUnits, width / kWidthUnit);
	return view;
}

void UCommonDialogController::viewCreated(UView* view, FViewNode* node)
{
	if(!view || !node || std::string(node->getName()) != "CommonDialog")
		return;
	UScheme* scheme = view->getScheme();
	int32 titleUnits = 2;
	if(scheme)
		titleUnits = scheme->getFont(UCommonDialogDetail::kDataFontRole).getStringWidth(title.text16()) / kWidthUnit + 3;
	const int32 units = std::min(std::max(maxLabelUnits + 9, titleUnits), kMaxWidthUnits);
	Rect frame = view->getFrameRect();
	if(frame.right - frame.left < units * kWidthUnit)
	{
		frame.right = frame.left + units * kWidthUnit;
		view->setFrameRect(frame);
	}
}

bool UCommonDialogController::run(int32 style)
{
	if(UCommonDialogDetail::isTemplateInSkin("CommonDialog"))
		return UModalDialog::runTemplate("CommonDialog", this, style, title.text16());
	return runBuiltInView(style);
}

bool UCommonDialogController::runBuiltInView(int32 style)
{
	// The dialog takes over this reference.
	UView* content = new UView(Rect(0, 0, 320, 45), u"");
	const Rect fieldRect(10, 10, 310, 35);
	switch(mode)
	{
	case kInteger:
	case kFloat:
		content->addView(new UValueBox(fieldRect, UCommonDialogDetail::kFieldStyle, getValue("number"),
		                               getLabel("number").c_str(), 75));
		break;
	case kText:
	{
		auto* edit = new UTextEdit(fieldRect, UCommonDialogDetail::kFieldStyle, getValue("string"),
		                           getLabel("string").c_str(), 150);
		edit->setInset(Point(1, 1));
		content->addView(edit);
		break;
	}
	case kCustom:
		if(buildCustomView(content))
			break;
		[[fallthrough]];
	default:
		content->release();
		return false;
	}
	return UStandardDialog::run(content, uint32(style), true, title.text16(), this);
}

bool UCommonDialogController::runWithValue(int32 mode, const char16* title, Binding::Value* value, const char8* name,
                                           const char16* label, IPtr<UCommonDialogController>& controller)
{
	controller = owned(new UCommonDialogController(mode));
	controller->addValue(value, name, label);
	controller->setTitle(title);
	return controller->run(0);
}

bool UCommonDialogController::runTextInput(int32 mode, const char8* name, const char16* title, const char16* label,
                                           const char16* initial, String& result)
{
	IPtr<UCommonDialogController> controller;
	if(!runWithValue(mode, title, new Binding::StringValue(initial), name, label, controller))
		return false;
	controller->getValue(name)->toString(result);
	return true;
}

bool UCommonDialogController::runStringInput(const char16* title, const char16* label, const char16* initial,
                                             String& result)
{
	return runTextInput(kText, "string", title, label, initial, result);
}

bool UCommonDialogController::runPasswordInput(const char16* title, const char16* label, const char16* initial,
                                               String& result)
{
	return runTextInput(kPassword, "password", title, label, initial, result);
}

bool UCommonDialogController::runIntegerInput(const char16* title, const char16* label, int32& value, int32 initial,
                                              int32 minimum, int32 maximum)
{
	auto* number = new Binding::IntValue(minimum, maximum);
	number->setValue(initial);
	IPtr<UCommonDialogController> controller;
	if(!runWithValue(kInteger, title, number, "number", label, controller))
		return false;
	value = controller->getValue("number")->getValue();
	return true;
}

bool UCommonDialogController::runFloatInput(const char16* title, const char16* label, float& value, int32 precision,
                                            float initial, float minimum, float maximum, float step)
{
	auto* number = new Binding::FloatValue(minimum, maximum);
	number->setPrecision(precision);
	number->setDefaultFloat(initial);
	number->setFloat(initial);
	// A step of 0 makes the value step by one unit of its last decimal.
	number->setStep(step);
	IPtr<UCommonDialogController> controller;
	if(!runWithValue(kFloat, title, number, "number", label, controller))
		return false;
	if(auto* result = castTo<Binding::FloatValue>(controller->getValue("number")))
		value = result->getFloat();
	return true;
}

bool UCommonDialogController::runLoginInput(const char16* title, const char16* information, const char16* initialName,
                                            const char16* initialPassword, String& name, String& password)
{
	IPtr<UCommonDialogController> controller = owned(new UCommonDialogController(kLogin));
	controller->addValue(new Binding::StringValue(information), "info", information);
	controller->addValue(new Binding::StringValue(initialName), "string", UCommonDialogDetail::nameText.text());
	controller->addValue(new Binding::StringValue(initialPassword), "password", UCommonDialogDetail::passwordText.text());
	controller->setTitle(title);
	if(!controller->run(0))
		return false;
	controller->getValue("string")->toString(name);
	controller->getValue("password")->toString(password);
	return true;
}

} // namespace Quillmark
