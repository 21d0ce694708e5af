#pragma once
// A text console: writes UTF-16 texts at once or deferred to the main thread, formats texts and
// reads characters and lines; the console on standard output and input; and a progress hook
// that draws on a console.

#include "base/CmObject.h"
#include "base/String.h"
#include "core/ProgressHook.h"

#include <cstdarg>
#include <cstdio>

namespace Quillmark {

class IConsole : public FUnknown
{
public:
	SW_INTERFACE_IID(0x6B1C3F52, 0x9A0E4D17, 0xB2C5E803, 0x4F7D1A96)

	virtual tresult writeText8(const char8* text) = 0;

protected:
	~IConsole() = default;
};

struct ConsolePoint
{
	int32 x = 0;
	int32 y = 0;
};

class FConsole : public CmObject, public IConsole
{
public:
	SW_OBJECT_CLASS(FConsole, CmObject)

	FConsole() = default;
	// Posted texts not yet written are dropped.
	~FConsole() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	tresult writeText8(const char8* text) override
	{
		write(text);
		return ResultOk;
	}

	virtual int32 writeText(const char16* text) = 0;
	virtual void newLine() { writeText(u"\n"); }
	virtual char16 readChar() = 0;
	// Reads up to the end of input or a carriage return; answers the length.
	virtual int32 readLine(String& line);
	virtual ConsolePoint* getSize(ConsolePoint* size) { return size; }
	virtual void moveToLine(int32 row) {}
	virtual void setForeground(int32 colour) { foreground = colour; }
	virtual void setBackground(int32 colour) { background = colour; }
	virtual void swapColors();
	virtual ConsolePoint* getCursor(ConsolePoint* where) { return where; }
	virtual void setCursor(ConsolePoint* where) {}
	virtual bool isOpen() { return true; }
	using CmObject::write;
	// Converts to UTF-16 and writes deferred.
	virtual int32 write(const char8* text);
	virtual int32 vprintf(const char16* format, va_list arguments);

	int32 printf(const char16* format, ...);
	// Written on the thread that delivers posted messages when a messenger exists, else at once.
	void writeDeferred(const char16* text);
	int32 notify(FMessage* message) override;

	int32 getForeground() const { return foreground; }
	int32 getBackground() const { return background; }

private:
	int32 foreground = 7;
	int32 background = 0;
};

class FStdConsole : public FConsole
{
public:
	SW_OBJECT_CLASS(FStdConsole, FConsole)

	FStdConsole() : output(stdout), input(stdin) {}
	// For other streams (tests, redirections); the console does not close them.
	FStdConsole(FILE* output, FILE* input) : output(output), input(input) {}

	int32 writeText(const char16* text) override;
	char16 readChar() override;
	ConsolePoint* getSize(ConsolePoint* size) override;
	void moveToLine(int32 row) override;
	ConsolePoint* getCursor(ConsolePoint* where) override;
	bool isOpen() override { return output != nullptr; }
	int32 vprintf(const char16* format, va_list arguments) override;

private:
	FILE* output;
	FILE* input;
};

class FConsoleHook : public ProgressHook
{
public:
	enum Style : int32
	{
		kBar = 0,
		kTextLine = 1,
		kSpinner = 2
	};

	// The console must outlive the hook.
	FConsoleHook(FConsole* console, int32 style, const char16* title);
	~FConsoleHook() override;

	void begin() override;
	void end() override;
	void setInfoText(const char16* text) override;
	void setProgress(int32 progress) override;
	void advance(int32 delta) override;

	void update();

private:
	FConsole* console;
	int32 style;
	ConsolePoint cursor;
	String title;
	int32 spinner = 0;
	Binding::IntValue* progressValue;
	Binding::StringValue* infoText;
};

} // namespace Quillmark
