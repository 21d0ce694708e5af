#pragma once
// The implementation every AppUI control and view shares: it collects its layout, renderers,
// property bag and state while a builder fills it, gathers dirty bits as things change (the
// first after a draw invalidates the view once) and brings colours, layout and renderers up to
// date just before it draws. Every live product is in the process-wide collection, which marks
// them all for new colours when the colour scene changes.

#include "gui/appui/core/IProduct.h"

#include <cstddef>
#include <string>
#include <unordered_map>

namespace Quillmark {

namespace GTK {
class ViewDrawPort;
}

namespace AppUI {

namespace Colors {
class IAlgorithm;
}

namespace Renderers {
class RendererRoot;
}

class ProductImpl : public IProduct
{
public:
	ProductImpl();
	ProductImpl(const ProductImpl&) = delete;
	ProductImpl& operator=(const ProductImpl&) = delete;
	virtual ~ProductImpl();

	// ---- given by the view: its core, frame and name ----
	UViewCore* getViewCore() override;
	Rect getRect() override;
	Point getSize() override;
	void setTitle(const char16* text) override;

	const char8* getTypeName() override { return typeName.c_str(); }
	Controls::Behaviors::IBehavior* getBehavior() override { return nullptr; }
	IProperties* getProperties() override { return properties; }
	Controls::IParams* getCustomParams() override { return nullptr; }
	void getPartRect(uint8 part, Rect& rect) override;
	int32 getBehaviorState() override { return 0; }
	int32 getToastPosition() override { return 0; }
	void getToastUnitSize(double& width, double& height) override;
	uint16 getPosture() override { return posture; }
	uint32 getState() override { return state; }
	bool hasState(uint32 mask) override { return (state & mask) != 0; }
	bool hasForcedOn(uint32 mask) override { return (forcedOn & mask) != 0; }
	bool hasForcedOff(uint32 mask) override { return (forcedOff & mask) != 0; }
	bool isDirty(uint16 mask) override { return (dirty & mask) != 0; }
	uint16 getDirty() override { return dirty; }
	ITextAccessor* getTitleAccessor() override { return titleAccessor; }
	ITextAccessor* getValueAccessor() override { return valueAccessor; }
	ISymbolAccessor* getSymbolAccessor() override { return symbolAccessor; }
	IWidgetAccessor* getWidgetAccessor() override { return widgetAccessor; }
	Layouts::ILayout* getLayout() override { return layout; }

	void createDefaults() override;
	void setBehavior(Controls::Behaviors::IBehavior*) override {}
	void setLayout(Layouts::ILayout* newLayout) override;
	void addRenderer(Renderers::IRenderer* renderer) override;
	void setStateDirect(uint32 mask, bool on) override;
	void setState(uint32 mask, bool on) override;
	void setClearedState(uint32 mask, bool on) override;
	void updateState() override;
	void setPosture(uint16 flags) override { posture = flags; }
	void updatePosture() override;
	void setCommand(const char8*) override {}
	void setToastPosition(int32) override {}
	void setToastUnitSize(double, double) override {}
	void setAuxCommand(const char8*) override {}
	void setProperties(IProperties* bag) override;
	void setCustomParams(Controls::IParams*) override {}
	void setTitleAccessor(ITextAccessor* accessor) override { titleAccessor = accessor; }
	void setValueAccessor(ITextAccessor* accessor) override { valueAccessor = accessor; }
	void setSymbolAccessor(ISymbolAccessor* accessor) override { symbolAccessor = accessor; }
	void setWidgetAccessor(IWidgetAccessor* accessor) override { widgetAccessor = accessor; }
	void setup(const CreatorParams& params) override;
	void addDirtyFlags(uint16 bits) override;
	void setPartRect(uint8 part, const Rect& rect) override;

	// ---- for the control and view classes ----
	// Brings the product up to date when it is dirty, then lets the renderers draw.
	void draw(GTK::ViewDrawPort& port);
	// Nothing while building or clean: state, colours, layout, renderers, then clean.
	void bringUpToDate();
	// The colour of the id in the algorithm that applies; 0 without one. Marks dirty bit 0x800
	// without invalidating: a colour asked while the renderers draw must not schedule a frame.
	uint32 getColor(uint16 id);
	// The normal or, with state 0x80, the alternative algorithm of the view's scene.
	Colors::IAlgorithm* getColorAlgorithm();
	void onAttached();
	void onRemoved();
	void onVisibilityChanged() { addDirtyFlags(kDirtyVisibility); }
	void onHidden();
	void onMoved();
	// With 0x40000 or 0x80000: the layout's natural size becomes the view's preferred size
	// where it lies within the limits.
	void fitToLayout();
	// An "auto" posture in a row or column takes its ends from the siblings.
	void applyAutoPosture();

	Renderers::RendererRoot* getRendererRoot() const { return rendererRoot; }

protected:
	// The bits the view and the value give, before the forced masks.
	uint32 computeState();
	bool hasAutoSize() const { return (state & (kStateAutoWidth | kStateAutoHeight)) != 0; }

private:
	std::string typeName;
	IProperties* properties = nullptr; // one reference
	uint32 state = 0;
	uint32 forcedOff = 0;
	uint32 forcedOn = 0;
	Layouts::ILayout* layout = nullptr; // one reference
	Renderers::RendererRoot* rendererRoot = nullptr; // one reference
	ITextAccessor* titleAccessor = nullptr;
	ITextAccessor* valueAccessor = nullptr;
	ISymbolAccessor* symbolAccessor = nullptr;
	IWidgetAccessor* widgetAccessor = nullptr;
	uint16 dirty = 0;
	uint16 posture = 0;
	// The dirty word holds only the colour bit that getColor set without invalidating.
	bool quietColors = false;
};

// Every live product, for the colour scene's changes.
class ProductCollection
{
public:
	// Made on first use, null once destroyed at exit.
	static ProductCollection* instance();

	void add(ProductImpl* product);
	void remove(ProductImpl* product);
	bool contains(ProductImpl* product) const { return products.count(product) != 0; }
	size_t size() const { return products.size(); }
	// Dirty bits 0x801 on every product; those destroyed meanwhile are skipped.
	void colorsChanged();

	~ProductCollection();

private:
	ProductCollection();

	// With the number each was added under, so that a product destroyed during a walk and
	// another made at its address are told apart.
	std::unordered_map<ProductImpl*, uint64> products;
	uint64 nextSerial = 0;
};

} // namespace AppUI
} // namespace Quillmark
