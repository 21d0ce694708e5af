#pragma once
// The program's platform application object on Linux: a plain object of ours, not a toolkit
// application class, which the GTK platform makes and holds as the program's application class. It wires the help command into the Help menu, enables and runs Save, Save
// As and Close All through the command manager, keeps a record of every native modal phase
// (sheets, modal runs, modal sessions) so that the platform's modal-state handler hears each
// begin and end, and lets an action that nothing else handles reach a given target.

#include "app/ModalSessionAndWindow.h"
#include "platform/gtk3/Gtk3Application.h"

#include <functional>
#include <string>

namespace Quillmark {

class UMenu;
class UMenuBar;

namespace WQD {

class ZNRDApplication : public UI::Platform::Gtk3::IPrincipalApplication
{
public:
	// The menu actions the application answers itself.
	enum class Action
	{
		kTerminate,
		kSaveDocument,
		kSaveDocumentAs,
		kCloseAll,
		kShowHelp,
		kOther
	};
	// The item of the help command in the Help menu.
	static constexpr const char8* kShowHelpItemName = "showHelp";

	ZNRDApplication() = default;
	~ZNRDApplication() override = default;
	ZNRDApplication(const ZNRDApplication&) = delete;
	ZNRDApplication& operator=(const ZNRDApplication&) = delete;

	// The help folder, when one is named, becomes the online help's book; the framework's
	// ("File", "Help") command then gets the help action, and without that command the Help
	// menu loses its help item. False when a named folder could not be registered (the menu is
	// left as it is).
	bool setupHelp(UMenu* helpMenu, const std::string& helpBookFolder = std::string());
	bool hasHelpAction() const { return helpAction; }
	void showHelp();
	// setupHelp, then the first menu of the bar takes the application's name.
	void finishLaunching(UMenuBar* bar, UMenu* helpMenu, const std::string& helpBookFolder = std::string());
	// As the platform's launch ends: the help command reaches the controller's menu bar's "Help"
	// menu (with the application folder's "help" folder as the book when there is one), and the
	// bar's application menu, when it has one, takes the application's name.
	void finishLaunching() override;
	// The application folder's "help" folder; empty when there is none.
	static std::string findHelpBookFolder();

	// Whether the item of the action may be chosen now, starting from the toolkit's answer.
	bool validateMenuItem(Action action, bool toolkitAnswer) const;
	void saveDocument();
	void saveDocumentAs();
	void closeAll();

	// ---- native modal phases ----
	void beginSheet(const void* sheet) { sessions.begin(sheet); }
	void endSheet(const void* sheet) { sessions.endWindow(sheet); }
	// The window's modal loop (run by the caller's function), recorded while it runs. The GTK
	// platform's modal loops, alerts and file and print dialogs come this way.
	int32 runModalForWindow(const void* window, const std::function<int32()>& loop) override;
	// The session is recorded after the platform began it (a GTK window's modal session).
	const void* beginModalSession(const void* window, const std::function<const void*()>& begin) override;
	void endModalSession(const void* session) override { sessions.endSession(session); }
	const ModalSessions& getModalSessions() const { return sessions; }

	// The program catches SIGTERM, SIGINT and SIGHUP itself (a stopped run ends as such); once
	// one came, the platform closes what waits for the user.
	bool catchesStopSignals() const override { return true; }
	bool isStopping() const override;

	// An action nobody on the usual way took: given to the target when it takes it. True when
	// it was handled.
	static bool sendAction(bool handled, const std::function<bool()>& target);

	// A modal window is up: the desktop runs a modal loop.
	static bool isModalWindowUp();

private:
	ModalSessions sessions;
	bool helpAction = false;
};

} // namespace WQD
} // namespace Quillmark
