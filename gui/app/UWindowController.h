#pragma once
// A controller a skin attaches to a window's content so that its buttons, switches and text
// displays bind to the window itself: minimise, maximise, close, title and opacity are offered
// as named values, which the window's own messages keep current.

#include "gui/skin/IController.h"

namespace Quillmark {

class UWindow;

namespace Binding {
class IntValue;
class StringValue;
class Value;
} // namespace Binding

class UWindowController : public FController
{
public:
	SW_OBJECT_CLASS(UWindowController, FController)

	// Tags under which the values reach update.
	enum ValueTag : int32
	{
		kMinimizeTag = 0,
		kMaximizeTag = 1,
		kCloseTag = 2,
		kOpacityTag = 3
	};

	UWindowController();
	// A copy has values of its own (with the original's current states) that answer to the
	// copy; sharing them would let the copy's controls drive the original's window.
	UWindowController(const UWindowController& other);
	UWindowController& operator=(const UWindowController&) = delete;
	~UWindowController() override;

	CmObject* clone() const override { return new UWindowController(*this); }

	Binding::Value* getValue(const char8* name) override;
	int32 notify(FMessage* message) override;
	using CmObject::update;
	void update(CmObject* changed, int32 message) override;

	// The object whose window this controller drives; not owned.
	void setOwner(IController* newOwner) { owner = newOwner; }
	IController* getOwner() const { return owner; }
	// The first desktop window whose controller is the owner; null without an owner.
	UWindow* getWindow() const;

private:
	void makeValues(const UWindowController* original);

	Binding::Value* minimizeValue = nullptr;
	Binding::Value* maximizeValue = nullptr;
	Binding::Value* closeValue = nullptr;
	Binding::StringValue* titleValue = nullptr;
	Binding::IntValue* opacityValue = nullptr;
	IController* owner = nullptr;
};

} // namespace Quillmark
