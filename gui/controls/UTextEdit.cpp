#include "gui/controls/UTextEdit.h"

#include "base/FMessage.h"
#include "gui/app/UDesktop.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/menus/UKeyCode.h"
#include "base/values/StringValue.h"
#include "gui/views/UAutoCompleteController.h"
#include "gui/view/UScheme.h"
#include "gui/view/UViewCore.h"
#include "ui/context/ViewContext.h"
#include "gui/window/UWindow.h"
#include "ui/platform/IControlFactory.h"
#include "ui/platform/IFactory.h"
#include "gui/plugview/UPlugView.h"

#include <cstring>
#include <vector>

namespace Quillmark {

namespace UTextEditDetail {

constexpr uint8 kReturnKey = 4;
constexpr uint8 kEscapeKey = 6;
constexpr uint8 kUpKey = 12;
constexpr uint8 kDownKey = 14;
constexpr uint8 kEnterKey = 19;
constexpr uint32 kRightButtonFlag = 0x8;
constexpr int32 kFocusRequestEdit = 4;

bool nameIs(FMessage* message, const char8* name)
{
	return message && message->getName() && std::strcmp(message->getName(), name) == 0;
}

std::u16string textOf(const String& text)
{
	const char16* units = text.text16();
	return units ? std::u16string(units) : std::u16string();
}

} // namespace UTextEditDetail

// ---- TextEditFieldListener ----

tresult TextEditFieldListener::queryInterface(const FUID& iid, void** object)
{
	if(iid == FUnknown::iid)
		return answer(static_cast<FUnknown*>(this), object);
	return refuse(object);
}

void TextEditFieldListener::detach()
{
	keyCallback = nullptr;
	textCallback = nullptr;
	focusCallback = nullptr;
}

void TextEditFieldListener::onFocusChanged(IPlugView* control, bool focused)
{
	IPtr<TextEditFieldListener> keep(this);
	if(FocusCallback callback = focusCallback)
		callback(control, focused);
}

void TextEditFieldListener::onTextChanged(UI::Platform::ITextEditField* field)
{
	IPtr<TextEditFieldListener> keep(this);
	IPtr<UI::Platform::ITextEditField> keepField(field);
	if(TextCallback callback = textCallback)
		callback(field);
}

bool TextEditFieldListener::onKeyDown(UI::Platform::ITextEditField* field, const UI::Platform::KeyCode& key)
{
	// A key may end the editing, which lets go of field and listener inside this very call.
	IPtr<TextEditFieldListener> keep(this);
	IPtr<UI::Platform::ITextEditField> keepField(field);
	KeyCallback callback = keyCallback;
	return callback ? callback(field, key) : false;
}

bool TextEditFieldListener::onKeyUpOrModifiers(UI::Platform::ITextEditField* field, const UI::Platform::KeyCode& key)
{
	// Key releases belong to the keyboard hooks, not to the field.
	return true;
}

// ---- UTextEdit ----

UTextEdit::UTextEdit() : UTextDisplay()
{
	applyEditStyle();
}

UTextEdit::UTextEdit(const Rect& rect, int32 style, Binding::Value* value, const char16* name, int32 textWidth)
: UTextDisplay(rect, style, value, name, textWidth)
{
	applyEditStyle();
	if(!(style & kTitleTakesFrame) || isAutoSize())
		sizeToFit(0, 0);
}

UTextEdit::UTextEdit(const Rect& rect, int32 style, const char16* initialText, const char16* name, int32 textWidth)
: UTextDisplay(rect, style, owned(new Binding::StringValue(initialText)).get(), name, textWidth)
{
	applyEditStyle();
	if(!(style & kTitleTakesFrame) || isAutoSize())
		sizeToFit(0, 0);
}

UTextEdit::UTextEdit(const UTextEdit& other) : UTextDisplay(other)
{
	applyEditStyle();
}

UTextEdit::~UTextEdit()
{
	if(listener)
		listener->detach();
	if(field)
		field->setListener(nullptr);
}

void UTextEdit::applyEditStyle()
{
	const int32 style = getStyle();
	setFocusEnabled(!(style & (kDoubleClickOpens | kRightClickOpens)));
	setFlag(UTextEditDetail::kRightButtonFlag, (style & kRightClickOpens) != 0);
}

void UTextEdit::setStyle(int32 newStyle)
{
	UTextDisplay::setStyle(newStyle);
	applyEditStyle();
}

void UTextEdit::setValue(Binding::Value* newValue)
{
	if(isEditing())
		return;
	UTextDisplay::setValue(newValue);
}

int32 UTextEdit::fieldKind() const
{
	if(isTypeOf("UKeyCode"))
		return UI::Platform::kKeyCode;
	if(isTypeOf("UPasswordDisplay"))
		return UI::Platform::kSecure;
	return UI::Platform::kPlain;
}

void UTextEdit::getFieldText(String& text) const
{
	text.assign(u"");
	if(!field)
		return;
	uint32 length = 0;
	field->getText(nullptr, &length);
	std::vector<char16> buffer(size_t(length) + 1, 0);
	uint32 copied = length;
	field->getText(buffer.data(), &copied);
	buffer[length] = 0;
	text.assign(buffer.data());
}

void UTextEdit::showInField(const char16* text)
{
	if(!field)
		return;
	std::u16string copy(text ? text : u"");
	field->setText(copy.c_str(), uint32(copy.size()));
}

void UTextEdit::getText(String& text)
{
	if(isEditing())
	{
		getFieldText(text);
		return;
	}
	UTextDisplay::getText(text);
}

void UTextEdit::setTextFromString(const char16* text)
{
	if(isEditing())
		showInField(text);
	else
		applyText(text);
}

void UTextEdit::beginEdit()
{
	if(!isEditing() && getValue()->isEnabled())
		showPlatformEdit();
}

bool UTextEdit::acceptsFocusRequest(uint32 request)
{
	if(request == UTextEditDetail::kFocusRequestEdit && (getStyle() & kNoRightClick))
		return false;
	return isFocusEnabled();
}

Rect UTextEdit::getEditRect()
{
	const Rect client = getClientBounds();
	GTK::Font::Metrics metrics = (ownFlags & 0x02 ? ownStyle : getDrawFont()).getMetrics();
	const int32 line = metrics.height;
	int32 top = (client.getHeight() - line) / 2;
	if(alignment & kAlignTop)
		top = 0;
	else if(alignment & kAlignBottom)
		top = client.getHeight() - line + metrics.descent;
	return Rect(0, top, client.getWidth(), top + line);
}

bool UTextEdit::showPlatformEdit()
{
	using namespace UI::Platform;
	if(isEditing() || !getWindow())
		return false;
	IControlFactory* factory = getControlFactory();
	IPtr<ITextEditField> made = factory ? owned(factory->createTextEditField(TextEditFieldStyle(fieldKind()))) : nullptr;
	if(!made)
		return false;
	IPtr<UTextEdit> keep(this);

	// The field's colours; a text colour too close to the background gets black or white.
	const GTK::Font& font = getDrawFont();
	GTK::Color text = font.getColor();
	// An empty field draws its placeholder faded; what is typed is text, drawn in full.
	String shown;
	bool placeholderShown = false;
	getTextToDraw(shown, placeholderShown);
	if(placeholderShown)
		text.alpha = 0xFFFF;
	GTK::Color back = scheme().getColor(12).getColor();
	if(text.getDistance(back) < 0.5f)
		back = GTK::Color(text.isBrighterThan(0.45f) ? GTK::kBlackColor : GTK::kWhiteColor);
	made->setColors(text.toARGB(), back.toARGB(), nullptr, nullptr);
	String current;
	UTextDisplay::getText(current);
	std::u16string initial = UTextEditDetail::textOf(current);
	made->setText(initial.c_str(), uint32(initial.size()));
	made->setFont(font.getFontFace());
	made->setAlignment(alignment == 0 ? 1 : (alignment == kAlignRight ? 2 : 0));
	made->setHorizontalOffset(getTextInset());

	void* object = nullptr;
	if(made->queryInterface(IPlugView::iid, &object) != ResultOk || !object)
		return false;
	IPtr<IPlugView> plugView = owned(static_cast<IPlugView*>(object));
	UView* wrapper = UPlugView::createForPlatformView(plugView, 1.0);
	if(!wrapper)
		return false;
	wrapper->setAttachFlags(0xF00);
	if(UPlugView* plugHost = castTo<UPlugView>(wrapper))
		plugHost->setPlugHandlesRedraw(false);
	Rect rect = getEditRect();
	object = nullptr;
	if(made->queryInterface(IOptimalControlSize::iid, &object) == ResultOk && object)
	{
		IPtr<IOptimalControlSize> optimal = owned(static_cast<IOptimalControlSize*>(object));
		PlugViewRect size{0, 0, rect.getWidth(), rect.getHeight()};
		plugView->applySize(&size);
		PlugViewRect best{0, 0, rect.getWidth(), rect.getHeight()};
		if(optimal->getOptimalSize(best) == ResultOk &&
		   (best.left != 0 || best.top != 0 || best.right != rect.getWidth() || best.bottom != rect.getHeight()))
		{
			const Point origin(rect.left, rect.top);
			rect = Rect(origin.x + best.left, origin.y + best.top, origin.x + best.right, origin.y + best.bottom);
		}
	}
	wrapper->setRect(rect, false);
	addView(wrapper);
	host = wrapper;
	made->setSelection(0, uint32(initial.size()));

	UView* wrapperView = wrapper;
	IPtr<TextEditFieldListener> made_listener = owned(new TextEditFieldListener(
	    [this](ITextEditField* from, const KeyCode& key) { return filterKey(from, key); },
	    [this](ITextEditField* from) { onTextChanged(from); },
	    [this, wrapperView](IPlugView*, bool focused) {
		    if(host == wrapperView)
			    followFocus(focused);
	    }));
	made->setListener(made_listener);
	field = made;
	listener = made_listener;

	if(UPlugView* plugHost = castTo<UPlugView>(wrapper))
		plugHost->focusGained();
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->setEditControl(this);
	return true;
}

void UTextEdit::followFocus(bool focused)
{
	UDesktop* desktop = UDesktop::getInstance();
	if(!desktop || !host)
		return;
	if(focused)
	{
		if(desktop->getDesktopFocusView() != this)
			desktop->chaseFocusFromView(host);
	}
	else if(desktop->getDesktopFocusView() == host)
		desktop->releaseFocus();
}

bool UTextEdit::filterKey(UI::Platform::ITextEditField* from, const UI::Platform::KeyCode& key)
{
	if(!isEditing())
		return false;
	const UKeyCode code(key.character, key.virtualKey, key.modifiers);
	// A running completion sees every key first.
	if(UAutoCompleteController::handleKey(this, code))
		return true;
	// What is typed into the platform's field never reaches the view's own key handling, so
	// its listeners (a popup's Down Arrow into its list) hear it here; Return and Enter reach
	// them once the text is committed.
	if(code.virtualKey != UTextEditDetail::kReturnKey && code.virtualKey != UTextEditDetail::kEnterKey &&
	   tellKeyListeners(code))
		return true;
	return handleKey(code);
}

bool UTextEdit::tellKeyListeners(const UKeyCode& key)
{
	UViewCore* viewCore = getCore();
	return viewCore && UI::ViewContext::dispatchKey(*viewCore, UI::KeyEvent::kKeyDown, 0, key.getRaw());
}

void UTextEdit::onTextChanged(UI::Platform::ITextEditField* from)
{
	if(!(getStyle() & kLiveUpdate) || !isEditing())
		return;
	String text;
	getFieldText(text);
	getValue()->fromString(text.text16());
}

void UTextEdit::endEdit(bool commit, bool byKey)
{
	IPtr<UTextEdit> keep(this);
	if(UDesktop* desktop = UDesktop::getInstance())
		if(desktop->getEditControl() == this)
			desktop->setEditControl(nullptr);
	const bool wasEditing = isEditing();
	String text;
	bool changed = false;
	if(wasEditing && commit)
	{
		getFieldText(text);
		const int32 style = getStyle();
		if((style & kAlwaysApply) || (byKey && !(style & kLiveUpdate)))
			changed = true;
		else
		{
			String current;
			UTextDisplay::getText(current);
			changed = text.compare(current) != 0;
		}
	}
	if(wasEditing)
	{
		// Both stay referenced here until the step is over: the field may be calling us.
		IPtr<UI::Platform::ITextEditField> closing = field;
		IPtr<TextEditFieldListener> closingListener = listener;
		closing->setListener(nullptr);
		closingListener->detach();
		field = nullptr;
		listener = nullptr;
		host = nullptr;
		std::vector<UView*> plugViews;
		for(UView* child = getFirstChild(); child; child = getNextChild(child))
			if(castTo<UPlugView>(child))
				plugViews.push_back(child);
		for(UView* child : plugViews)
			if(removeView(child))
				child->release();
		UAutoCompleteController::end(this);
	}
	if(changed)
		applyText(text.text16());
	if(wasEditing)
		FObject::changed(1);
	invalid();
}

void UTextEdit::applyText(const char16* text)
{
	Binding::Value* value = getValue();
	if(!value->isEnabled())
		return;
	IPtr<Binding::Value> keep(value);
	const bool brackets = value->isEditBracketed();
	if(brackets)
		value->beginEdit();
	value->fromString(text);
	String shown;
	value->toString(shown);
	if(shown.compare(String(text ? text : u"")) != 0)
	{
		if(isEditing())
			showInField(shown.text16());
		else
			value->fromString(shown.text16());
	}
	if(brackets)
		value->endEdit(true);
}

bool UTextEdit::handleKey(const UKeyCode& key)
{
	using namespace UTextEditDetail;
	IPtr<UTextEdit> keep(this);
	UWindow* window = getWindow();
	switch(key.virtualKey)
	{
	case kReturnKey:
	case kEnterKey:
		endEdit(true, true);
		// A listener that takes the key (a dialog confirming, a popup choosing) acts on the
		// committed text, instead of the window.
		if(tellKeyListeners(key))
			return true;
		if(window)
		{
			IPtr<UWindow> keepWindow(window);
			if(window->isTypeOf("UModalDialog") && (window->getStyle() & 0x80000000u))
				window->onKeyDown(key);
			else if(getStyle() & kKeysCloseWindow)
				window->closeDeferred();
		}
		return true;
	case kEscapeKey:
		endEdit(false, false);
		if(window)
		{
			if(getStyle() & kKeysCloseWindow)
				window->closeDeferred();
			else
				window->setFocusView(nullptr);
		}
		return true;
	case kUpKey:
	case kDownKey:
	{
		Binding::Value* value = getValue();
		const int32 type = value->getType();
		if((isEditing() || key.modifiers == UKeyCode::kOption) && (type == 2 || type == 3))
		{
			if(key.virtualKey == kUpKey)
				value->increment();
			else
				value->decrement();
			return true;
		}
		if(UView* parent = getParent())
			return parent->onKeyDown(key);
		return false;
	}
	default:
		return false;
	}
}

bool UTextEdit::onKeyDown(const UKeyCode& key)
{
	if(isEditing())
		return false;
	if(handleKey(key))
		return true;
	return UTextDisplay::onKeyDown(key);
}

bool UTextEdit::onMouseDown(const Point& where)
{
	const int32 style = getStyle();
	const uint32 buttons = getMouseButtons();
	const bool right = (buttons & 4) != 0;
	if((style & kDoubleClickOpens) && !right)
	{
		UWindow* window = getWindow();
		if(!window || window->getClickCount() != 2)
			return false;
	}
	if((style & kNoRightClick) && right)
		return false;
	if((style & kRightClickOpens) && !right)
		return false;
	if(!isEditing())
	{
		UDesktop* desktop = UDesktop::getInstance();
		if(desktop && desktop->getDesktopFocusView() == this)
			showPlatformEdit();
		else if(UWindow* window = getWindow())
			window->setFocusView(this);
	}
	return true;
}

void UTextEdit::focusGained()
{
	if(!isEditing() && getValue()->isEnabled())
		showPlatformEdit();
}

void UTextEdit::focusLost()
{
	commitEdit();
}

UView* UTextEdit::getFocusableView()
{
	return isEditing() && host ? host : this;
}

bool UTextEdit::removed(UView* parent)
{
	if(isEditing())
		endEdit(false, false);
	return UTextDisplay::removed(parent);
}

int32 UTextEdit::draw(const Rect& updateRect)
{
	UTextDisplay::draw(updateRect);
	return 1;
}

void UTextEdit::update(CmObject* changed, int32 message)
{
	if(message == 1 && changed == getValue() && isEditing())
	{
		String shown, typed;
		getValue()->toString(shown);
		getFieldText(typed);
		if(typed.compare(shown) != 0)
			showInField(shown.text16());
		displayedText.assign(shown.text16());
		return;
	}
	UTextDisplay::update(changed, message);
}

int32 UTextEdit::notify(FMessage* message)
{
	using namespace UTextEditDetail;
	if(nameIs(message, "Wheel"))
	{
		if(UAutoCompleteController::forwardWheel(this, message))
			return 1;
		return UControl::notify(message);
	}
	if(nameIs(message, "SyncValue"))
	{
		if(isEditing())
		{
			String text;
			getFieldText(text);
			getValue()->fromString(text.text16());
		}
		return 1;
	}
	if(isEditing())
	{
		if(nameIs(message, "MenuSelect"))
			return 1;
		if(nameIs(message, "MenuCanSelect"))
		{
			int64 tag = 0;
			if(message->getInt("Tag", tag) == ResultOk && tag >= 9 && tag <= 16)
				return 1;
		}
	}
	return UTextDisplay::notify(message);
}

void UTextEdit::setSelection(int32 start, int32 end)
{
	if(field && start >= 0 && end >= start)
		field->setSelection(uint32(start), uint32(end - start));
}

bool UTextEdit::getSelection(int32& start, int32& end) const
{
	if(!field)
		return false;
	int32 length = 0;
	if(field->getSelection(&start, &length) != ResultOk)
		return false;
	end = start + length;
	return true;
}

} // namespace Quillmark
