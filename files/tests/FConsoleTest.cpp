/*
 * Checks console reading, writing, deferred text and progress drawing, with temporary files or a
 * recording subclass in place of a terminal. RecordingConsole gathers the text, the last cursor
 * column and the number of color swaps, so what a hook draws can be compared after a single
 * setProgress call. The deferred-text test also needs a messenger in the process and skips itself
 * when there is none.
 */
#include "files/FConsole.h"

#include "base/FMessenger.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace Quillmark;

namespace {

std::string consoleFileText(FILE* file)
{
	std::fflush(file);
	std::rewind(file);
	std::string out;
	// An int, because EOF must stay distinct from the byte 0xFF.
	int c;
	while((c = std::fgetc(file)) != EOF)
		out.push_back(char(c));
	return out;
}

// Keeps what is written, so drawing can be checked unit by unit.
class RecordingConsole : public FConsole
{
public:
	int32 writeText(const char16* text) override
	{
		written += text;
		return 0;
	}
	char16 readChar() override { return 0; }
	ConsolePoint* getSize(ConsolePoint* size) override
	{
		size->x = 80;
		size->y = 25;
		return size;
	}
	void setCursor(ConsolePoint* where) override { column = where->x; }
	void swapColors() override
	{
		swaps++;
		FConsole::swapColors();
	}
	std::u16string written;
	int32 column = -1;
	int32 swaps = 0;
};

} // namespace

TEST(FStdConsole, ReadsLinesUpToCarriageReturn)
{
	FILE* input = std::tmpfile();
	std::fputs("ab\rcd", input);
	std::rewind(input);
	FILE* output = std::tmpfile();
	FStdConsole console(output, input);
	String line;
	EXPECT_EQ(console.readLine(line), 2);
	EXPECT_EQ(std::u16string(line.text16()), u"ab");
	// Two characters but three UTF-8 bytes (68, C3 A9): the result counts bytes written.
	EXPECT_EQ(console.writeText(u"h\u00e9"), 3);
	console.printf(u"%d", 42);
	// The literal is split because a hex escape takes in every hex digit that follows, so "\xa942"
	// would be read as one escape.
	EXPECT_EQ(consoleFileText(output), "h\xc3\xa9" "42");
	FStdConsole closed(nullptr, nullptr);
	EXPECT_EQ(closed.writeText(u"x"), 0);
	EXPECT_EQ(closed.readChar(), 0);
	EXPECT_FALSE(closed.isOpen());
	std::fclose(input);
	std::fclose(output);
}

TEST(FConsole, DeferredTextWaitsForDelivery)
{
	FMessenger* messenger = FMessenger::instance();
	if(!messenger)
		GTEST_SKIP() << "no messenger in this process";
	RecordingConsole* console = new RecordingConsole;
	console->write("");
	console->write("later");
	EXPECT_EQ(console->written, u"");
	messenger->deliverMessages();
	EXPECT_EQ(console->written, u"later");
	console->write("dropped");
	console->release();
	// Delivers while text is queued for a console that has already been released; nothing is
	// asserted, the call just has to complete.
	messenger->deliverMessages();
}

TEST(FConsoleHook, BarAtHalfway)
{
	RecordingConsole console;
	FConsoleHook hook(&console, FConsoleHook::kBar, u"Copy");
	hook.setProgress(50);
	// Half of the 80 columns reported by getSize gives 40 bar units. Column 36 fits centring the
	// seven characters of "50.00 %": (80 - 7) / 2.
	std::u16string bar(40, char16(219));
	EXPECT_EQ(console.written.substr(0, 40), bar);
	EXPECT_EQ(console.written.substr(40), u"50.00 %");
	EXPECT_EQ(console.column, 36);
	EXPECT_EQ(console.swaps, 2);
	EXPECT_EQ(console.getForeground(), 7);
}

TEST(FConsoleHook, TextLineShowsTitleAndInfo)
{
	RecordingConsole console;
	FConsoleHook hook(&console, FConsoleHook::kTextLine, u"Copy");
	hook.setInfoText(u"song.wav");
	// Drops whatever was drawn so far, so that only the line from setProgress is compared.
	console.written.clear();
	hook.setProgress(25);
	EXPECT_EQ(console.written, u"(25.00 %) Copy song.wav...");
}
