/*
 * Connects a colour model to the popup that edits it. The constructor has the model create its
 * values for this controller; a later change arrives in update, which either ends the popup or has
 * the model recompute its values and tell its observers. Menu commands and edit brackets come in
 * through notify, while the widgets pull values, colours and strips through plain forwards that
 * yield null or zero without a model. Whatever can lead to a close first takes a reference to the
 * controller, since the window may hold the last one.
 */
#include "gui/appui/colors/pickers/ViewController.h"

#include "base/ConstString.h"
#include "base/FMessage.h"
#include "components/TranslatedString.h"
#include "gui/appui/colors/ColorPickerPopup.h"
#include "gui/appui/colors/pickers/ColorHueControl.h"
#include "gui/appui/colors/pickers/ColorSatValControl.h"
#include "gui/appui/colors/pickers/Model.h"
#include "gui/appui/colors/pickers/PickerClipboard.h"
#include "gui/appui/colors/pickers/PopupWindow.h"
#include "gui/dialogs/UMonitors.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuItem.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "gui/undo/GAction.h"
#include "gui/values/UColorValue.h"

#include <cstring>
#include <string>

namespace Quillmark::AppUI::Colors::Pickers {

namespace ViewControllerDetail {

constexpr const char8* kSelectorTemplate = "ColorSelector";
constexpr const char8* kAdjusterTemplate = "ColorAdjuster";
constexpr const char8* kEditCategory = "Edit";
constexpr const char8* kCopyCommand = "Copy";
constexpr const char8* kPasteCommand = "Paste";
constexpr const char8* kResetCommand = "Reset to Default";

const TranslatedString& copyText()
{
	// Built on the first call, like the other two menu texts, so nothing is constructed during
	// static initialisation.
	static const TranslatedString text(u"Copy Color", "AppUI::Colors");
	return text;
}

const TranslatedString& pasteText()
{
	static const TranslatedString text(u"Paste Color", "AppUI::Colors");
	return text;
}

const TranslatedString& resetText()
{
	static const TranslatedString text(u"Reset Color", "AppUI::Colors");
	return text;
}

bool is(const String& text, const char8* expected)
{
	return text.compare(ConstString(expected)) == 0;
}

// Left and top inclusive, right and bottom exclusive.
bool contains(const Rect& rect, const Point& point)
{
	// With two monitors 1920 wide side by side, x = 1920 lies in the second one only, so a point
	// cannot match two adjoining rectangles.
	return point.x >= rect.left && point.y >= rect.top && point.x < rect.right && point.y < rect.bottom;
}

} // namespace ViewControllerDetail

ViewController::ViewController(IPtr<IModel> pickerModel) : model(std::move(pickerModel))
{
	if(!model)
		return;
	model->createValues(this);
	model->readSource();
	// Relies on the component tags from kRed to kVal being consecutive. The destructor walks a
	// longer range, up to kGamutWarning; both loops skip tags for which the model has no value.
	for(int32 tag = IModel::kRed; tag <= IModel::kVal; tag++)
		if(Binding::Value* value = model->getValue(tag))
			value->setSendEditMessages(true);
}

ViewController::~ViewController()
{
	// Controls and adaptors may keep values after the window has let this controller go: none
	// reports to it any more.
	auto forget = [](Binding::Value* value) {
		if(value)
			value->setListener(nullptr, value->getTag(), false);
	};
	if(model)
		for(int32 tag = IModel::kRed; tag <= IModel::kGamutWarning; tag++)
			forget(model->getValue(tag));
	// Goes through the concrete Model because the call is made on that class; for another IModel
	// only the listeners are cleared. It must come before the model reference is dropped below.
	if(auto* own = model ? castTo<Model>(model->getObject()) : nullptr)
		own->removeValues();
	forget(cancelValue);
	forget(actionValue);
	cancelValue = nullptr;
	actionValue = nullptr;
	model = nullptr;
}

tresult ViewController::queryInterface(const FUID& iid, void** obj)
{
	if(obj && iid == IColorComponentProvider::iid)
	{
		addRef();
		*obj = static_cast<IColorComponentProvider*>(this);
		return ResultOk;
	}
	return FController::queryInterface(iid, obj);
}

Binding::Value* ViewController::commandValue(IPtr<Binding::Value>& slot)
{
	if(!slot)
	{
		// owned takes over the reference that new created. Both command values get tag 0, so
		// update tells them apart by address and not by tag.
		slot = owned(new Binding::Value);
		slot->setListener(static_cast<CmObject*>(this), 0, false);
	}
	return slot.get();
}

Binding::Value* ViewController::getValue(const char8* name)
{
	if(!name)
		return nullptr;
	// A model value wins over a command value of the same name. The command values do not exist
	// until a template asks for them.
	if(model)
		if(Binding::Value* value = model->findValue(name))
			return value;
	if(std::strcmp(name, "action") == 0)
		return commandValue(actionValue);
	if(std::strcmp(name, "cancel") == 0)
		return commandValue(cancelValue);
	return nullptr;
}

bool ViewController::getFlag(const char8* name)
{
	if(!name || !model)
		return false;
	// A substring search, so a longer name that contains the symbol also matches. The order
	// decides when several occur: a name holding both "hasHue" and "hasVal" is answered for the
	// hue alone.
	const std::string_view asked(name);
	for(auto [symbol, mask] : {std::pair<const char8*, uint8>{"hasHue", Params::kHue}, {"hasSat", Params::kSaturation},
	                           {"hasVal", Params::kValue}})
		if(asked.find(symbol) != std::string_view::npos)
			return model->hasComponent(mask);
	return false;
}

UView* ViewController::createView(FViewNode* node, UIDescription*)
{
	if(!node || !model)
		return nullptr;
	const char8* name = node->getName();
	if(std::strcmp(name, "color-hue") == 0 && model->hasComponent(Params::kHue))
		return new ColorHueControl(node->getRect(), model->findValue("hue"));
	if(std::strcmp(name, "color-sat-val") == 0 && model->hasComponent(Params::kSaturation | Params::kValue))
		return new ColorSatValControl(node->getRect(), model.get());
	return nullptr;
}

int32 ViewController::notify(FMessage* message)
{
	using namespace ViewControllerDetail;
	if(!message || !model)
		return FController::notify(message);
	IPtr<ViewController> keep(this);
	if(message->nameEquals("ContextMenu"))
	{
		// Paste is enabled or disabled once, from the clipboard's state while the menu is being
		// filled. A message without a "Menu" object falls through to the base class.
		if(auto* menu = castTo<UMenu>(message->getObject("Menu")))
		{
			menu->addCommand(kEditCategory, kCopyCommand, copyText().text());
			if(UCommandMenuItem* paste = menu->addCommand(kEditCategory, kPasteCommand, pasteText().text()))
				paste->setEnabled(!PickerClipboard::instance().isEmpty());
			menu->addCommand(kEditCategory, kResetCommand, resetText().text());
			return 1;
		}
	}
	// "CanInterpret" only asks and "Interpret" acts, so each command changes the model only when
	// perform is set. Copy and Reset answer 1 to both; Paste answers the question with 0 while the
	// clipboard is empty.
	const bool perform = message->nameEquals("Interpret");
	if(perform || message->nameEquals("CanInterpret"))
		if(auto* action = castTo<GAction>(message->getObject(GAction::kActionAttribute));
		   action && is(action->getCategory(), kEditCategory))
		{
			const String& command = action->getName();
			if(is(command, kCopyCommand))
			{
				if(perform)
					model->copyColor();
				return 1;
			}
			if(is(command, kPasteCommand))
			{
				if(!perform)
					return PickerClipboard::instance().isEmpty() ? 0 : 1;
				model->pasteColor();
				return 1;
			}
			if(is(command, kResetCommand))
			{
				if(perform)
					model->resetColor();
				return 1;
			}
		}
	const bool begins = message->nameEquals("BeginEdit");
	if(begins || message->nameEquals("EndEdit"))
	{
		Binding::Value* source = model->getSource();
		// Answered as handled even without a source, so the edit message does not travel on to the
		// base class.
		if(!source)
			return 1;
		IPtr<Binding::Value> held(source);
		// The source's own edit bracket is switched before the model is told, both at the start
		// and at the end of a gesture. The held reference keeps the source alive across both
		// calls.
		held->beginOrEndEdit(begins);
		if(begins)
			model->beginEdit();
		else
			model->endEdit();
		return 1;
	}
	return FController::notify(message);
}

void ViewController::update(CmObject* sender, int32 message)
{
	auto* value = castTo<Binding::Value>(sender);
	// No window means no reaction: changes raised while the constructor reads the source, or after
	// the window is gone, neither recompute the model nor end anything.
	if(message != kChanged || !value || !window || !model)
		return;
	IPtr<ViewController> keep(this);
	if(value == cancelValue.get())
		cancel();
	else if(value == actionValue.get())
		accept();
	else
	{
		// The model recomputes before it announces the change, so observers that read it in
		// response get the updated components.
		model->updateValues();
		model->getObject()->changed(kChanged);
	}
}

void ViewController::accept()
{
	IPtr<ViewController> keep(this);
	// The model is applied and the flag set before the close is requested, so code that runs
	// during the close already sees the outcome.
	if(model)
		model->apply();
	accepted = true;
	if(IPtr<PopupWindow> popup = window.get())
		popup->requestClose();
}

void ViewController::cancel()
{
	IPtr<ViewController> keep(this);
	if(model)
		model->revert();
	// Clears the flag as well, so a cancel that follows an accept leaves the picker reported as
	// not accepted.
	accepted = false;
	if(IPtr<PopupWindow> popup = window.get())
		popup->requestClose();
}

PopupWindow* ViewController::openPopupWindow()
{
	using namespace ViewControllerDetail;
	if(!model)
		return nullptr;
	// A template name given by the model takes precedence over the style. With an empty name,
	// style 1 gives "ColorSelector" and style 2 "ColorAdjuster"; other styles pass the empty name
	// on to the wizard.
	std::string name(model->getTemplateName());
	if(name.empty())
	{
		if(model->getStyle() == 1)
			name = kSelectorTemplate;
		else if(model->getStyle() == 2)
			name = kAdjusterTemplate;
	}
	UIWizard* wizard = UIWizard::getInstance();
	UView* view = wizard ? wizard->createView(name.c_str(), this, nullptr) : nullptr;
	// The view is built before the window, so a failed template leaves no window to dispose of and
	// the window member unchanged.
	if(!view)
		return nullptr;
	auto* popup = new PopupWindow(IPtr<ViewController>(this));
	// Set before the view is attached, so value changes raised from here on pass the window check
	// in update.
	window = popup;
	popup->addView(view);
	// Sizing comes first because positionWindow works from the popup's frame rectangle.
	popup->sizeToFit(0, 0);
	positionWindow(*popup);
	return popup;
}

void ViewController::positionWindow(PopupWindow& popup)
{
	const Point wish = model->getPosition();
	// Only x carries the "no position" marker; y is not looked at, and the popup then stays where
	// its base class puts it.
	if(wish.x == Params::kNoPosition)
		return;
	Rect work;
	if(UI::IMonitors* monitors = UMonitors::instance())
	{
		int32 index = -1;
		const int32 count = monitors->getCount();
		// The loop stops at the first monitor that contains the wished point, since index is then
		// no longer negative. The rectangle used for clamping comes from a second query on that
		// monitor.
		for(int32 i = 0; i < count && index < 0; i++)
		{
			Rect frame;
			if(monitors->getMonitorRect(i, false, frame) == 0 && ViewControllerDetail::contains(frame, wish))
				index = i;
		}
		if(index >= 0)
			monitors->getMonitorRect(index, true, work);
	}
	Rect frame = popup.getFrameRect();
	frame.moveTo(wish);
	frame.moveInside(work);
	popup.setWindowFlag(UPopupWindow::kAllowOffScreen, true);
	popup.setPosition(Point(frame.left, frame.top));
}

// ---- IColorComponentProvider ----

uint8 ViewController::getPopupStyle()
{
	return model ? model->getStyle() : 0;
}

IPtr<UColorValue> ViewController::getSourceColorValue()
{
	// Null also when the model has a source that is not a UColorValue, so callers must check the
	// result.
	return IPtr<UColorValue>(model ? castTo<UColorValue>(model->getValue(IModel::kSource)) : nullptr);
}

GTK::Color ViewController::getCurrentColor()
{
	// The fallback here is zero in every byte, unlike the window's opaque black.
	return GTK::Color(model ? model->getColor() : 0u);
}

Binding::Value* ViewController::findComponentValue(const char8* name)
{
	return model && name ? model->findValue(name) : nullptr;
}

Binding::Value* ViewController::getHueValue()
{
	return model ? model->getValue(IModel::kHue) : nullptr;
}

Binding::Value* ViewController::getSatValue()
{
	return model ? model->getValue(IModel::kSat) : nullptr;
}

Binding::Value* ViewController::getValValue()
{
	return model ? model->getValue(IModel::kVal) : nullptr;
}

Core::ReferencePtr<ColorComponentControlAdaptor> ViewController::createComponentAdaptor(const char8* name)
{
	using Adaptor = Core::ReferencePtr<ColorComponentControlAdaptor>;
	// A null name becomes an empty view, which matches no component and so yields an empty
	// reference. adopt takes over the reference from new.
	const std::string_view asked(name ? name : "");
	if(asked == "hue")
		return Adaptor::adopt(new HueComponentControlAdaptor(this));
	if(asked == "sat")
		return Adaptor::adopt(new SatComponentControlAdaptor(this));
	if(asked == "val")
		return Adaptor::adopt(new ValComponentControlAdaptor(this));
	return {};
}

IPtr<UBitmap> ViewController::makeHueStrip(const Point& size)
{
	return model ? model->makeHueStrip(size) : IPtr<UBitmap>();
}

IPtr<UBitmap> ViewController::makeSatStrip(const Point& size)
{
	return model ? model->makeSatStrip(size) : IPtr<UBitmap>();
}

IPtr<UBitmap> ViewController::makeValStrip(const Point& size)
{
	return model ? model->makeValStrip(size) : IPtr<UBitmap>();
}

uint32 ViewController::getHueColor()
{
	return model ? model->getHueColor() : 0;
}

uint32 ViewController::getSatColor()
{
	return model ? model->getSatColor() : 0;
}

uint32 ViewController::getValColor()
{
	return model ? model->getValColor() : 0;
}

} // namespace Quillmark::AppUI::Colors::Pickers
