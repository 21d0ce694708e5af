#pragma once
// The process-wide keeper of window arrangements: the registry of window factories through
// which saved windows are re-created, the global workspaces stored in "Window Layouts.xml" and
// the project workspaces a project stores in its own attributes (the first of them the
// project's None workspace). One workspace is active at a time; switching closes, re-creates
// and orders windows. Nothing installs the manager in this program: uninstalled it neither
// loads nor saves its file, keeps no menu up to date and interprets no commands.

#include "base/CmObject.h"
#include "base/String.h"
#include "gui/app/IEventHandler.h"
#include "graphics/IconFonts.h"
#include "gui/workspace/UWindowLayout.h"
#include "ui/context/WindowListeners.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmark {

class FStream;
class IWorkspaceChangedNotification;
class UMenu;
class UWindowFactory;


class UWindowManager : public CmObject, public IEventHandler, public UI::WindowAdapter<UI::IWindowListener>
{
public:
	SW_OBJECT_CLASS(UWindowManager, CmObject)
	SW_CLASS_RECORD

	using LayoutList = std::vector<IPtr<UWindowLayout>>;

	enum Switches : uint16
	{
		kChanged = 0x0002,
		kBusy = 0x0004,
		kWorkspacesEnabled = 0x0008,
		kUseLayoutIds = 0x0010,
		kBinaryOnly = 0x0060,
		kAdopting = 0x0080,
		kModified = 0x0100,
		kActivated = 0x0200
	};
	static constexpr int32 kNoActiveNumber = -1000;
	// The binary list's layout count is outside data.
	static constexpr int32 kMaxLayouts = 10000;

	UWindowManager();
	~UWindowManager() override;
	UWindowManager(const UWindowManager&) = delete;
	UWindowManager& operator=(const UWindowManager&) = delete;

	static UWindowManager* getInstance();
	// The singleton without making it.
	static UWindowManager* peekInstance();
	// The application's teardown lets the manager go before the skin manager; a later
	// getInstance makes a new one.
	static void deleteInstance();
	void install();
	bool isInstalled() const;
	// Back to the state of a new, uninstalled manager (for tests, which share the singleton).
	void reset();
	void setContext(CmObject* object) { context = object; }
	CmObject* getContext() const { return context; }

	CmObject* clone() const override { return nullptr; }
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	bool readFrom(FStream& stream);
	bool writeTo(FStream& stream);
	// The global container record.
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	int32 notify(FMessage* message) override;

	// ---- files ----
	// Both only while installed.
	void loadFile();
	void saveFile();
	// The three places of "Window Layouts.xml" (UTF-8 paths).
	static std::string currentFilePath();
	static std::string legacyFilePath();
	static std::string factoryFilePath();
	// Migration and first start of loadFile, on given paths.
	void loadFileFrom(const std::string& current, const std::string& legacy, const std::string& factory);
	bool loadPath(const std::string& path);

	// ---- factories ----
	void addFactory(UWindowFactory* factory);
	bool removeFactory(UWindowFactory* factory);
	UWindowFactory* findFactoryById(const char8* id) const;
	UWindowFactory* findFactoryForWindow(UWindow* window) const;

	// ---- workspaces ----
	bool activateWorkspace(UWindowLayout* layout, bool restore);
	bool reactivate();
	bool selectNoWorkspace();
	bool newWorkspace(bool ask, bool global, bool allowTypeConfiguration);
	bool updateWorkspace();
	bool applyLayout(int32 index);
	bool recapture();
	IPtr<UWindowLayout> captureLayout(CmObject* captureContext);
	bool addGlobalWorkspace(UWindowLayout* layout);
	bool removeGlobalWorkspace(int32 index);
	bool removeProjectWorkspace(int32 index);
	bool renameGlobalWorkspace(int32 index, const String& name);
	bool renameProjectWorkspace(int32 index, const String& name);
	String getGlobalName(int32 index) const;
	String getProjectName(int32 index) const;
	bool moveWorkspace(bool global, int32 from, int32 to);
	bool moveGlobalWorkspace(int32 from, int32 to);
	bool moveProjectWorkspace(int32 from, int32 to);
	static bool moveInContainer(LayoutList& list, int32 from, int32 to);
	UWindowLayout* findWorkspaceByNumber(int32 number) const;
	UWindowLayout* findWorkspaceByGUID(const FUID& id) const;
	int32 getActiveNumber() const;
	UWindowLayout* getActiveWorkspace() const { return active; }
	UWindowLayout* getAppliedLayout() const { return applied; }
	UWindowLayout* getGlobalWorkspace(int32 index) const;
	UWindowLayout* getProjectWorkspace(int32 index) const;
	int32 getGlobalCount() const { return int32(globals.size()); }
	int32 getProjectCount() const { return int32(projects.size()); }
	void renumber();
	int32 numberToPosition(int32 number) const;
	const LayoutList& getGlobalWorkspaces() const { return globals; }
	bool readLayouts(FAttributes& attributes, LayoutList& list);
	bool writeLayouts(FAttributes& attributes, const LayoutList& list);
	static bool readLayoutList(FStream& stream, LayoutList& list);
	static bool writeLayoutList(FStream& stream, const LayoutList& list);
	static IPtr<UWindowLayout> readLayoutAt(FStream& stream);

	// ---- project workspaces ----
	bool load(FAttributes& attributes);
	bool save(FAttributes& attributes);
	void setProjectWorkspaces(LayoutList* list);
	void markProjectWorkspaces();
	void lockProjectWorkspaces();
	bool saveDefaultProjectWorkspace();
	bool loadDefaultProjectWorkspace();
	bool restoreNoneWorkspace();
	void storeActiveWorkspace();
	bool restoreActiveWorkspace();
	IPtr<FAttributes> getDefaultWindowState(UWindow* window);
	bool adoptLayout(UWindow* window, CmObject* adoptContext, CmObject* layout, bool replaceActive);

	// ---- listeners ----
	void addWorkspaceListener(IWorkspaceChangedNotification* listener);
	void removeWorkspaceListener(IWorkspaceChangedNotification* listener);

	// ---- window tracking ----
	using UI::WindowAdapter<UI::IWindowListener>::windowOpened;
	void windowOpened(UWindow* window, bool opened);
	void markModified();

	// ---- menu, commands and switches ----
	IPtr<UMenu> getWorkspacesMenu();
	void refreshMenu();
	void enableWorkspaces();
	void disableWorkspaces();
	uint16 getSwitches() const { return switches; }
	bool hasSwitch(uint16 bits) const { return (switches & bits) != 0; }
	void setSwitch(uint16 bits, bool on) { switches = on ? uint16(switches | bits) : uint16(switches & ~bits); }
	void setChanged() { setSwitch(kChanged, true); }
	void clearChanged() { setSwitch(kChanged, false); }
	bool isChanged() const { return hasSwitch(kChanged); }
	void setBusy() { setSwitch(kBusy, true); }
	void clearBusy() { setSwitch(kBusy, false); }
	bool isBusy() const { return hasSwitch(kBusy); }
	// Shows the preferences at the workspaces page.
	void runOrganizer();
	// The 14 "Workspaces" commands as install registers them (name, key text).
	struct CommandEntry
	{
		const char8* name;
		const char8* key;
	};
	static const std::vector<CommandEntry>& getCommandTable();
	UMenu* getOwnMenu() const { return menu.get(); }

	// ---- IEventHandler ----
	bool onMouseDown(UWindow*, uint16) override { return false; }
	bool onMouseUp(UWindow*, uint16) override { return false; }
	bool onMouseMoved(UWindow*) override { return false; }
	void onMouseExit(UWindow*) override {}
	bool onMouseWheel(UWindow*, int32, int32, int32, int32) override { return false; }
	bool onKeyDown(const UKeyCode&) override { return false; }
	bool onKeyUp(const UKeyCode&) override { return false; }
	void onWindowMoved(UWindow*) override {}
	void onWindowSized(UWindow*) override {}
	void onWindowOpen(UWindow* window, bool isOpen) override { windowOpened(window, isOpen); }
	void onApplicationActivate(bool) override {}

	// ---- UI::IWindowListener ----
	void windowClosed(const UI::WindowEvent&) override { markModified(); }
	void windowMinimizedChanged(const UI::WindowEvent&) override { markModified(); }
	void windowMaximizedChanged(const UI::WindowEvent&) override { markModified(); }
	void windowSizingEnded(const UI::WindowEvent&) override { markModified(); }
	void windowFrameChanged(const UI::WindowEvent&) override { markModified(); }

private:
	std::vector<IWorkspaceChangedNotification*> listeners;
	int32 listenerDepth = 0;
	uint16 switches = 0;
	int16 legacyValue = -1;
	LayoutList globals;
	LayoutList projects;
	UWindowLayout* active = nullptr;
	UWindowLayout* applied = nullptr;
	std::vector<IPtr<UWindowFactory>> factories;
	IPtr<UMenu> menu;
	std::unique_ptr<IconFonts::Icon> projectIcon;
	std::unique_ptr<IconFonts::Icon> globalIcon;
	CmObject* context = nullptr;
	bool installed = false;
	bool commandsRegistered = false;
	bool handlerRegistered = false;

	void registerCommands();
	void unregisterCommands();
	// Runs the new-workspace dialog on the layout; false when cancelled.
	bool askForNewWorkspace(UWindowLayout& layout, bool global, bool allowTypeConfiguration);

	void tellListeners();
	bool renameWorkspace(UWindowLayout* layout, const String& name);
	// The list and position of a workspace, or false.
	bool locate(const UWindowLayout* layout, LayoutList*& list, int32& position);
	// Clears the active and applied pointers that name the layout about to go.
	void forget(const UWindowLayout* layout);
	IPtr<UWindowLayout> newNoneWorkspace() const;
	bool saveDefaultWorkspaceFile(UWindowLayout& layout);
	bool loadDefaultWorkspaceFile(UWindowLayout& layout);
	void buildMenu(UMenu& target);
	bool interpret(FMessage* message, int32& answer);
	bool menuSelect(FMessage* message, int32& answer);
	void runNumberPopup();
	bool activateByRunningPosition(int32 position);
};

} // namespace Quillmark
