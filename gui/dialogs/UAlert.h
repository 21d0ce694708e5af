#pragma once
// The skin-drawn alert box: a modal message with the icon of its kind, a text or a view of the
// caller's, up to three buttons and an optional "don't show again" check box. It runs the skin
// template "AlertBox" (a built-in one when the skin lacks it) for a UAlertController. The
// older IAlert interface hands its alerts to whatever alert dialog service is registered.

#include "base/FUnknown.h"
#include "core/AlertDialog.h"
#include "gui/controls/UValueContainer.h"

#include <string>

namespace Quillmark {

class UIWizard;
class UView;

class UAlertController : public UValueContainer
{
public:
	SW_OBJECT_CLASS(UAlertController, UValueContainer)

	enum Kind : int32
	{
		kWarning = 0,
		kQuestion = 1,
		kInformation = 2
	};
	enum Tags : int32
	{
		kMessageTag = 100,
		kButton1Tag = 101,
		kButton2Tag = 102,
		kButton3Tag = 103,
		kNotAgainTag = 104
	};

	// Null button texts make no button (button 1 defaults to "OK"); a message view (held)
	// shows instead of the text.
	UAlertController(int32 kind, const char16* message, UView* messageView, const char16* button1,
	                 const char16* button2, const char16* button3, bool offerNotAgain);
	// A copy with the same texts, view and state, and values of its own.
	UAlertController(const UAlertController& other);
	~UAlertController() override;

	// The box's loop: the button that closed it (1 to 3), 0 for any other end, -1 when the box
	// could not be shown.
	int32 run();
	int32 getResult() const { return result; }
	int32 getKind() const { return kind; }
	// The check box's last state; read after the run.
	bool getNotAgain() const { return notAgain; }

	Binding::Value* getValue(const char8* name) override;
	bool getFlag(const char8* name) override;
	UView* createView(FViewNode* node, UIDescription* description) override;
	UView* verifyView(UView* view, FViewNode* node) override;
	void update(CmObject* changed, int32 message) override;
	CmObject* clone() const override { return new UAlertController(*this); }

	// The texts the check box shows by kind, and the built-in template's wizard.
	static const char16* notAgainText(int32 kind);
	static UIWizard* builtInWizard();

private:
	int32 kind;
	std::u16string message;
	bool hasMessage;
	UView* messageView = nullptr;
	std::u16string buttonTexts[3];
	bool hasButton[3] = {};
	bool offersNotAgain;
	bool notAgain = false;
	int32 result = 0;

	void makeValues();
};

namespace UAlert {

// The alert dialog service on the skin-drawn box.
class DialogImpl : public ::Quillmark::Alert::IDialog
{
public:
	virtual ~DialogImpl() = default;
	// The button pressed (1 to 3), 0 for any other end; -1 with nothing shown when there is
	// neither a message nor a message view (the accessory view, else the callback).
	::Quillmark::Alert::Result run(const ::Quillmark::Alert::Configuration& configuration) override;
};

// Registers a DialogImpl as the alert dialog service when none is registered.
void registerDialog(Core::IComponentRegistry& registry);

} // namespace UAlert

// The older alert interface, created by ClassFactory under its interface id.
class IAlert : public FUnknown
{
public:
	SW_INTERFACE_IID(0x37BDB6A1, 0x65FB4994, 0x98860454, 0x9461A2BB)

	// A warning; the button pressed (1 to 3), else 0.
	virtual int32 alert(const char16* message, const char16* button1, const char16* button2, const char16* button3) = 0;
	// A question; with a not-again pointer the option is offered and its state written back.
	virtual int32 ask(const char16* message, const char16* button1, const char16* button2, const char16* button3,
	                  bool* notAgain) = 0;

protected:
	~IAlert() = default;
};

// One static object; its count never reaches 0.
class UAlertImp : public IAlert
{
public:
	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }

	int32 alert(const char16* message, const char16* button1, const char16* button2, const char16* button3) override;
	int32 ask(const char16* message, const char16* button1, const char16* button2, const char16* button3,
	          bool* notAgain) override;

	static UAlertImp& instance();
	// The class record's create function: null while modal loops are blocked.
	static FUnknown* create();
};

} // namespace Quillmark
