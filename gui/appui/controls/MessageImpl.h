#pragma once
// The message a custom control offers its receiver for one press or context menu, built on the
// stack for that offer. It watches the control and its window while it lives and forgets
// either as soon as it goes away, so that a receiver that closes the window reads null.

#include "base/values/Value.h"
#include "core/IReference.h"
#include "gui/appui/controls/IMessage.h"
#include "ui/context/ViewListeners.h"

#include <string>

namespace Quillmark::AppUI {

class IConnect;

namespace Controls {

class MessageImpl : public IMessage, public UI::ViewAdapter<UI::IViewListener>
{
public:
	explicit MessageImpl(IConnect& connect);
	~MessageImpl() override;
	MessageImpl(const MessageImpl&) = delete;
	MessageImpl& operator=(const MessageImpl&) = delete;

	// Lives on the stack: no counting.
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }

	bool hasControl() const override { return control != nullptr; }
	std::string_view getId() const override { return id; }
	Binding::Value* getValue() const override;
	UWindow* getWindow() const override { return window; }
	UView* getControl() const override { return control; }
	Rect getScreenRect() const override { return screenRect; }
	Rect getWindowRect() const override { return windowRect; }
	bool getPartScreenRect(uint8 part, Rect& rect) const override;
	bool getPartWindowRect(uint8 part, Rect& rect) const override;
	IParams* getParams() const override;
	bool isParam(uint32 index, std::string_view text) const override;

	void viewRemoving(const UI::ViewEvent& event) override { forget(event); }
	void viewRemoved(const UI::ViewEvent& event) override { forget(event); }
	void viewDestroyed(const UI::ViewEvent& event) override { forget(event); }

private:
	std::string id;
	IPtr<Binding::Value> value;
	Core::ReferencePtr<IParams> params;
	UWindow* window = nullptr;
	UView* control = nullptr;
	Rect screenRect;
	Rect windowRect;

	void forget(const UI::ViewEvent& event);
	bool partRect(uint8 part, bool onScreen, Rect& rect) const;
};

} // namespace Controls
} // namespace Quillmark::AppUI
