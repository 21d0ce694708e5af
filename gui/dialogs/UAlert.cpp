/*
 * Shows alert boxes with up to three buttons and reports which one was pressed. DialogImpl turns a
 * configuration into a UAlertController, whose run() opens the "AlertBox" template and waits for
 * it to end. While the box is built the template takes its flags, values and views from the
 * controller; a press comes back through update(), which stores the button's number and closes the
 * window. Buttons count from 1, and -1 stands for a box nobody answered. The older interface goes
 * through Alert::show and turns everything but 1 to 3 into 0.
 */
#include "gui/dialogs/UAlert.h"

#include "base/ClassFactory.h"
#include "base/values/StringValue.h"
#include "components/TranslatedString.h"
#include "core/ComponentRegistry.h"
#include "core/WaitStatus.h"
#include "graphics/UBitmap.h"
#include "gui/app/UApplication.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextView.h"
#include "gui/dialogs/UImageView.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"
#include "platform/flatcanvas/IPlatformBitmap.h"
#include "ui/context/Context.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/PlatformServices.h"

#include <cstring>
#include <memory>

namespace Quillmark {

namespace AlertDetail {

constexpr int32 kDialogStyle = 1024;
constexpr int32 kMessageStyle = 0x4001;
constexpr int32 kMessageMaxWidth = 800;

// The names here are a contract with the controller: conditions are answered by getFlag(),
// controls bind to the values of makeValues(), and createView() knows "icon" and "message".
// Renaming one means changing both sides. With two buttons, button2 stands directly left of
// button1. With three, button2 moves to the left side of the box, and button3 and button1 stay on
// the right.
const char8* const kAlertTemplate =
    "<skin><templates>"
    "<template name=\"AlertBox\" attach=\"all\" scheme=\"legacyscheme\">"
    " <rowcol style=\"vertical equalsize\" spacing=\"0,0,0,0\">"
    "  <rowcol style=\"horizontal\" margin=\"0\" spacing=\"20-scheme.margin,20-scheme.margin,0,0\">"
    "   <view name=\"icon\" size=\"0,0,64,64\"/>"
    "   <rowcol style=\"horizontal\" spacing=\"0,0,0,0\" >"
    "    <rowcol style=\"vertical|equalsize\" spacing=\"20,0,0,0\" >"
    "     <variant condition=\"hasMessageView\"> <view name=\"message\"/> </variant>"
    "     <variant condition=\"NOT hasMessageView\">"
    "      <textview name=\"message\" size=\"0,0,200,64\" style=\"auto-size\" just=\"left top\"/>"
    "     </variant>"
    "     <variant condition=\"hasNotAgainOption\">"
    "      <checkbox name=\"notAgain\" size=\"0,0,128,scheme.buttonheight\"/>"
    "     </variant>"
    "    </rowcol>"
    "   </rowcol>"
    "  </rowcol>"
    "  <rowcol style=\"horizontal\" spacing=\"7,5,0,0\" >"
    "   <variant condition=\"hasButton2 AND hasButton3\">"
    "    <rowcol style=\"horizontal\" spacing=\"0,0,0,0\" >"
    "     <view name=\"placeholder\" size=\"0, 0, 84, 10\" attach=\"left\" />"
    "     <button name=\"button2\" />"
    "    </rowcol>"
    "   </variant>"
    "   <rowcol style=\"horizontal\" spacing=\"0,0,0,0\" attach=\"right\">"
    "    <variant condition=\"hasButton2 AND NOT hasButton3\"> <button name=\"button2\" /> </variant>"
    "    <variant condition=\"hasButton3\"> <button name=\"button3\" /> </variant>"
    "    <button name=\"button1\" style=\"default\" />"
    "   </rowcol>"
    "  </rowcol>"
    " </rowcol>"
    "</template>"
    "</templates></skin>";

// A static inside the function is built on the first call, so the text can be used by other static
// initialisers whatever their order. The three texts below work the same way.
const TranslatedString& okText()
{
	static const TranslatedString text(u"OK", "Alert");
	return text;
}

const TranslatedString& notAgainWarning()
{
	static const TranslatedString text(u"Please, don't display this warning again.", "Alert");
	return text;
}

const TranslatedString& notAgainQuestion()
{
	static const TranslatedString text(u"Please, don't ask again.", "Alert");
	return text;
}

const TranslatedString& notAgainInformation()
{
	static const TranslatedString text(u"Please, don't show this message again.", "Alert");
	return text;
}

// Going through CmObject gives the same FUnknown pointer each time. makeValues() registers it as
// the listener and verifyView() compares against it, so both must use this function.
FUnknown* selfOf(CmObject* object)
{
	return object;
}

const char8* iconName(int32 kind)
{
	switch(kind)
	{
	case UAlertController::kWarning: return "kIconExclamation";
	case UAlertController::kQuestion: return "kIconQuestion";
	// Information and any unknown kind share this icon.
	default: return "kIconAsterisk";
	}
}

// The platform's icon of the kind as a bitmap, with one reference for the caller; null when
// the platform has none.
UBitmap* platformIcon(int32 kind)
{
	UI::Platform::IIconFactory* icons = UI::Platform::getFactory()->getIconFactory();
	if(!icons)
		return nullptr;
	IPtr<FUnknown> icon = owned(icons->createIcon(iconName(kind)));
	if(!icon)
		return nullptr;
	Graphics::IPlatformBitmap* bitmap = nullptr;
	// Success with a null pointer counts as failure too.
	if(icon->queryInterface(Graphics::IPlatformBitmap::iid, reinterpret_cast<void**>(&bitmap)) != ResultOk || !bitmap)
		return nullptr;
	// queryInterface() handed over a reference, which `held` gives back on every way out. The
	// caller receives only the reference of the new UBitmap.
	IPtr<Graphics::IPlatformBitmap> held = owned(bitmap);
	auto* wrapped = new UBitmap(held.get(), 1.0);
	if(!wrapped->isValid())
	{
		wrapped->release();
		return nullptr;
	}
	return wrapped;
}

bool hasTemplate(UIWizard* wizard, const char8* name)
{
	// A missing wizard or description counts as a missing template, which sends run() to the
	// built-in one.
	UIDescription* description = wizard ? wizard->getDescription() : nullptr;
	return description && description->getTemplate(name);
}

} // namespace AlertDetail

// ---- UAlertController ----

UAlertController::UAlertController(int32 alertKind, const char16* text, UView* view, const char16* button1,
                                   const char16* button2, const char16* button3, bool offerNotAgain)
: kind(alertKind), message(text ? text : u""), hasMessage(text != nullptr), messageView(view),
  offersNotAgain(offerNotAgain)
{
	// The view is counted by hand: each constructor takes a reference and the destructor gives it
	// back.
	if(messageView)
		messageView->addRef();
	// The first button is always there and reads OK when no text is given. The others exist only
	// with a text pointer: null, u"Cancel", null gives OK and Cancel. An empty string that is not
	// null still makes a button.
	const char16* texts[3] = {button1 ? button1 : AlertDetail::okText().text(), button2, button3};
	for(int32 index = 0; index < 3; index++)
	{
		hasButton[index] = texts[index] != nullptr;
		buttonTexts[index] = texts[index] ? texts[index] : u"";
	}
	makeValues();
}

UAlertController::UAlertController(const UAlertController& other)
: UValueContainer(), kind(other.kind), message(other.message), hasMessage(other.hasMessage),
  messageView(other.messageView), offersNotAgain(other.offersNotAgain), notAgain(other.notAgain), result(other.result)
{
	if(messageView)
		messageView->addRef();
	for(int32 index = 0; index < 3; index++)
	{
		hasButton[index] = other.hasButton[index];
		buttonTexts[index] = other.buttonTexts[index];
	}
	// The copy gets values of its own, with itself as their listener, instead of sharing the
	// original's. This comes last because makeValues() reads the button flags copied above.
	makeValues();
}

UAlertController::~UAlertController()
{
	// The values name this object as their listener, so they go while it is still whole.
	removeAll();
	if(messageView)
		messageView->release();
}

void UAlertController::makeValues()
{
	FUnknown* self = AlertDetail::selfOf(this);
	// The tag identifies the value in update() and verifyView(), the name ties it to the control
	// in the template. A value for button 2, button 3 or the check box is made only if the box has
	// that control.
	addValue(self, kButton1Tag, "button1");
	if(hasButton[1])
		addValue(self, kButton2Tag, "button2");
	if(hasButton[2])
		addValue(self, kButton3Tag, "button3");
	if(offersNotAgain)
	{
		Binding::Value* box = addValue(self, kNotAgainTag, "notAgain");
		// A copy of a controller whose box was ticked starts ticked as well.
		box->setValue(notAgain ? 1 : 0);
	}
}

const char16* UAlertController::notAgainText(int32 alertKind)
{
	switch(alertKind)
	{
	case kWarning: return AlertDetail::notAgainWarning().text();
	case kQuestion: return AlertDetail::notAgainQuestion().text();
	default: return AlertDetail::notAgainInformation().text();
	}
}

UIWizard* UAlertController::builtInWizard()
{
	// Made once and kept until the process ends.
	static UIWizard* wizard = [] {
		auto* made = new UIWizard;
		made->parseDescription(AlertDetail::kAlertTemplate);
		return made;
	}();
	return wizard;
}

int32 UAlertController::run()
{
	// Closing the window drops its hold on the controller, but the result is read after that.
	IPtr<UAlertController> keep(this);
	Model::WaitStatusScope notBusy(false, false, false);
	UIWizard* wizard = UIWizard::getInstance();
	// An "AlertBox" template of the current skin wins; the built-in one serves only when the skin
	// has none.
	if(!AlertDetail::hasTemplate(wizard, "AlertBox"))
		wizard = builtInWizard();
	// The template takes margins and the check box height from the current scheme, so this one
	// must stay current until runTemplate() returns.
	UScheme::ScopedCurrent legacy(UIWizard::findScheme("legacyscheme"));
	// Window managers show and list a window by its title: the box carries the application's
	// name.
	UApplication* application = UApplication::getApplication();
	const char16* title = application ? application->getApplicationName().text16() : nullptr;
	// A box that could not be shown was answered by nobody.
	if(!UModalDialog::runTemplate("AlertBox", this, AlertDetail::kDialogStyle, title, wizard))
		return -1;
	// update() stored this while the box was open.
	return result;
}

Binding::Value* UAlertController::getValue(const char8* name)
{
	if(Binding::Value* found = UValueContainer::getValue(name))
		return found;
	// Both names mean the one value kept as "message". If "messageVal" is asked for first, the
	// value is made under "message", and later requests under either name find it. A controller
	// made with a null text offers neither.
	if(!name || !hasMessage || (std::strcmp(name, "message") != 0 && std::strcmp(name, "messageVal") != 0))
		return nullptr;
	// Made on the first ask and kept: every later ask gets the same value.
	if(Binding::Value* made = UValueContainer::getValue("message"))
		return made;
	Binding::Value* text = addStringValue(nullptr, kMessageTag, "message");
	if(auto* string = castTo<Binding::StringValue>(text))
		string->setString(message.c_str());
	return text;
}

bool UAlertController::getFlag(const char8* name)
{
	if(!name)
		return false;
	// The template brings its own buttons, so the standard ones are declined.
	if(std::strcmp(name, "skipAddStandardButtons") == 0)
		return true;
	// The button and check box flags test for the value itself, so the template shows such a
	// control only when there is a value to bind it to.
	if(std::strcmp(name, "hasButton2") == 0)
		return findValue(kButton2Tag) != nullptr;
	if(std::strcmp(name, "hasButton3") == 0)
		return findValue(kButton3Tag) != nullptr;
	if(std::strcmp(name, "hasNotAgainOption") == 0)
		return findValue(kNotAgainTag) != nullptr;
	if(std::strcmp(name, "hasMessageView") == 0)
		return messageView != nullptr;
	if(std::strcmp(name, "isWarning") == 0)
		return kind == kWarning;
	if(std::strcmp(name, "isQuestion") == 0)
		return kind == kQuestion;
	if(std::strcmp(name, "isInformation") == 0)
		return kind == kInformation;
	return false;
}

UView* UAlertController::createView(FViewNode* node, UIDescription* description)
{
	if(!node)
		return nullptr;
	const char8* name = node->getName();
	if(std::strcmp(name, "message") == 0)
	{
		if(messageView)
		{
			// The caller gets a reference of its own; the controller's stays until the destructor
			// releases it.
			messageView->addRef();
			return messageView;
		}
		auto* text = new UTextView(node->getRect(), message.c_str(), AlertDetail::kMessageStyle, nullptr, AlertDetail::kMessageMaxWidth);
		UFont font;
		// A font set around the node in the template wins, then the first font of the "dialog"
		// scheme. With neither, the text view keeps its own.
		if(node->findEnclosingFont(font))
			text->setFont(font);
		else if(UScheme* dialog = UIWizard::findScheme("dialog"))
		{
			if(UFont* role = dialog->getFontObject(0))
				text->setFont(*role);
		}
		return text;
	}
	if(std::strcmp(name, "icon") == 0)
	{
		// The platform may have no icon of this kind; no view is made then.
		IPtr<UBitmap> icon = owned(AlertDetail::platformIcon(kind));
		return icon ? new UImageView(node->getRect(), icon.get()) : nullptr;
	}
	return nullptr;
}

UView* UAlertController::verifyView(UView* view, FViewNode* node)
{
	auto* control = castTo<UControl>(view);
	Binding::Value* value = control ? control->getValue() : nullptr;
	// Only controls bound to one of this controller's own values get a caption here; other views
	// pass through unchanged.
	if(!value || value->getListener() != AlertDetail::selfOf(this))
		return view;
	// The tag minus kButton1Tag is the index into buttonTexts, so the three button tags must stay
	// consecutive. The check box gets the text for the alert's kind only if the template gave it
	// no caption.
	const int32 tag = value->getTag();
	if(tag >= kButton1Tag && tag <= kButton3Tag)
		control->setName(buttonTexts[tag - kButton1Tag].c_str());
	else if(tag == kNotAgainTag && !control->hasName())
		control->setName(notAgainText(kind));
	return view;
}

void UAlertController::update(CmObject* sender, int32 message)
{
	auto* value = castTo<Binding::Value>(sender);
	// Messages from anything but the controller's own values belong to the base class.
	if(!value || !containsValue(value))
	{
		UValueContainer::update(sender, message);
		return;
	}
	const int32 tag = value->getTag();
	// A value of 1 or more is a press; the return to 0 is ignored.
	if(tag >= kButton1Tag && tag <= kButton3Tag && value->getValue() >= 1)
	{
		// Turns the tag into the button's number: kButton1Tag gives 1 and the tag after it gives
		// 2.
		result = tag - kButton1Tag + 1;
		// The window is found through its controller, as none is stored here. Closing is deferred
		// because this runs inside the button's own notification, and the button must not be
		// destroyed under it.
		if(UDesktop* desktop = UDesktop::getInstance())
			if(auto* dialog = castTo<UModalDialog>(desktop->findWindowByController(this)))
				dialog->closeDeferred();
	}
	else if(tag == kNotAgainTag && offersNotAgain)
		notAgain = value->getValue() > 0;
}

// ---- the dialog service ----

namespace UAlert {

::Quillmark::Alert::Result DialogImpl::run(const ::Quillmark::Alert::Configuration& configuration)
{
	::Quillmark::Alert::Result answer;
	// Callers hand their view over either way: as the accessory view, as the platform's alerts
	// take it, or in the callback of the view form of Alert::show.
	FUnknown* given = configuration.getAccessoryView() ? configuration.getAccessoryView() : configuration.getCallback();
	// With neither a view nor a text there is nothing to show, so the untouched answer goes back
	// without a box.
	if(!given && configuration.message.empty())
		return answer;
	// A callback that is not a view gives null here, and the box then shows the message text.
	UView* view = castTo<UView>(given ? CmObject::fromUnknown(given) : nullptr);
	// Kinds other than 0 and 1 all become information, so 2 and 7 look the same.
	const int32 kind = configuration.kind == 0   ? UAlertController::kWarning
	                   : configuration.kind == 1 ? UAlertController::kQuestion
	                                             : UAlertController::kInformation;
	// The controller reads null as "not given". An empty first text therefore becomes OK, and an
	// empty second or third text makes no button.
	auto textOf = [](const std::u16string& text) { return text.empty() ? nullptr : text.c_str(); };
	// On the heap: the dialog window holds it as its controller while the box is up.
	IPtr<UAlertController> controller =
	    owned(new UAlertController(kind, configuration.message.c_str(), view, textOf(configuration.firstButton),
	                               textOf(configuration.secondButton), textOf(configuration.thirdButton),
	                               configuration.showSuppression != 0));
	const int32 result = controller->run();
	// Results outside 0 to 3 are reported as -1, the answer for a box nobody answered.
	answer.answer = result >= 0 && result <= 3 ? result : -1;
	// The state is written only when the check box was offered; otherwise the answer keeps its
	// default.
	if(configuration.showSuppression)
		answer.suppressionState = controller->getNotAgain() ? 1 : 0;
	return answer;
}

void registerDialog(Core::IComponentRegistry& registry)
{
	const char8* name = ::Quillmark::Alert::IDialog::interfaceName;
	// A dialog already registered under this name stays in place, so another call adds nothing.
	if(UI::ContextDetail::findExactly(registry, name))
		return;
	auto* dialog = new DialogImpl;
	// The record keeps the object as a bare void pointer, made from an IDialog pointer. The
	// deleter must cast back to IDialog first and only then to DialogImpl, since the two addresses
	// may differ.
	registry.set(Core::ProviderRecord(name, static_cast<::Quillmark::Alert::IDialog*>(dialog), [](void* object) {
		delete static_cast<DialogImpl*>(static_cast<::Quillmark::Alert::IDialog*>(object));
	}));
}

} // namespace UAlert

// ---- the older interface ----

namespace AlertDetail {

int32 answerOf(int32 result)
{
	// The older interface has no -1: an unanswered box gives 0, while button 2 stays 2.
	return result >= 1 && result <= 3 ? result : 0;
}

} // namespace AlertDetail

tresult UAlertImp::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	// No reference is counted here; create() hands out the static object of instance(), which
	// lives until the process ends.
	if(iid == IAlert::iid || iid == FUnknown::iid)
	{
		*object = static_cast<IAlert*>(this);
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

int32 UAlertImp::alert(const char16* message, const char16* button1, const char16* button2, const char16* button3)
{
	// Without a text no box is shown, and the answer is the same 0 as for an unanswered one.
	if(!message)
		return 0;
	return AlertDetail::answerOf(::Quillmark::Alert::show(UAlertController::kWarning, message, button1, button2, button3));
}

int32 UAlertImp::ask(const char16* message, const char16* button1, const char16* button2, const char16* button3,
                     bool* notAgain)
{
	if(!message)
		return 0;
	return AlertDetail::answerOf(
	    ::Quillmark::Alert::show(UAlertController::kQuestion, message, button1, button2, button3, notAgain));
}

UAlertImp& UAlertImp::instance()
{
	static UAlertImp alert;
	return alert;
}

FUnknown* UAlertImp::create()
{
	// While idle processing is suspended no alert object is handed out, so whoever asks for one
	// must expect null.
	if(UController::instance().isIdleSuspended())
		return nullptr;
	return static_cast<IAlert*>(&instance());
}

namespace AlertDetail {

// The class record below takes the address of this id, so it needs static storage. Standing first,
// it is also initialised first.
const FUID kAlertInterfaceId = IAlert::iid;
// No name: the class is found by the interface id alone.
const MetaClass alertClassRecord(nullptr, &UAlertImp::create, &kAlertInterfaceId);

// The texts exist from the start, as translations expect them.
const bool textsMade = [] {
	// The OK text is not made here; it is built by the first alert that gives no text for its
	// first button.
	notAgainWarning();
	notAgainQuestion();
	notAgainInformation();
	return true;
}();

} // namespace AlertDetail

} // namespace Quillmark
