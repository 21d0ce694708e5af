#pragma once
// The controller of one editor window, made of edit units. It builds the window and its root
// view (toolbar and the single unit's content), routes every message that reaches the window to
// the window controller, the tool controller and the units in a fixed order, carries out the
// "Interpret" actions that the units leave to it through the editor's undo manager, supplies the
// tool controller with the units' tools, stores the units' view state and can extend a context
// menu with every command the editor carries out.
//
// The units are counted by the controller; their back pointers to it are not, so the destructor
// clears them before it lets the units go.

#include "base/Rect.h"
#include "base/String.h"
#include "gui/edit/GToolController.h"
#include "gui/edit/IToolProvider.h"
#include "gui/undo/IActionProcessorProvider.h"
#include "gui/window/IViewStorage.h"

#include <vector>

namespace Quillmark {

class CmRect;
class FDefaults;
class GEditUnitController;
class GViewer;
class UMenu;
class UView;
class UWindow;
class UWindowController;

namespace UndoRedo {
class IUndoManager;
}

class GEditController : public FController, public IViewStorage, public IActionProcessorProvider, public IToolAccess
{
public:
	SW_OBJECT_CLASS(GEditController, FController)

	enum Options : int32
	{
		kNoUndoManager = 0x02,
		// updateWindowTitle retitles any window the editor reports.
		kAnyWindowTitle = 0x04
	};

	// The root view's window style bits.
	static constexpr int32 kEditorViewStyle = 0x31FD;
	static constexpr const char8* kToolbarName = "__Toolbar__";

	GEditController();
	GEditController(const GEditController&) = delete;
	GEditController& operator=(const GEditController&) = delete;
	~GEditController() override;
	// A copy would share the units, the active unit and the tool provider.
	CmObject* clone() const override { return nullptr; }

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FController::addRef(); }
	uint32 release() override { return FController::release(); }

	// ---- view state: one entry of the list "Controller" per unit ----
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	void storeWindowAttributes(UWindow* window, FAttributes* attributes) override;
	void restoreWindowAttributes(UWindow* window, FAttributes* attributes) override;

	// ---- messages ----
	int32 notify(FMessage* message) override;
	// "MsgWindowSized" (windowResized, then the window controller); the rest goes to notify.
	virtual int32 notifyWindow(FMessage* message);
	FUnknown* getObject(const char8* name) override;
	Binding::Value* getValue(const char8* name) override;
	// The first unit that answers true, else the tool controller.
	bool getFlag(const char8* name) override;
	UView* createView(FViewNode* node, UIDescription* description) override;
	UView* verifyView(UView* view, FViewNode* node) override;
	void viewCreated(UView* view, FViewNode* node) override;

	// ---- the window ----
	// A document window around the editor view; its controller is this editor.
	virtual IPtr<UWindow> createWindow(const Rect& frame, int32 style);
	// The root view with the toolbar and the single unit's content.
	virtual IPtr<UView> createEditorView(const Rect& frame);
	virtual IPtr<UView> createToolbar();
	virtual IPtr<UView> createRodaridView(const Rect& bounds);
	// In: the window rectangle. Out: minimum width and height, maximum width and height.
	virtual bool getSizeLimits(Rect& limits);
	virtual void windowResized(const Rect& oldSize, const Rect& clientBounds) {}
	virtual bool getTitle(String& title);
	virtual bool getWindowType(String& typeName, int32& attributeVersion);
	virtual void updateWindowTitle();
	virtual bool getHelpId(String& helpId);
	// Takes the old toolbar out and docks the new one (0 high means 30) at the top.
	virtual bool placeToolbar(UView* toolbar, UView* container);
	// The first unit's window, else the desktop window this editor controls.
	UWindow* getWindow() const;
	FDefaults* getDefaults();
	UView* findEditorView() const;
	static UView* findToolbarView(UView* container);
	bool getViewDebugAttributes(FAttributes& attributes) const;
	bool setViewDebugAttributes(FAttributes& attributes);

	// ---- units ----
	// The list takes over the caller's reference; false when the unit is listed already.
	virtual bool addUnit(GEditUnitController* unit);
	virtual bool removeUnit(GEditUnitController* unit);
	virtual bool setActiveUnit(GEditUnitController* unit);
	GEditUnitController* getActiveUnit() const { return activeUnit; }
	GEditUnitController* getUnit(int32 index) const;
	int32 countUnits() const { return int32(units.size()); }

	// ---- undo ----
	virtual UndoRedo::IUndoManager* getUndoManager() const;
	// Takes over the caller's reference.
	virtual void setUndoManager(UndoRedo::IUndoManager* manager);
	int32 getOptions() const { return options; }
	void setOptions(int32 bits) { options = bits; }
	UndoRedo::IUndoManager* getActionProcessor() override { return getUndoManager(); }
	const char8* getActionContextName() override { return nullptr; }

	// ---- hooks ----
	virtual void manipulationChanged(bool begins) {}
	virtual bool mainWindowChanged(bool isMain);
	virtual void crossHairShown(const Point& point) {}
	virtual void crossHairMoved(const Point& point) {}
	virtual void crossHairHidden() {}

	// ---- the units' tools, for the tool controller ----
	// Every unit must accept it.
	virtual bool acceptsTool(GTool* tool);
	// Every unit takes the tool, then the tool controller hears that it changed.
	virtual void setUnitTool(GTool* tool);
	// Some unit offers two or more tools.
	virtual bool hasToolChoice();
	// The units' tools in order, one per class (the first unit's wins).
	virtual bool collectUnitTools(CmContainer& into, bool includeHidden);
	// The first unit's current tool.
	virtual GTool* getTool();
	// A tool changed its option: the viewers' copies follow, and with the linked tools active the
	// viewers hear "ToolConfigure".
	virtual void toolChanged(GTool* tool);
	// The cursor of the tool of the viewer under the mouse.
	virtual void updateToolCursor();
	GToolController& getToolController() { return *toolController; }

	// ---- IToolAccess, passed on to the tool controller ----
	bool collectTools(CmContainer& list, bool includeHidden) override;
	int32 countTools(bool includeHidden) override;
	void setTool(GTool* tool) override;
	void selectTool(int32 index) override;
	void selectToolOfClass(const char8* className) override;
	void setCurrentToolOption(int32 optionIndex) override;
	void toolChanged() override;
	GTool* getSelectedTool() override;
	int32 indexOfToolClass(const char8* className) override;
	GTool* findTool(const char8* name) override;
	Binding::IntValue* getToolValue() override;
	void resetTools() override;
	void refreshToolValues() override;
	bool storeToolState(FAttributes& attributes) override;
	bool restoreToolState(FAttributes& attributes) override;
	void setLinkActive(bool active);
	void setLinkedSelectTools(const char8* firstName, const char8* secondName, GToolController::ILinkCallback* callback);
	bool hasLinkedSelectTools() const;
	bool isLinkActive() const;
	const char8* getLinkedToolName() const;
	void addToolMenuItems(UMenu* menu);

	// ---- context menu ----
	// Appends to the message's "Menu" every command the editor can carry out: the menu bar's
	// items when there is one, else the command manager's categories ("File" left out).
	void addActionMenuItems(FMessage* message);

	// Every unit's viewers, each held: handlers may change the lists.
	std::vector<IPtr<GViewer>> snapshotViewers() const;

private:
	// The face through which the tool controller reaches the units' tools.
	class ToolSource : public IToolProvider
	{
	public:
		explicit ToolSource(GEditController& owner) : owner(owner) {}
		bool collectTools(CmContainer& list, bool includeHidden) override
		{
			return owner.collectUnitTools(list, includeHidden);
		}
		void setTool(GTool* tool) override { owner.setUnitTool(tool); }
		GTool* getTool() override { return owner.getTool(); }
		void toolChanged(GTool* tool) override { owner.toolChanged(tool); }
		void updateToolCursor() override { owner.updateToolCursor(); }
		bool hasToolChoice() override { return owner.hasToolChoice(); }
		bool acceptsTool(GTool* tool) override { return owner.acceptsTool(tool); }

	private:
		GEditController& owner;
	};

	IController* controllerFace() { return static_cast<IController*>(this); }
	std::vector<IPtr<GEditUnitController>> snapshotUnits() const;
	bool isListed(const GEditUnitController* unit) const;
	// The broadcast of step 9: the active unit, then the others.
	int32 broadcast(FMessage* message);
	int32 performLeftAction(FMessage* message);
	void addCategoryCommands(UMenu& menu, bool& separatorWanted);

	UndoRedo::IUndoManager* undoManager = nullptr; // one reference
	IPtr<UWindowController> windowController;
	int32 options = 0;
	ToolSource toolSource{*this};
	IPtr<GToolController> toolController;
	std::vector<IPtr<GEditUnitController>> units;
	GEditUnitController* activeUnit = nullptr;
};

} // namespace Quillmark
