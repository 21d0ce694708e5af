#pragma once
// The toolkit's side of the platform context, handed to the platform when it starts, and the
// platform's start-up and shutdown.

#include "ui/platform/IContext.h"
#include "ui/platform/IWindowPeer.h"

namespace Quillmark::UI::Platform {

// The registered command line as the platform reads it.
class CommandLine : public ICommandLine
{
public:
	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	int32 getCount() override;
	tresult getArgument(int32 index, const char8*& text, int32& length) override;
};

// Every operation goes to a process-wide object of the toolkit; without the application, the
// application's controller or the command manager the neutral answer is given.
class Context : public CountedPlatformObject<IContext>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override;

	ICommandLine* getCommandLine() override { return &commandLine; }
	tresult getKeyDisplayString(uint32 keyCode, IStringResult* result) override;
	tresult createDesktopDragPeer(IDragPeer** peer) override;
	tresult canExecuteCommand(const char8* category, const char8* name) override;
	tresult executeCommand(const char8* category, const char8* name) override;
	FUnknown* createHostClasses() override;
	const char16* translate(const char16* text) override;
	tresult storeWindowLocation(const char8* group, const Geometry::Point& point) override;
	tresult loadWindowLocation(const char8* group, Geometry::Point& point) override;
	tresult writeDump() override;
	tresult doIdle(int32 flag) override;
	bool hasIdleWork() override;
	tresult setModifiers(uint32 modifiers) override;
	tresult performStartupActions() override;
	tresult quit(int32 flag) override;
	tresult releaseApplication() override;
	tresult openDocument(const char16* path, int32 length) override;
	tresult setApplicationActive(bool active) override;
	tresult setControllerFlag(uint8 flag) override;
	tresult showAboutBox() override;
	tresult getApplicationName(IStringResult* result) override;
	tresult setMessagesBlocked(bool& flag) override;

private:
	CommandLine commandLine;
};

// Starts the platform: a context, the registered platform (MacFactory::install) and its
// graphics back end as the toolkit's. A second start while started is ignored. The mode is the
// application kind plus 1 (0 for kinds of 4 and more).
void startPlatform(uint8 mode, uint8 flag);
// Removes the graphics back end and destroys the platform; nothing when not started. Also run
// at process exit, before the framework's singletons are released.
void stopPlatform();
bool isPlatformStarted();

} // namespace Quillmark::UI::Platform
