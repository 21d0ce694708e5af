#pragma once
// Shelfwright's application object: it owns the library model and its scanner, the main window,
// the run settings the command line asked for and the files handed to the program, and runs
// the start-up steps the framework calls in their fixed order, the startup actions once the
// platform has launched, and the install flow for given content.

#include "app/StartupRequest.h"
#include "app/entry/StartupScan.h"
#include "app/TScheme.h"
#include "base/Timer.h"
#include "gui/app/GApplication.h"
#include "library/WQDState.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmark {

class ULinkCollection;
class WQDStateScanner;

namespace WQD {

class RodaridManagerWindowView;

class RodaridManagerApp : public GApplication, public ITimerCallback
{
public:
	SW_OBJECT_CLASS(RodaridManagerApp, GApplication)

	// The period of the deferred install of opened files.
	static constexpr uint32 kDeferredInstallMilliseconds = 500;
	static constexpr size_t kWarningsShown = 1000;
	// A warning's line as the alert shows it at most; the part kept of its end holds its cause.
	static constexpr size_t kWarningLineShown = 400;
	static constexpr size_t kWarningLineEndShown = 160;

	// A scan begun before the application object is taken over with its model; without one the
	// application makes its model and begins the scan in preInit.
	explicit RodaridManagerApp(const ApplicationDescription& description, StartupScan started = {});
	~RodaridManagerApp() override;

	static RodaridManagerApp* getInstance();

	// ---- the framework's steps ----
	bool initialize(ApplicationDescription& description) override;
	void performStartupActions() override;
	bool preInit() override;
	void postInit() override;
	bool activate(bool active) override;
	UMenuBar* createMenuBar() override;
	bool createScheme() override;
	bool canQuit(bool force) override;
	void showAbout(bool atStartup) override;
	void closeSplash() override;
	bool openFile(const String& path, CmObject* folder) override;
	// Takes the file or folder, named by its bytes on disk, to be installed.
	bool openPath(const std::string& path);
	void onTimer(Timer* timer) override;

	// Whether the run ends without anybody closing it: it closes when done ("-hide",
	// "-autoclose"), deletes or writes the install information and quits, or does nothing for a
	// command line cut short.
	bool endsByItself() const;
	// Whether the run is hidden and asks for nothing the window would carry out (no content
	// given, no moves, no duplicates to remove, no default path to correct): it writes its lists
	// and ends, and builds no window for it.
	bool onlyWritesLists() const;
	// Whether the startup actions build the main window: the run neither refused its command
	// line, writes the install information, deletes, nor only writes its lists.
	bool buildsMainWindow() const;
	// Loads the skin; false (and the quit asked for) when it cannot be loaded.
	bool initSkin();
	// The skin's "ApplicationIcon" picture becomes the windows' icon, where the platform shows one.
	void showSkinIcon();
	// Installs the containers found in the files; answers how many were registered. With
	// movesFollow the library list carries out the moves the run settings queue: new content
	// it moves is then registered at its destination by its move, not where it was given.
	int32 installGivenRodarid(const std::vector<Core::URI>& files, bool movesFollow = false);
	// Queues the moves of the given content's installed twins that lie outside the settings'
	// destination.
	void queueInstalledOutsideDestination(WQDState& given, AppCommands& settings);
	// Registers the containers at the settings' destination that no link names and that belong
	// to a content set of the given content.
	void registerUnlinkedAtDestination(const WQDState& given, const AppCommands& settings);
	// Fails the run when given content that lies at its destination is not registered there.
	void checkGivenAtDestinations();

	// ---- what it owns ----
	StartupRequest& getStartupRequest() { return request; }
	WQDState& getModel() { return model; }
	// The model, no longer destroyed with the application: it stays whole while the application
	// lets go of it, and then belongs to the caller.
	std::unique_ptr<WQDState> takeModel() { return std::move(modelHolder); }
	WQDStateScanner* getScanner() const { return scanner.get(); }
	RodaridManagerWindowView* getMainWindow() const { return mainWindow.get(); }
	// The main window's controller (a RodaridManagerViewController); null before the window.
	CmObject* getMainWindowController() const { return mainController.get(); }
	const ULinkCollection* getLinks() const { return links.get(); }
	bool isBusy() const { return busy; }
	// The result message of the last install flow.
	const std::string& getResultMessage() const { return resultMessage; }

	// The user's configured default path: the settings "WQD" / "DefaultPath"; empty when none.
	static std::string getConfiguredDefaultPath();

	// The warnings as the alert shows them, at most about 1,000 bytes: each line longer than 400
	// bytes (a long path) loses its middle for "...", so that its end, which says why, stays; the
	// lines past that room are counted. Cut where a character begins.
	static std::string shortenWarnings(const std::string& warnings);

	// "General" / "Don't Ask when Quit".
	static void setDontAskForQuit(bool state);
	static bool getDontAskForQuit();

protected:
	// Told as each start-up step begins (its trace name) and at its marks ("scan started",
	// "skin loaded", "skin failed", "main window"); nothing here.
	virtual void stepReached(const char* step) {}

private:
	void prepareRunSettingsWithoutWindow();
	void createMainWindow();
	void writeLists();
	void writeInstallInformation();
	void deleteGivenRodarid();
	// The content collection's flags from the run settings.
	int64 collectionFlags() const;
	// Waits while the scanner runs.
	void waitForScan();

	std::unique_ptr<ULinkCollection> links;
	bool activeState = false;
	IPtr<RodaridManagerWindowView> mainWindow;
	// The controller of the main window's content; made with the window.
	IPtr<CmObject> mainController;
	StartupRequest request;
	// Declared ahead of the scanner that fills it, so that it outlives the scanner.
	std::unique_ptr<WQDState> modelHolder;
	std::unique_ptr<WQDStateScanner> scanner;
	WQDState& model;
	bool busy = false;
	bool inPostInit = false;
	// The install flow registered content during this run's startup actions.
	bool contentChangedThisRun = false;
	// The last install registered content where it lies, which only a scan brings into the model.
	bool registeredInPlace = false;
	// The lists wait for the end of the run's moves; a run that ends before (its window closed
	// while the moves still waited for the scan) writes them as it closes.
	bool listsWaitForMoves = false;
	IPtr<Timer> deferredInstall;
	IPtr<TScheme> scheme;
	std::unique_ptr<UScheme::ScopedCurrent> schemeScope;
	std::string resultMessage;
};

} // namespace WQD
} // namespace Quillmark
