#pragma once
// The adaptor of a control bound to a value: the field shows the value's text, a commit parses
// the typed text into the value inside one edit, and a change of the value made elsewhere while
// the field is open shows in the field (unless every keystroke commits). The value behind a
// value proxy is the one edited.

#include "base/FObject.h"
#include "base/values/Value.h"
#include "gui/appui/textcapture/Adaptor.h"

namespace Quillmark::AppUI::TextCapture {

class ControlAdaptor : public Adaptor
{
public:
	ControlAdaptor(UView* view, Binding::Value* value);
	~ControlAdaptor() override;

	IPtr<UView> getView(Agent& agent) override;
	Rect getEditRect(Agent& agent) override;
	bool canStart(Agent& agent) override;
	void started(Agent& agent) override;
	void stopped(Agent& agent) override;
	bool handleKey(Agent& agent, const UI::Platform::KeyCode& key) override;
	void getText(Agent& agent, std::u16string& text, bool byReturn) override;
	void setText(Agent& agent, const char16* text, uint32 length) override;
	void refresh(Agent& agent) override;

	Binding::Value* getValue() const { return value; }

	// Hears the value while a capture runs; forgets it when the value goes.
	class ValueListener : public FObject
	{
	public:
		ValueListener(ControlAdaptor* adaptor, Agent* agent, Binding::Value* value);
		~ValueListener() override;

		void update(FUnknown* changed, int32 message) override;

	private:
		ControlAdaptor* adaptor;
		Agent* agent;
		Binding::Value* value;
		void unregister();
	};

private:
	IPtr<UView> view;
	IPtr<Binding::Value> value;
	IPtr<ValueListener> listener;

	void setProductEditing(bool on);
	std::u16string valueText();
};

} // namespace Quillmark::AppUI::TextCapture
