#pragma once
// What the platform needs of the application and the toolkit, handed to it when it starts:
// the command line, key names, commands, translation, saved window places, idle processing,
// quitting, documents to open and activation.

#include "base/FUnknown.h"
#include "core/Geometry.h"
#include "ui/platform/IControlFactory.h"

namespace Quillmark::UI::Platform {

class IDragPeer;

class ICommandLine : public FUnknown
{
public:
	SW_INTERFACE_IID(0x01E17F10, 0xCA3C4CD2, 0xBDFD3F0C, 0x97AA7413)

	virtual int32 getCount() = 0;
	// 2 when the index is not below the count (the out values stay as they were).
	virtual tresult getArgument(int32 index, const char8*& text, int32& length) = 0;

protected:
	~ICommandLine() = default;
};

class IContext : public FUnknown
{
public:
	SW_INTERFACE_IID(0x2AA8093B, 0xC3DE5344, 0xB6D656D3, 0xE00204CA)

	virtual ICommandLine* getCommandLine() = 0;
	virtual tresult getKeyDisplayString(uint32 keyCode, IStringResult* result) = 0;
	// 2 for a null out pointer.
	virtual tresult createDesktopDragPeer(IDragPeer** peer) = 0;
	// 0 when the command may run now, 1 when not.
	virtual tresult canExecuteCommand(const char8* category, const char8* name) = 0;
	// 0 when performed.
	virtual tresult executeCommand(const char8* category, const char8* name) = 0;
	// A new object with one reference, or null.
	virtual FUnknown* createHostClasses() = 0;
	// The translation, or the text itself; valid until the next call.
	virtual const char16* translate(const char16* text) = 0;
	virtual tresult storeWindowLocation(const char8* group, const Geometry::Point& point) = 0;
	virtual tresult loadWindowLocation(const char8* group, Geometry::Point& point) = 0;
	virtual tresult writeDump() = 0;
	// 0 when the idle processing asks to go on.
	virtual tresult doIdle(int32 flag) = 0;
	// Whether an idle turn would do anything now (a view, listener or handler that asks for
	// every turn, a release waiting for one): the platform's idle timer runs only while it does.
	virtual bool hasIdleWork() = 0;
	virtual tresult setModifiers(uint32 modifiers) = 0;
	virtual tresult performStartupActions() = 0;
	// 0 when quitting (also without a controller), 1 when refused.
	virtual tresult quit(int32 flag) = 0;
	virtual tresult releaseApplication() = 0;
	virtual tresult openDocument(const char16* path, int32 length) = 0;
	virtual tresult setApplicationActive(bool active) = 0;
	virtual tresult setControllerFlag(uint8 flag) = 0;
	// 1 without an application.
	virtual tresult showAboutBox() = 0;
	virtual tresult getApplicationName(IStringResult* result) = 0;
	// Sets the messenger's blocking flag and hands the previous value back.
	virtual tresult setMessagesBlocked(bool& flag) = 0;

protected:
	~IContext() = default;
};

} // namespace Quillmark::UI::Platform
