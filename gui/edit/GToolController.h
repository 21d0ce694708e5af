#pragma once
// Chooses the current tool of an editor: the index of the selected tool lives in the value
// "tool", and every change of the selection goes through it, so that skin controls bound to it,
// the tool commands ("Next Tool", "Previous Tool", "Tool 1" to "Tool 10", a tool or an option by
// name), the message "Select Tool" and a restored tool state all hand the tool to the editor the
// same way. A pair of linked select tools can be switched on together.

#include "base/CmLinkedList.h"
#include "core/WeakAddressRef.h"
#include "gui/edit/IToolAccess.h"
#include "gui/skin/IController.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quillmark {

class GAction;
class IToolProvider;
class UMenu;
class UValueContainer;

namespace Binding {
class Value;
}

namespace Preferences {
class Path;
}

// Views that outlive it (palette, popup) reach it through its weak guard.
class GToolController : public FController, public IToolAccess, public Core::WeakGuard
{
public:
	SW_OBJECT_CLASS(GToolController, FController)

	enum Tags : int32
	{
		kToolValueTag = 500000,
		kFirstToolTag = 500001,
		kLinkValueTag = 500003
	};

	// Told when the linked select tools are switched on or off.
	class ILinkCallback
	{
	public:
		virtual ~ILinkCallback() = default;
		virtual void linkChanged(GToolController* controller, bool active) = 0;
	};

	// The provider (the editor) is not counted and must outlive the controller.
	explicit GToolController(IToolProvider* provider);
	GToolController(const GToolController&) = delete;
	GToolController& operator=(const GToolController&) = delete;
	~GToolController() override;
	// A copy would share the provider and the values' listener.
	CmObject* clone() const override { return nullptr; }

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FController::addRef(); }
	uint32 release() override { return FController::release(); }

	using FController::update;
	void update(CmObject* sender, int32 message) override;
	// Tool commands ("Interpret"/"CanInterpret" of category "Tool") and "Select Tool".
	int32 notify(FMessage* message) override;
	// "tool", a tool's name (its on/off value) and "toolLinkActive".
	FUnknown* getObject(const char8* name) override;
	// "hasLinkedSelectTools".
	bool getFlag(const char8* name) override;
	// "toolGroup": a radio group of tool buttons bound to the tool value, framed by the skin's
	// "GoneAway" bitmaps; hidden tools get zero-size buttons so that positions stay indexes.
	UView* createView(FViewNode* node, UIDescription* description) override;

	// ---- IToolAccess ----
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
	Binding::IntValue* getToolValue() override { return toolValue; }
	void resetTools() override;
	void refreshToolValues() override;
	bool storeToolState(FAttributes& attributes) override;
	bool restoreToolState(FAttributes& attributes) override;

	// ---- linked select tools ----
	void setLinkActive(bool active);
	// Replaces the pair (the old callback is destroyed); the new one is off and owns the callback.
	// The names are copied.
	void setLinkedSelectTools(const char8* firstName, const char8* secondName, ILinkCallback* callback);
	bool hasLinkedSelectTools() const { return linked != nullptr; }
	bool isLinkActive() const { return linked && linked->active; }
	const char8* getLinkedToolName() const { return linked ? linked->second.c_str() : ""; }

	// ---- the rest ----
	// With more than one tool, a "Tool" command item per tool that is not hidden, titled with its
	// default title; the command comes back as a tool command.
	void addToolMenuItems(UMenu* menu);
	// The names of tools that come first, in this order; shared by every editor.
	static void setToolOrder(const std::vector<std::string>& names);
	// A proxy of the value found under the name by `getObject`; null without value or name.
	// Borrowed: the controller holds it.
	Binding::Value* addValueProxy(Binding::Value* value, const char8* name);

	// ---- the toolbox on a right click ----
	// Editing / General / "Show Toolbox on Right-Click": kept as "Popup Toolbox" of "GEditor",
	// true by default. Both do nothing without a preference manager.
	static void registerToolboxPreference();
	static void setShowToolboxOnRightClick(bool on);
	// Unset, or without a manager, the toolbox shows.
	static bool showsToolboxOnRightClick();
	static const Preferences::Path& toolboxPreferencePath();
	// True while a right click is being handled.
	static bool isHandlingRightClick();
	// The selected tool's current option index, 0 when none.
	int32 getCurrentToolOptionIndex();
	// A tool without flag 0x100 that is not, while the link is active, the second linked tool.
	bool isCyclableTool(const CmContainer& tools, int32 index) const;

	// The message that selects the tool at its integer "Index".
	static constexpr const char8* kSelectTool = "Select Tool";
	static constexpr const char8* kPopupTools = "Popup Tools";
	static constexpr const char8* kRightMouseClick = "RightMouseClick";
	// The skin template of the tool popup.
	static constexpr const char8* kPopupTemplate = "GPopupTools";
	// How long the title of a tool whose option a key command switched shows.
	static constexpr int32 kOptionMessageMilliseconds = 1500;

private:
	struct LinkedTools
	{
		std::string first;
		std::string second;
		bool active = false;
		std::unique_ptr<ILinkCallback> callback;
	};

	// The face through which values find the controller as their listener.
	FUnknown* listenerFace() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }

	IToolProvider* provider;
	Binding::IntValue* toolValue;                  // owned
	Binding::Value* linkValue;                     // owned
	// One on/off value per tool, under the tool's name.
	std::vector<std::pair<std::string, IPtr<Binding::Value>>> toolValues;
	std::unique_ptr<LinkedTools> linked;
	IPtr<UValueContainer> proxies;

	// Collected tools, hidden included, in a list that does not own them.
	void collectAll(CmLinkedList& tools);
	static GTool* toolAt(const CmContainer& tools, int32 index);
	static int32 positionOfName(const CmContainer& tools, const char8* name);
	// The first linked tool's position in place of the second's while the link is active.
	int32 linkedTarget(const CmContainer& tools, int32 index) const;
	void commitIndex(int32 index);
	void linkActiveChanged(bool active);
	bool interpretToolCommand(GAction* action, bool checkOnly);
	bool selectToolOptionByKey(GAction* action, bool checkOnly);
	int32 nextToolIndex(int32 current);
	int32 previousToolIndex(int32 current);
	int32 toolIndexForNumber(int32 number);
	// The action came from a key command when it carries one.
	void cycleOptions(GTool* tool, GAction* action);
	int32 handleRightClick(FMessage* message);
};

} // namespace Quillmark
