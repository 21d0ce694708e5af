#pragma once
// The one view class behind the composed view types of the newer control layer: a classic view
// that carries a product (layout, renderers, state) and follows its scene's colours, as the
// unified control does, but without value, behaviour or value toast. Only the view builder
// makes one; the view tree's events become the product's pending updates, which the next draw
// brings up to date.

#include "gui/appui/colors/Scene.h"
#include "gui/appui/core/ViewProduct.h"
#include "gui/lists/TeaExposed.h"
#include "gui/views/UViewDrawable.h"

namespace Quillmark::AppUI::Views {

class UniView : public UViewDrawable<UView>, public ViewProduct, public Colors::Actor,
                public DevAzuva::Expose::ITeaExposed
{
public:
	SW_OBJECT_CLASS(UniView, UView)

	// Pending updates the view sets, beside the product's own.
	enum Pending : uint16
	{
		kPendingMarked = 0x8,
		kPendingMouseInside = 0x10,
		kPendingName = 0x80,
		kPendingSelected = 0x800,
	};
	// The product state bit that mirrors the view's select hilite.
	static constexpr uint32 kStateSelected = 0x80;

	UniView();
	~UniView() override = default;

	// Never made by class name or copied.
	CmObject* clone() const override { return nullptr; }

	// ---- one reference count for every face ----
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return UViewDrawable<UView>::addRef(); }
	uint32 release() override { return UViewDrawable<UView>::release(); }

	// ---- the product ----
	UView* getView() override { return this; }
	// The view's own name setter: no pending name.
	void setTitle(const char16* text) override;
	// Keeps the mirrored select hilite, which the product does not compute.
	void updateState() override;

	// ---- the colour actor ----
	UView* getActorView() override { return this; }
	void sceneChanged(uint32 sceneColor) override;

	// ---- the inspector: "type" ----
	const DevAzuva::Expose::PropList& getExposedProperties() override;
	// The class's list, made on first use.
	static const DevAzuva::Expose::PropList& createTeaExposer();

	// ---- the view ----
	void setMarked(bool on) override;
	void setMouseInside(bool on) override;
	void setVisible(bool visible) override;
	void setName(const char16* text) override;
	bool hasTooltip() const override;
	bool getTooltip(String& text) const override;
	void onMoved() override;
	bool onSized(const Rect& oldClient) override;
	bool removed(UView* parent) override;
	bool attached(UView* parent) override;
	void onSelectHiliteChanged(bool on) override;

	using UViewDrawable<UView>::draw;
	void draw(const UI::ViewDrawData& data) override;
};

} // namespace Quillmark::AppUI::Views
