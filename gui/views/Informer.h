#pragma once
// Short, transient notices: the command a key just ran, the tool just chosen, a passing
// remark. Callers fill a message record and hand it to one of the entry points; the installed
// handler shows it. Until a handler that draws is installed, a recording sink keeps the
// notices so that they are not lost and can be looked at.

#include "base/String.h"
#include "base/Types.h"

#include <vector>

namespace Quillmark {

class UView;

namespace UI::Informer {

// Read once by the handler; the views named are not held.
struct Message
{
	// Placement word: the low byte is the position (1 band along the top, 2 band along the
	// bottom, 4 centred), the option bits say against what and how often.
	enum Placement : int32
	{
		kTop = 1,
		kBottom = 2,
		kCentred = 4,
		kActiveZoneView = 0x100,
		kFirstDocumentWindow = 0x200,
		kOncePerRun = 0x400,
		// What a placement of 0 stands for: centred on the active zone view.
		kDefaultPlacement = kActiveZoneView | kCentred
	};

	Message() = default;
	explicit Message(const String& text) : text(text) {}
	explicit Message(const char16* text) : text(text) {}
	explicit Message(UView* view) : view(view) {}

	Message& setPlacement1() { return setPosition(kTop); }
	Message& setPlacement2() { return setPosition(kBottom); }
	Message& setPlacement4() { return setPosition(kCentred); }
	Message& addOption1() { return addOption(kActiveZoneView); }
	Message& addOption2() { return addOption(kFirstDocumentWindow); }
	Message& addOption4() { return addOption(kOncePerRun); }
	// Milliseconds; 0 takes the kind's own time.
	Message& setDuration(int32 value)
	{
		duration = value;
		return *this;
	}
	// 0xAARRGGBB; 0 takes the scheme's colour.
	Message& setColor(uint32 value)
	{
		color = value;
		return *this;
	}
	Message& setAnchorView(UView* value)
	{
		anchor = value;
		return *this;
	}
	Message& setWidth(int32 value)
	{
		width = value;
		return *this;
	}

	// The placement with 0 read as the default.
	int32 getEffectivePlacement() const { return placement ? placement : int32(kDefaultPlacement); }

	String text;
	int32 placement = 0;
	int32 duration = 0;
	uint32 color = 0;
	UView* anchor = nullptr;
	UView* view = nullptr;
	int32 width = 400;

private:
	Message& setPosition(int32 position)
	{
		placement = (placement & ~0xFF) | position;
		return *this;
	}
	Message& addOption(int32 option)
	{
		placement |= option;
		return *this;
	}
};

// The kinds of notice.
enum class Kind
{
	kText,
	kWrappedText,
	kView
};

// What shows notices. One is installed for the process; it stays the installer's.
class IHandler
{
public:
	virtual ~IHandler() = default;
	virtual void show(Kind kind, const Message& message) = 0;
};

// A one-line text notice.
void inform(const Message& message);
// A text wrapped to the message's width.
void informMessage(const Message& message);
// The message's view inside the notice box.
void informView(const Message& message);

// Null returns to the recording sink. Answers the handler installed before.
IHandler* setHandler(IHandler* handler);
IHandler* getHandler();

// What reached the recording sink while no handler was installed, oldest first; it keeps the
// last 64 notices.
struct Recorded
{
	Kind kind;
	Message message;
};
const std::vector<Recorded>& getRecordedMessages();
void clearRecordedMessages();

} // namespace UI::Informer

} // namespace Quillmark
