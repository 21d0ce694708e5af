#pragma once
// One unit of an editor window: the viewers that show and edit its data (the first one took the
// focus last), the tools it offers and the tool its viewers work with (each viewer has its own
// copy), its frame and its pin switch. It answers the edit controller's questions about title,
// window type, help, minimum size and closing, passes messages on to its viewers and keeps the
// cross-hair in step across them.
//
// The edit controller and the frame are not counted: the edit controller clears itself from its
// units before it lets them go, and unit and frame forget each other when either goes.

#include "base/Rect.h"
#include "base/String.h"
#include "core/WeakAddressRef.h"
#include "gui/edit/GEditFollowSelectionController.h"
#include "gui/view/UView.h"

#include <vector>

namespace Quillmark {

class FDefaults;
class GEditController;
class GManipulator;
class GTool;
class GViewer;
class UWindow;

class GEditUnitController : public FController, public Core::WeakGuard
{
public:
	SW_OBJECT_CLASS(GEditUnitController, FController)

	GEditUnitController();
	GEditUnitController(const GEditUnitController&) = delete;
	GEditUnitController& operator=(const GEditUnitController&) = delete;
	~GEditUnitController() override;
	// A copy would share the viewers, whose unit it would clear when it goes.
	CmObject* clone() const override { return nullptr; }

	// Passed on to every viewer.
	using FController::update;
	void update(CmObject* changed, int32 message) override;
	// The pin switch's "EditorLinkState".
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	// "ContextMenu" and "Wheel" are left to the views (0), "Idle" ends here (1); the rest goes to
	// the focus viewer first, then to the other viewers while they answer 0 or 2.
	int32 notify(FMessage* message) override;
	// "isEditorPinned".
	FUnknown* getObject(const char8* name) override;

	// ---- what the edit controller asks ----
	// The unit's content view for the rectangle; the caller takes the reference.
	virtual IPtr<UView> createRodaridView(const Rect& bounds) { return {}; }
	virtual int32 getDefaultExtent() { return 300; }
	virtual bool getMinimumSize(int32& minHeight, int32& minWidth) { return false; }
	// The caller takes the reference.
	virtual IPtr<UView> createToolbar() { return {}; }
	virtual bool getTitle(String& title) { return false; }
	virtual bool getHelpId(String& helpId) { return false; }
	// The class name, version 0.
	virtual bool getWindowType(String& typeName, int32& attributeVersion);
	// Retitles the editor's window when the unit has a title, whatever the argument.
	virtual void setActive(bool active);
	virtual void mainWindowChanged(bool isMain) {}
	virtual bool canClose() { return true; }
	// A viewer that took the focus moves to the head of the list; false when it is not listed.
	virtual bool bringViewerToFront(GViewer* viewer);
	void activate();
	bool isActive() const;

	// ---- tools ----
	// Replaces the current tool; every viewer that takes the unit's tool gets a copy (or none).
	virtual bool setTool(GTool* tool);
	virtual bool acceptsTool(GTool* tool) { return true; }
	GTool* getTool() const { return tool.get(); }
	// The list takes over the caller's reference.
	void addTool(GTool* tool);
	void removeTool(GTool* tool);
	const std::vector<IPtr<GTool>>& getTools() const { return tools; }

	// ---- viewers ----
	// Listed once; the viewer learns its unit and, when it takes the unit's tool, a copy of it.
	virtual void addViewer(GViewer* viewer);
	virtual void removeViewer(GViewer* viewer);
	GViewer* getViewer(int32 index) const;
	int32 countViewers() const { return int32(viewers.size()); }
	// The first listed viewer that has the keyboard focus and is visible.
	GViewer* getFocusViewer() const;
	bool isFocusViewer(GViewer* viewer) const;
	bool invalidateViewers();
	// A viewer of the unit starts a manipulation.
	virtual void manipulatorCreated(GManipulator* manipulator) {}

	// ---- the unit's place ----
	UView* getFrame() const { return frame; }
	void setFrame(UView* newFrame) { frame = newFrame; }
	GEditController* getEditController() const { return editController; }
	void setEditController(GEditController* controller) { editController = controller; }
	// The frame's window, else the focus viewer's.
	UWindow* getWindow() const;
	FDefaults* getDefaults();

	// ---- cross-hair ----
	// A viewer's own cross-hair changed: the unit's other viewers follow locally, showing only the
	// vertical line, and then the edit controller hears of it. The point is in the source's
	// coordinates.
	void showCrossHairs(const Point& point, GManipulator* context, GViewer* source);
	void moveCrossHairs(const Point& point, GManipulator* context, GViewer* source);
	void hideCrossHairs(GViewer* source);

	// ---- follow selection ----
	bool isFollowingSelection() { return followSelection.isFollowingSelection(); }
	void setFollowingSelection(bool follows) { followSelection.setFollowingSelection(follows); }
	GEditFollowSelectionController& getFollowSelection() { return followSelection; }
	virtual void followSelectionChanged(bool follows) {}

	// The commands of the category "Navigate" as key codes; names compare case-sensitively.
	static bool parseNavigationCommand(const String& name, int32& virtualKey, bool& add);

private:
	enum class CrossHairStep
	{
		kShow,
		kMove
	};
	void followCrossHair(CrossHairStep step, const Point& point, GManipulator* context, GViewer* source);
	// The viewers as they are now, each held; handlers may change the list.
	std::vector<IPtr<GViewer>> snapshotViewers() const;
	bool isListed(const GViewer* viewer) const;
	void handToViewer(GViewer* viewer);

	GEditController* editController = nullptr;
	UView* frame = nullptr;
	std::vector<IPtr<GViewer>> viewers;
	std::vector<IPtr<GTool>> tools;
	IPtr<GTool> tool;
	GEditFollowSelectionController followSelection;
};

} // namespace Quillmark
