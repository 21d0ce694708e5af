#pragma once
// The listener a capture hands to the platform's text field: it passes the field's focus, text
// and key callbacks on to three callables. Every callback holds the listener, the field and the
// callable's own captures until it returns, so a Return that ends the capture inside the field's
// own key callback releases nothing that still runs.

#include "ui/platform/ITextControls.h"
#include "ui/platform/IWindowPeer.h"

#include <functional>

namespace Quillmark::AppUI::TextCapture {

class TextEditFieldListener final : public UI::Platform::CountedPlatformObject<UI::Platform::ITextEditFieldListener>
{
public:
	using TextCallable = std::function<void(UI::Platform::ITextEditField*)>;
	using KeyCallable = std::function<bool(UI::Platform::ITextEditField*, const UI::Platform::KeyCode&)>;
	using FocusCallable = std::function<void(FUnknown*, bool)>;

	TextEditFieldListener(TextCallable text, KeyCallable key, FocusCallable focus)
	: textCallable(std::move(text)), keyCallable(std::move(key)), focusCallable(std::move(focus))
	{
	}

	tresult queryInterface(const FUID& iid, void** object) override;
	void onFocusChanged(IPlugView* sender, bool focused) override;
	void onTextChanged(UI::Platform::ITextEditField* field) override;
	bool onKeyDown(UI::Platform::ITextEditField* field, const UI::Platform::KeyCode& key) override;
	// Offers the key to the controller's key-up dispatch and lets it through to the field.
	bool onKeyUpOrModifiers(UI::Platform::ITextEditField* field, const UI::Platform::KeyCode& key) override;

	// The capture is over: the callables and what they hold go.
	void detach();

private:
	TextCallable textCallable;
	KeyCallable keyCallable;
	FocusCallable focusCallable;
};

} // namespace Quillmark::AppUI::TextCapture
