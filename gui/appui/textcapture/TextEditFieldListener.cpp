/*
 * Relays the platform field's callbacks to the callables given at construction until detach
 * empties them. Each relay calls a local copy, because detach may run inside the call and would
 * otherwise destroy the std::function that is executing.
 */
#include "gui/appui/textcapture/TextEditFieldListener.h"

#include "gui/app/UController.h"
#include "gui/menus/UKeyCode.h"
#include "ui/platform/IPlugView.h"

namespace Quillmark::AppUI::TextCapture {

// Only FUnknown is answered; any other interface id is refused.
tresult TextEditFieldListener::queryInterface(const FUID& iid, void** object)
{
	if(iid == FUnknown::iid)
		return answer(static_cast<FUnknown*>(this), object);
	return refuse(object);
}

// From here on focus and text callbacks do nothing and key-down answers false.
void TextEditFieldListener::detach()
{
	textCallable = nullptr;
	keyCallable = nullptr;
	focusCallable = nullptr;
}

void TextEditFieldListener::onFocusChanged(IPlugView* sender, bool focused)
{
	IPtr<TextEditFieldListener> keep(this);
	if(FocusCallable callable = focusCallable)
		callable(sender, focused);
}

void TextEditFieldListener::onTextChanged(UI::Platform::ITextEditField* field)
{
	IPtr<TextEditFieldListener> keep(this);
	IPtr<UI::Platform::ITextEditField> keepField(field);
	if(TextCallable callable = textCallable)
		callable(field);
}

bool TextEditFieldListener::onKeyDown(UI::Platform::ITextEditField* field, const UI::Platform::KeyCode& key)
{
	IPtr<TextEditFieldListener> keep(this);
	IPtr<UI::Platform::ITextEditField> keepField(field);
	// The copy holds the agent while the capture it runs ends.
	KeyCallable callable = keyCallable;
	// Calling an empty std::function throws, so a detached listener reports the key as not
	// handled.
	return callable ? callable(field, key) : false;
}

bool TextEditFieldListener::onKeyUpOrModifiers(UI::Platform::ITextEditField*, const UI::Platform::KeyCode& key)
{
	IPtr<TextEditFieldListener> keep(this);
	UController::instance().keyUp(UKeyCode(key.character, key.virtualKey, key.modifiers));
	return true;
}

} // namespace Quillmark::AppUI::TextCapture
