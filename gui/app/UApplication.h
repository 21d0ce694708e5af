#pragma once
// The one application object of the process: the description the program's entry fills, the
// start-up sequence (the services of the root context, the splash updater, the one-time
// procedures, the menus) and the teardown that removes the services again. The program's own
// application class derives from it.

#include "base/CmObject.h"
#include "base/String.h"
#include "gui/app/UAppConfig.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmark {

class UKeyCode;
class FGUIThread;
class FMessage;
class FNPath;
class FPath;
class UIDescription;
class UIWizard;
class UMenu;
class UMenuBar;
class UMenuItem;
class UWindow;

namespace Core {
class IComponentRegistry;
}

namespace ComponentRegistry {
class IListener;
}

// What the program's entry fills before start-up.
struct ApplicationDescription
{
	// 2: a program without the framework's overlays and scaling.
	int32 kind = 0;
	std::string name;
	std::string version;
	std::string build;
	// Empty: the name names the application's folders.
	std::string folderName;
	uint32 flags = 0;
	int32 nullContextFlag = 0;
	// The high-resolution display setting's default when nothing is stored.
	bool highResolutionDefault = true;
	// Set at installation when the platform's event handling could not start.
	bool startFailed = false;
	// The configuration object (with the feature table), made on first use.
	IPtr<UAppConfig> config;
};

class UApplication : public CmObject
{
public:
	SW_OBJECT_CLASS(UApplication, CmObject)

	explicit UApplication(const char8* name = nullptr);
	// Takes the kind and the name of the description; `initialize` reads the rest.
	explicit UApplication(const ApplicationDescription& description);
	// Ends the root context (the services go and the controller ends) unless another
	// application is current.
	~UApplication() override;

	// The controller's application object when it is one, else null.
	static UApplication* getApplication();

	// The one application is never copied: a copy would own the same menus twice.
	CmObject* clone() const override { return nullptr; }

	const String& getApplicationName() const { return applicationName; }
	void setApplicationName(const String& text) { applicationName = text; }
	int32 getKind() const { return kind; }
	// Two further product texts (empty by default) that hosted plug-in views are offered as
	// the host's product information.
	void setProductInfo1(const String& text) { productInfo1 = text; }
	void setProductInfo2(const String& text) { productInfo2 = text; }
	const String& getProductInfo1() const { return productInfo1; }
	const String& getProductInfo2() const { return productInfo2; }
	// The identity set at installation: name, version, build and company.
	static String getVersion();
	static String getBuild();

	// ---- standard menus and menu bars ----
	// A menu appended to every menu bar built from now on (not held: a menu that goes leaves
	// the list); the bars are rebuilt.
	void addMenu(UMenu* menu);
	// Removes the first entry of the menu (nothing when absent); the bars are rebuilt.
	void removeMenu(UMenu* menu);
	const std::vector<UMenu*>& getExtraMenus() const { return extraMenus; }
	UMenu* getFileMenu() const { return fileMenu; }
	UMenu* getEditMenu() const { return editMenu; }
	// While the menu bars are rebuilt, a bar's own insertions are not reported back.
	bool isRebuildingMenuBars() const { return rebuildingMenuBars; }
	// Whether the platform shows a menu bar in each window.
	static bool hasWindowMenuBars();
	// Told by every menu from its destructor: it leaves the extra menus, then menuDestroyed.
	void menuGone(UMenu* menu);

	// "MenuSelect" and "MenuCanSelect" of the About (17) and Quit (8) items.
	int32 notify(FMessage* message) override;

	// ---- start-up and teardown ----
	// Makes sure a root context exists before the application does.
	static void installRootContext();
	// The process's identity from the description (the first one given stays): initialize sets
	// it, and a program sets it earlier when a thread it starts first reads it.
	static void setIdentity(const ApplicationDescription& description);
	// Installs the framework's services in the root context (once per context) and takes the
	// identity name as the application's name. The description must outlive the application.
	virtual bool initialize(ApplicationDescription& description);
	// `prerun`, then the controller's main loop when it answered true.
	void run();
	// The start-up sequence; false when the main loop must not run.
	bool prerun();
	bool isStartAborted() const { return startAborted; }
	// The thread object of the main thread, made by initialize; null before.
	FGUIThread* getGUIThread() const { return guiThread.get(); }
	// Only from false to true.
	void abortStart() { startAborted = true; }
	// While `prerun` runs, the splash updater listening to the component registry; else null.
	ComponentRegistry::IListener* getSplashUpdater() const { return splashUpdater; }
	static void setSplashMinimumTime(int32 milliseconds);
	static void setTranslationEnabled(bool state);
	// Whether adopting a skin decodes all of its pictures at once (the default), or each only
	// when first asked for: a run that shows no window asks for few of them.
	static void setSkinPicturesPreloaded(bool state);

	// The background skin load: -2 none started, 1 loading, 0 loaded, -1 failed. postInit waits
	// while it is 1 and quits on -1. Any thread may set it.
	int32 getSkinLoadState() const { return skinLoadState.load(); }
	void setSkinLoadState(int32 state) { skinLoadState.store(state); }

	// ---- the skin ----
	// One skin file: it must exist and, while a skin manager exists, be one of its valid
	// skins; then it is parsed, becomes the wizard's description, the skin's dependents hear of
	// it, and it is stored as the last skin. Messages only with showMessages.
	bool loadSkinFile(const FPath& path, bool showMessages);
	// The stored last skin, else the manager's default, else its first pack; never one path
	// twice. False without a skin manager.
	bool loadLastSkin(bool showMessages);
	// The same, parsed on the thread "SkinLoadThread"; postInit waits for it and the main thread
	// takes the result over.
	void startSkinLoading();
	// Waits for a background load and takes its skin over (or marks the load failed).
	void finishSkinLoading();

	// ---- load warnings ----
	void setCollectWarnings(bool state);
	bool isCollectingWarnings() const { return collectWarnings; }
	void addWarning(const String& text);
	// At most one warning per key until the warnings are cleared.
	void addWarningOnce(const char8* key, const String& text);
	static bool wasWarned(const char8* key);
	void addUnsupportedDataWarning(const char8* key, const char16* dataName, bool ignored);
	void clearWarnings();
	const std::vector<String>& getWarnings() const { return warnings; }
	// One line per warning, at least 10 and at most 20 lines high.
	static int32 getWarningsListHeight(int32 count);
	static constexpr int32 kWarningLineHeight = 20;
	static constexpr int32 kWarningsListWidth = 600;
	// Shows the warnings in one alert whose second button exports them; they are cleared.
	void showWarnings(const String& documentTitle = String(), const String& documentPath = String());
	// The export: UTF-16 with its byte-order mark, lines ended by carriage returns, written
	// beside the file and renamed over it.
	bool exportWarnings(const std::string& file, const String& documentPath);

	// The draw visualiser on every window of the desktop and every other open window, when the
	// switch changes.
	static void setDrawVisualizer(bool on);
	// Opens the browser of the open windows, or brings the open one to front.
	static void openWindowsDialog();

	// The "CoreHooks" one-time procedures (order 50): the core's start-up hooks (false fails
	// the start) and its shut-down hooks.
	static bool runCoreStartHooks();
	static void runCoreShutDownHooks();

	// Strictly increasing 64-bit stamps of the wall clock in milliseconds, the process
	// milliseconds giving the part below the second.
	static int64 getUniqueTimeStamp();

	// ---- the application's hooks (defaults of the framework) ----
	// Called by the program's own code after start-up; nothing here.
	virtual void performStartupActions() {}
	// After the language set-up; nothing here.
	virtual void preStart() {}
	// The one-time start-up procedures up to order 0; their result.
	virtual bool preInit();
	// The start-up procedures up to 100; the splash closes.
	virtual void postInit();
	// Told when the application becomes active or inactive.
	virtual bool activate(bool active) { return true; }
	// The File and Edit menus, built afresh.
	virtual void createStandardMenus();
	// A new menu bar (one reference for the caller): clones of the File and the Edit menu, when
	// built, then of each extra menu.
	virtual UMenuBar* createMenuBar();
	// Where the platform shows a menu bar in each window: a document window gets its own.
	virtual void installMenuBar(UWindow* window);
	// Tags 1 to 8 in the File menu, 9 to 16 in the Edit menu, 17 in the root menu of the
	// controller's menu bar; null otherwise.
	virtual UMenuItem* getStandardMenuItem(int32 tag);
	// Called by every menu while it is destroyed; nothing here.
	virtual void menuDestroyed(UMenu* menu) {}
	virtual bool createScheme() { return true; }
	// After a skin file was parsed; false fails the load.
	virtual bool skinLoaded() { return true; }
	// Asked by the controller before quitting; false refuses.
	virtual bool canQuit(bool force) { return true; }
	// At start-up (true) a subclass may show its about box as a splash; nothing here. Later
	// (false) an alert tells the application's name.
	virtual void showAbout(bool atStartup);
	// Closes the splash window, when there is one, and forgets it.
	virtual void closeSplash();
	virtual void setSplashText(const String& text) {}
	virtual bool createDocument(CmObject* folder) { return false; }
	virtual bool saveDocument(FUnknown* document, CmObject* path) { return false; }
	virtual bool openFile(const String& path, CmObject* folder) { return false; }
	// openFile for every path; true when any answered true.
	virtual bool openFiles(const std::vector<String>& paths);
	// Asked by the desktop for dropped files.
	virtual bool canOpenFile(const String& path) { return false; }
	// The last step of the key dispatch: the key commands of the command manager while it
	// has any, else the key equivalents of the controller's menu bar. True when one took it.
	virtual bool handleKeyCommand(const UKeyCode& key) { return runKeyCommand(key); }
	// handleKeyCommand's default, also used while no application exists.
	static bool runKeyCommand(const UKeyCode& key);

	// The window shown as splash (held), set by a subclass that shows one.
	void setSplashWindow(UWindow* window);
	UWindow* getSplashWindow() const { return splashWindow; }

private:
	// The installer and the terminator of the root context.
	bool installServices(Core::IComponentRegistry& registry);
	bool removeServices(Core::IComponentRegistry& registry);
	// Closes the splash and drops the one-time procedure lists; false.
	bool abortPrerun();
	// Colours, fonts and metrics of the current and the default scheme read afresh.
	void resetSchemes();
	// After the extra menus changed, where windows have menu bars of their own.
	void rebuildMenuBars();

	class SkinLoadThread;
	friend class SkinLoadThread;
	// The checks before a skin file is parsed (messages with showMessages).
	bool checkSkinCandidate(const FNPath& path, bool showMessages);
	// Parses with the given wizard; a new description (one reference) or null.
	UIDescription* parseSkinFile(UIWizard& wizard, const FNPath& path, bool showMessages);
	// On the main thread: the description becomes the skin.
	bool adoptSkin(const FNPath& path, UIDescription* description);
	// The fall-back chain, loading each candidate with the function.
	bool findLastSkin(bool showMessages, const std::function<bool(const FNPath& path)>& load);

	int32 kind = 0;
	// The platform's null context was started by the application's services (and is ended with
	// them).
	bool startedPlatform = false;
	bool startAborted = false;
	std::atomic<int32> skinLoadState{-2};
	String applicationName;
	String productInfo1;
	String productInfo2;
	IPtr<UMenu> fileMenu;
	IPtr<UMenu> editMenu;
	std::vector<UMenu*> extraMenus;
	bool rebuildingMenuBars = false;
	bool collectWarnings = false;
	std::vector<String> warnings;
	struct SkinThreadDeleter
	{
		void operator()(SkinLoadThread* thread) const;
	};
	std::unique_ptr<SkinLoadThread, SkinThreadDeleter> skinThread;
	std::unique_ptr<FGUIThread> guiThread;
	ApplicationDescription* description = nullptr;
	UWindow* splashWindow = nullptr; // one reference
	ComponentRegistry::IListener* splashUpdater = nullptr;
	// The root context this application installed its services in (not owned).
	void* installedContext = nullptr;
};

} // namespace Quillmark
