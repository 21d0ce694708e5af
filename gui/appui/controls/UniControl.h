#pragma once
// The one control class behind every control type of the newer control layer. A creator makes
// it on a value and composes it through its product (layout, renderers, behaviour, state bits,
// command texts, custom params, toast settings). The control draws and reacts through them
// alone: it routes the view's events to the product and the behaviour, runs the behaviour's
// deferred actions once a press or release has been dispatched whole, and keeps the product's
// pending updates in step with the view's changes.

#include "gui/appui/colors/Scene.h"
#include "gui/appui/controls/BehaviorCommon.h"
#include "gui/appui/controls/IPopupTreeControlOwner.h"
#include "gui/appui/core/ControlProduct.h"
#include "gui/controls/UControl.h"
#include "gui/lists/TeaExposed.h"
#include "gui/menus/PopupTreeControl.h"
#include "gui/views/UViewDrawable.h"

namespace Quillmark::AppUI::Controls {

class UniControl : public UViewDrawable<UControl>, public ControlProduct, public Colors::Actor,
                   public IPopupTreeControlOwner, public DevAzuva::Expose::ITeaExposed
{
public:
	SW_OBJECT_CLASS(UniControl, UControl)
	SW_CLASS_RECORD

	// Pending updates the control sets, beside the product's own.
	enum Pending : uint16
	{
		kPendingMarked = 0x8,
		kPendingMouseInside = 0x10,
		kPendingFocus = 0x20,
		kPendingValue = 0x40,
		kPendingName = 0x80,
		kPendingDefault = 0x100,
		kPendingSelected = 0x800,
		kPendingHoverPart = 0x1000,
	};
	// The product state bit that mirrors the view's select hilite.
	static constexpr uint32 kStateSelected = 0x80;
	// The product state bit of a dialog's default button.
	static constexpr uint32 kStateDefaultButton = 0x1000;

	explicit UniControl(Binding::Value* value);
	~UniControl() override;

	CmObject* clone() const override { return nullptr; }

	// ---- one reference count for every face ----
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return UViewDrawable<UControl>::addRef(); }
	uint32 release() override { return UViewDrawable<UControl>::release(); }

	// ---- the product ----
	UView* getView() override { return this; }
	Binding::Value* getValue() override { return UControl::getValue(); }
	// The view's own name setter: no pending name and no auto-size.
	void setTitle(const char16* text) override;
	// Also notes whether the node lets the control be a dialog's default button.
	void setup(const CreatorParams& params) override;
	// Keeps the mirrored select hilite, which the product does not compute.
	void updateState() override;

	// ---- the colour actor: the scene's changes reach the renderers at the next update ----
	UView* getActorView() override { return this; }
	void sceneChanged(uint32 sceneColor) override;

	// ---- the popup tree it shows; closed when the control leaves its window or goes ----
	MenuTrees::PopupTreeControl* getPopupTreeHandle() override { return &popupTree; }

	// ---- the inspector: "type", "gadget-rect", "widget-rect", "value-rect" ----
	const DevAzuva::Expose::PropList& getExposedProperties() override;

	// ---- the behaviour's deferred actions ----
	void setAfterPressAction(Behaviors::ControlAction action);
	void setAfterReleaseAction(Behaviors::ControlAction action);

	// ---- the view ----
	void update(CmObject* changed, int32 message) override;
	using UControl::update;
	int32 notify(FMessage* message) override;
	void setMarked(bool on) override;
	void setMouseInside(bool on) override;
	void setVisible(bool visible) override;
	bool onMouseDown(const Point& where) override;
	bool onMouseUp(const Point& where) override;
	bool onKeyDown(const UKeyCode& key) override;
	UView* getFocusableView() override;
	void setName(const char16* text) override;
	bool hasTooltip() const override;
	bool getTooltip(String& text) const override;
	void onMoved() override;
	bool onSized(const Rect& oldClient) override;
	bool removed(UView* parent) override;
	bool attached(UView* parent) override;
	void onSelectHiliteChanged(bool on) override;
	void setDefaultControl(bool isDefault) override;
	bool isDefaultControl() const override;
	bool canBeDefaultControl() const override;

	// ---- drawing and focus ----
	using UViewDrawable<UControl>::draw;
	void draw(const UI::ViewDrawData& data) override;
	void focusEntered(int32 reason) override;
	void focusLeft(int32 reason) override;
	Structures::UInt32List getFocusActions() override;
	tresult handleFocusAction(uint32 action) override;
	tresult getFocusShape(Graphics::IGraphicsPathSink* sink) override;

private:
	Behaviors::ControlAction afterPressAction;
	Behaviors::ControlAction afterReleaseAction;
	bool canDefault = false;
	MenuTrees::PopupTreeControl popupTree;

	// The behaviour when it takes the mouse; null otherwise.
	Behaviors::IBehavior* mouseBehavior();
};

} // namespace Quillmark::AppUI::Controls
