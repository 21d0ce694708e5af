/*
 * Provides text output and input for consoles, a console on standard file handles, and a progress
 * hook that draws on a console. Plain writes are posted as messages and reach writeText when
 * notify receives them, while formatted output goes to writeText directly. The hook keeps its
 * progress and info text in two value objects and redraws from them after each change.
 */
#include "files/FConsole.h"

#include "base/CmString.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "platform/host/HostText.h"

#include <cmath>
#include <string>

namespace Quillmark {

namespace {

constexpr const char8* kDeferWrite = "DeferWrite";
constexpr const char8* kTextKey = "CmString";

// Counts 16-bit units, not characters: a character stored as a surrogate pair counts as 2.
int32 unitCount(const char16* text)
{
	int32 n = 0;
	while(text[n])
		n++;
	return n;
}

} // namespace

FConsole::~FConsole()
{
	// Posted writes name this object as their receiver, so they are removed before it is gone.
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeMessages(static_cast<CmObject*>(this), static_cast<FMessage*>(nullptr));
}

tresult FConsole::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IConsole)
	return CmObject::queryInterface(iid, obj);
}

int32 FConsole::readLine(String& line)
{
	line = String();
	std::u16string units;
	for(;;)
	{
		char16 c = readChar();
		// A carriage return ends the line and is not stored. A 0 from readChar ends it too, so an
		// empty line and missing input both return 0.
		if(c == 0 || c == 13)
			break;
		units.push_back(c);
	}
	line = String(units.c_str(), int32(units.size()));
	return int32(units.size());
}

void FConsole::swapColors()
{
	int32 keep = foreground;
	foreground = background;
	background = keep;
}

int32 FConsole::write(const char8* text)
{
	if(!text || !*text)
		return 0;
	String wide;
	wide.fromUTF8(text);
	writeDeferred(wide.text16());
	return 0;
}

// Writes at once, without the message queue, so its text can appear before that of an earlier
// write that is still waiting.
int32 FConsole::vprintf(const char16* format, va_list arguments)
{
	String text;
	text.vprintf(format, arguments);
	return writeText(text.text16());
}

int32 FConsole::printf(const char16* format, ...)
{
	va_list arguments;
	va_start(arguments, format);
	int32 result = vprintf(format, arguments);
	va_end(arguments);
	return result;
}

void FConsole::writeDeferred(const char16* text)
{
	if(!text || !*text)
		return;
	FMessenger* messenger = FMessenger::instance();
	if(!messenger)
	{
		// Without a messenger nothing could deliver the text later, so it is written right away.
		writeText(text);
		return;
	}
	FMessage* message = new FMessage(kDeferWrite);
	message->setObject(kTextKey, new CmString(text), 1);
	messenger->postMessage(static_cast<CmObject*>(this), message, false, 0);
}

// Returns 0 for a message that is not a deferred write, -1 for one without text and 1 once the
// text is written.
int32 FConsole::notify(FMessage* message)
{
	if(!message || !message->nameEquals(kDeferWrite))
		return 0;
	CmString* text = objectCast<CmString>(static_cast<CmObject*>(message->getObject(kTextKey)));
	if(!text)
		return -1;
	writeText(text->text16());
	return 1;
}

int32 FStdConsole::writeText(const char16* text)
{
	if(!text || !*text || !output)
		return 0;
	std::string bytes;
	Host::encodeText(Host::kTextEncodingUTF8, text, size_t(unitCount(text)), bytes, true);
	std::fwrite(bytes.data(), 1, bytes.size(), output);
	std::fflush(output);
	// The result counts encoded bytes, not units: a single é is one unit but two bytes in UTF-8.
	return int32(bytes.size());
}

char16 FStdConsole::readChar()
{
	if(!input)
		return 0;
	char c = 0;
	if(std::fscanf(input, "%c", &c) != 1)
		return 0;
	// The step through uint8 keeps bytes above 127 positive where char is signed: 0xE9 becomes 233
	// and not 0xFFE9. Each byte becomes one unit; UTF-8 sequences are not joined.
	return char16(uint8(c));
}

ConsolePoint* FStdConsole::getSize(ConsolePoint* size)
{
	if(size)
	{
		// The size is a fixed assumption of 80 by 25, not a measured one; without output it is 0
		// by 0.
		size->x = output ? 80 : 0;
		size->y = output ? 25 : 0;
	}
	return size;
}

void FStdConsole::moveToLine(int32 row)
{
	if(!output)
		return;
	writeText(u"\n");
	ConsolePoint where{0, row};
	setCursor(&where);
}

ConsolePoint* FStdConsole::getCursor(ConsolePoint* where)
{
	if(where)
		*where = ConsolePoint{};
	return where;
}

int32 FStdConsole::vprintf(const char16* format, va_list arguments)
{
	if(!output)
		return 0;
	return FConsole::vprintf(format, arguments);
}

FConsoleHook::FConsoleHook(FConsole* console, int32 style, const char16* title)
: console(console), style(style), title(title), progressValue(new Binding::IntValue(0, 100)),
  infoText(new Binding::StringValue(u""))
{
	setTarget(progressValue);
	setInfoValue(infoText);
	// The row found here is kept, so later updates draw at the place where the hook was made.
	if(console)
		console->getCursor(&cursor);
}

FConsoleHook::~FConsoleHook()
{
	// Both values are detached from the base class before this object gives up its own references.
	setTarget(nullptr);
	setInfoValue(nullptr);
	progressValue->release();
	infoText->release();
}

void FConsoleHook::begin()
{
	// Calls may be nested; only the outermost begin draws, and only the matching end fills the bar
	// and clears the text.
	if(nesting++ == 0)
		update();
}

void FConsoleHook::end()
{
	if(--nesting == 0)
	{
		progressValue->setValue(progressValue->getMax());
		infoText->fromString(u"");
		update();
	}
}

void FConsoleHook::setInfoText(const char16* text)
{
	ProgressHook::setInfoText(text);
	update();
}

void FConsoleHook::setProgress(int32 progress)
{
	ProgressHook::setProgress(progress);
	update();
}

void FConsoleHook::advance(int32 delta)
{
	ProgressHook::advance(delta);
	update();
}

void FConsoleHook::update()
{
	if(!console)
		return;
	float f = progressValue->getNormalized();
	switch(style)
	{
		case kBar:
		{
			console->moveToLine(cursor.y);
			ConsolePoint size;
			console->getSize(&size);
			int32 n = int32(std::lround(double(size.x) * f));
			std::u16string bar(size_t(n > 0 ? n : 0), char16(219));
			console->writeText(bar.c_str());
			ConsolePoint column{size.x / 2 - 4, cursor.y};
			console->setCursor(&column);
			// The percentage is drawn in swapped colors once the bar reaches its first column.
			// With a width of 80 that column is 36: at 25 % the bar has 20 cells and colors stay,
			// at 50 % it has 40 and they are swapped, then swapped back.
			bool inside = column.x < n;
			if(inside)
				console->swapColors();
			console->printf(u"%.2f %%", double(f) * 100.0);
			if(inside)
				console->swapColors();
			break;
		}
		case kTextLine:
		{
			String info;
			infoText->toString(info);
			console->moveToLine(cursor.y);
			String name(title);
			console->printf(u"(%.2f %%) %s %s...", double(f) * 100.0, name.text16() ? name.text16() : u"",
			                info.text16() ? info.text16() : u"");
			break;
		}
		case kSpinner:
		{
			static const char16 kFrames[] = u"|/-\\|/-\\";
			char16 frame[2] = {kFrames[spinner % 8], 0};
			// The index wraps after the eight frames, so it stays within 0 to 7.
			spinner = (spinner + 1) % 8;
			console->setCursor(&cursor);
			console->writeText(frame);
			break;
		}
		default:
			break;
	}
}

} // namespace Quillmark
