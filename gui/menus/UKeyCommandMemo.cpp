/*
 * Shows a command's translated "category - name" on the left and its keys on the right, and opens
 * the key commands dialog on a click. The command pointer is changed through setCommand() alone,
 * which keeps the reference count right for the constructors, attached() and the destructor.
 * Attachment looks up a command that is still unset, then builds the label, then sizes the view to
 * both texts. The keys are not stored: draw() and sizeToFit() ask the command manager each time,
 * so changed keys appear at the next draw, while the width follows only when sizeToFit() runs
 * again.
 */
#include "gui/menus/UKeyCommandMemo.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/Saturate.h"
#include "components/TranslatedString.h"
#include "components/Translator.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/commands/GCommand.h"
#include "gui/commands/GCommandManager.h"
#include "gui/undo/GAction.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

namespace UKeyCommandMemoDetail {

constexpr const char8* kKeyCommandsCategory = "Edit";
constexpr const char8* kKeyCommandsName = "Key Commands";

String translated(const String& text)
{
	// Falls back to the source text when there is no translator or it answers null, so a label
	// part is not lost for want of a translation.
	String wide(text);
	const char16* units = wide.text16();
	Translator* translator = Translator::instance();
	const char16* result = translator ? translator->translate16(units) : nullptr;
	return String(result ? result : units);
}

const char8* attributeText(const UView& view, const char8* key)
{
	// Null stands for a missing attribute; attached() then leaves the memo without a command.
	auto* attribute = view.find(key);
	return attribute ? attribute->getString8() : nullptr;
}

// The command that opens the dialog exists from the first click on, whoever brings the
// dialog itself.
void registerKeyCommandsCommand()
{
	// The lookup comes first so that a second click does not add the command again.
	GCommandManager& manager = GCommandManager::instance();
	if(!manager.findCommand(kKeyCommandsCategory, kKeyCommandsName))
		manager.addCommand(kKeyCommandsCategory, kKeyCommandsName, u"Key Commands");
}

} // namespace UKeyCommandMemoDetail

const char16* UKeyCommandMemo::getNotAssignedText()
{
	static const TranslatedString text(u"Not Assigned", "KeyCommandMemo");
	return text.text();
}

UKeyCommandMemo::UKeyCommandMemo(const Rect& rect, const char16* title) : UControl(rect, title, nullptr, 0) {}

UKeyCommandMemo::UKeyCommandMemo(const Rect& rect, const char8* category, const char8* name, const char16* title)
: UControl(rect, title, nullptr, 0)
{
	// A command that is not found leaves the pointer null, and attached() then tries the view
	// attributes.
	if(category && name)
		setCommand(GCommandManager::instance().findCommand(category, name));
}

UKeyCommandMemo::UKeyCommandMemo(const Rect& rect, GCommand* command, const char16* title)
: UControl(rect, title, nullptr, 0)
{
	setCommand(command);
}

UKeyCommandMemo::UKeyCommandMemo(const UKeyCommandMemo& other) : UControl(other), label(other.label)
{
	// The member starts as null and takes a reference of its own here. Copying the bare pointer
	// would make two destructors release one reference.
	setCommand(other.command);
}

UKeyCommandMemo::~UKeyCommandMemo()
{
	setCommand(nullptr);
}

void UKeyCommandMemo::setCommand(GCommand* newCommand)
{
	if(newCommand == command)
		return;
	// The new command is retained before the old one is released, so it survives even if the old
	// one held the last other reference to it.
	if(newCommand)
		newCommand->addRef();
	if(command)
		command->release();
	command = newCommand;
}

void UKeyCommandMemo::buildLabel()
{
	// The label is built once. A label copied from another memo, or built at an earlier
	// attachment, is kept.
	if(!label.isEmpty() || !command)
		return;
	using namespace UKeyCommandMemoDetail;
	String text = translated(command->getCategory());
	text.append(u" - ");
	text.append(translated(command->getName()));
	label = text;
}

int32 UKeyCommandMemo::notify(FMessage* message)
{
	if(message && message->nameEquals("Wheel"))
		return 0;
	return UControl::notify(message);
}

String UKeyCommandMemo::getKeyDisplayText(bool& assigned) const
{
	String keys;
	assigned = command && GCommandManager::instance().getKeyText(command->getCategory().text8(), command->getName().text8(), keys);
	if(!assigned)
		return String(getNotAssignedText());
	// Both kinds of parenthesis are dropped wherever they stand: "(Command+S)" is shown as
	// "Command+S".
	String shown;
	const char16* units = keys.text16();
	for(int32 i = 0; i < keys.length(); i++)
		if(units[i] != u'(' && units[i] != u')')
			shown.append(units[i]);
	return shown;
}

bool UKeyCommandMemo::attached(UView* parent)
{
	const bool result = UControl::attached(parent);
	// A command given to the constructor wins; the attributes are read only when there is none.
	if(!command)
	{
		using namespace UKeyCommandMemoDetail;
		const char8* category = attributeText(*this, "commandCategory");
		const char8* name = attributeText(*this, "commandName");
		if(category && name)
			setCommand(GCommandManager::instance().findCommand(category, name));
	}
	buildLabel();
	sizeToFit(0, 0);
	return result;
}

void UKeyCommandMemo::sizeToFit(int32, int32)
{
	UScheme* scheme = getScheme();
	if(!scheme)
		return;
	String keys;
	const bool hasKeys =
	    command && GCommandManager::instance().getKeyText(command->getCategory().text8(), command->getName().text8(), keys);
	String labelCopy(label);
	// The sum is made in 64 bits and clamped when added to the left edge, so long texts cannot
	// wrap the frame. A label of 80 and keys of 60 give a width of 160. The keys are measured with
	// their parentheses, though draw() leaves these out.
	const int64 width = int64(scheme->getFont(kLabelFont).getStringWidth(labelCopy.text16())) +
	                    scheme->getFont(kSmallDataFont).getStringWidth(hasKeys ? keys.text16() : getNotAssignedText()) + 20;
	Rect frame = getFrameRect();
	frame.right = saturateInt32(int64(frame.left) + width);
	// An unchanged frame stops here and spares the parent a needless resize.
	if(frame == getFrameRect())
		return;
	// In a live window the parent moves its child; before that the memo sets its own rectangle.
	if(isWindowLive() && getParent())
		getParent()->setChildViewRect(this, frame, true);
	else
		setRect(frame, true);
}

int32 UKeyCommandMemo::draw(const Rect& updateRect)
{
	UScheme* scheme = getScheme();
	GTK::PortDevice port(this);
	const Rect bounds = getClientBounds();
	port.setPenColor(GTK::kGray50Color);
	port.moveTo(Point(bounds.left, bounds.bottom - 1));
	port.lineTo(Point(bounds.right, bounds.bottom - 1));
	// Without a scheme there are no fonts, and only the line at the bottom is drawn.
	if(scheme)
	{
		GTK::Font labelFont(scheme->getFont(kLabelFont));
		labelFont.setColor(GTK::Color(GTK::kBlackColor));
		port.setFont(labelFont);
		String labelCopy(label);
		port.drawStringInRect(labelCopy.text16(), bounds, GTK::IDevice::kCenterV, 0);

		bool assigned = false;
		String keys = getKeyDisplayText(assigned);
		GTK::Font keyFont(scheme->getFont(kSmallDataFont));
		keyFont.setColor(GTK::Color(assigned ? GTK::kBlackColor : GTK::kGray70Color));
		port.setFont(keyFont);
		port.drawStringInRect(keys.text16(), bounds, GTK::IDevice::kRight | GTK::IDevice::kCenterV, kKeyInset);
	}
	return UView::draw(updateRect);
}

bool UKeyCommandMemo::onMouseDown(const Point&)
{
	if(!command)
		return true;
	GCommandManager& manager = GCommandManager::instance();
	// A command that already has keys opens the dialog only when a modifier is held; one without
	// keys opens it on a plain click. The click counts as handled either way.
	if(manager.hasKeyCommand(command->getCategory().text8(), command->getName().text8()) &&
	   UController::instance().getModifiers() == 0)
		return true;

	using namespace UKeyCommandMemoDetail;
	// Closing the window or running the dialog may release this memo, so it is held until the
	// method returns.
	IPtr<UKeyCommandMemo> keep(this);
	GCommandManager::setLastCommand(command);
	registerKeyCommandsCommand();
	UWindow* window = getWindow();
	// In a popup window the dialog is not run from inside the click. The action is posted to the
	// command manager and the popup is asked to close, so the dialog need not open on top of a
	// closing popup.
	if(window && window->isTypeOf("UPopupWindow"))
	{
		IPtr<UWindow> keepWindow(window);
		if(FMessenger* messenger = FMessenger::instance())
		{
			auto* message = new FMessage("PerformAction");
			message->setObject(GAction::kActionAttribute, new GAction(kKeyCommandsCategory, kKeyCommandsName), 1);
			messenger->postMessage(static_cast<CmObject*>(&manager), message, false, 0);
		}
		window->requestClose();
		return true;
	}
	IPtr<GCommand> open = owned(new GCommand(kKeyCommandsCategory, kKeyCommandsName));
	open->execute(0);
	return true;
}

} // namespace Quillmark
