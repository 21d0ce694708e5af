#pragma once
// The pin switch of an edit unit: while it is off the unit's content follows the selection made
// elsewhere (in another editor or list), while it is on the content stays where it is. The value
// is published as "isEditorPinned" and stored as "EditorLinkState" (1 following, 0 pinned); new
// switches start as the "Link Editors" preference says.

#include "gui/skin/IController.h"

#include <functional>

namespace Quillmark {

class GEditFollowSelectionController : public FController
{
public:
	SW_OBJECT_CLASS(GEditFollowSelectionController, FController)

	// Told true when the editor now follows the selection, false when it is pinned.
	using Callback = std::function<void(bool follows)>;

	explicit GEditFollowSelectionController(Callback callback = {});
	// Shares the pin value (each holding a reference) and copies the callback.
	GEditFollowSelectionController(const GEditFollowSelectionController& other);
	GEditFollowSelectionController& operator=(const GEditFollowSelectionController&) = delete;
	~GEditFollowSelectionController() override;
	CmObject* clone() const override { return new GEditFollowSelectionController(*this); }

	using FController::update;
	void update(CmObject* changed, int32 message) override;
	// "EditorLinkState", only once the pin value exists.
	bool writeAttributes(FAttributes& attributes) override;
	// A stored 1 follows; any other number pins.
	bool readAttributes(FAttributes& attributes) override;
	// "isEditorPinned".
	FUnknown* getObject(const char8* name) override;

	void setCallback(Callback newCallback) { callback = std::move(newCallback); }
	// The pin value, made on first use as the preference says.
	Binding::Value* getPinValue();
	bool isFollowingSelection();
	void setFollowingSelection(bool follows);

	// The "Link Editors" preference (true until the preference says otherwise); a change reaches
	// only the pin values made afterwards.
	static bool followsSelectionByDefault();
	static void setFollowsSelectionByDefault(bool follows);
	// Files the preference with the preference manager, when there is one; the start-up calls it.
	static bool registerPreference();

	static constexpr const char8* kPinnedName = "isEditorPinned";
	static constexpr const char8* kLinkStateName = "EditorLinkState";

private:
	FUnknown* listenerFace() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }

	Binding::Value* pinValue = nullptr; // one reference
	Callback callback;
};

} // namespace Quillmark
