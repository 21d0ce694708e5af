#pragma once
// The body of push buttons, toggles and the other on-off controls, and the variants of the
// switch families: symbol switches and tiles, zone tabs, drag starters, dialog buttons, the
// top and side navigation tabs and transport switches. A "gadget-color" list in the skin gives
// the on state the colour of the control's value; "none" keeps the control from showing on.

#include "gui/appui/gadgets/GadgetBase.h"
#include "gui/appui/symbols/StateColors.h"

namespace Quillmark::AppUI::Gadgets {

struct GadgetColorSet;

class SwitchGadget : public ShapeGadgetBase
{
public:
	// The key of the node property that may name another value for the "gadget-color" list.
	static constexpr uint64 kColorSelectorKey = 0x03C042AC1263773Bull;

	uint16 getUpdateMask() const override { return 0x0A55; }
	// The "gadget-color" list; then the rounding and the children.
	void setup(IProduct* product, const CreatorParams& params) override;
	// The standard outline, with a notch in the bottom edge for a control with an aux command.
	void updateLayout(IProduct* product) override { updateOutline(product, rect, rounding, true); }
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

	// The colour of an aux value 1 that is a colour value (whatever it holds), else the state
	// colour of the list, else the colour of the aux value at index 1; 0 for none.
	uint32 getValueColor(IProduct& product) const;
	const StateColors& getStateColors() const { return stateColors; }

protected:
	~SwitchGadget() override = default;

	// A non-zero value colour replaces the set's on fill while the list is not empty.
	void applyValueColor(IProduct& product, GadgetColorSet& set) const;
	// The switch style, of which a switch with a colour list shows only the symbol until the
	// mouse comes over it.
	void finishSymbolColors(IProduct* product, Colors::IAlgorithm* algorithm, const GadgetColorSet& set);
	StateColors stateColors;
};

// Only the symbol shows, until the mouse comes over a switch with a colour list.
class SymbolSwitchGadget : public SwitchGadget
{
public:
	void updateLayout(IProduct* product) override { ShapeGadgetBase::updateLayout(product); }
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

protected:
	~SymbolSwitchGadget() override = default;
};

// Inset by a pixel and filled only: colour 11 when on, else 12.
class ZoneTabGadget : public SwitchGadget
{
public:
	void updateLayout(IProduct* product) override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

protected:
	~ZoneTabGadget() override = default;
};

// A symbol switch in the switch colours, with corners of 12 % whatever the skin gives.
class SymbolTileGadget : public SwitchGadget
{
public:
	void updateLayout(IProduct* product) override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

protected:
	~SymbolTileGadget() override = default;
};

// The switch with the value box's off and hover fills (66, 67).
class DragStarterGadget : public SwitchGadget
{
public:
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

protected:
	~DragStarterGadget() override = default;
};

// Lets a dialog make the button its default ("can-default"); keeps the rounding it was made
// with and reads no colour list; as the default button (0x1000) it is outlined in its on fill.
class DialogButtonGadget : public SwitchGadget
{
public:
	uint16 getUpdateMask() const override { return 0x0B55; }
	void setup(IProduct* product, const CreatorParams& params) override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

protected:
	~DialogButtonGadget() override = default;
};

// Navigation tabs: one colour id by state for outline, body and content; a disabled tab that
// is off draws nothing of its body.
class NavTabGadget : public SwitchGadget
{
public:
	void updateLayout(IProduct* product) override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

protected:
	// On, on and pressed or hovered, off, off and pressed or hovered, disabled and on.
	explicit NavTabGadget(const uint16 (&ids)[5]) : ids(ids) {}
	~NavTabGadget() override = default;

private:
	const uint16 (&ids)[5];
};

class NavTabTopGadget : public NavTabGadget
{
public:
	NavTabTopGadget();

protected:
	~NavTabTopGadget() override = default;
};

class NavTabSideGadget : public NavTabGadget
{
public:
	NavTabSideGadget();

protected:
	~NavTabSideGadget() override = default;
};

// The outline is int(h / 25 + 1) pixels wide for a control h pixels high, in the set's stroke
// in every state.
class TransportSwitchGadget : public SwitchGadget
{
public:
	void updateLayout(IProduct* product) override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

protected:
	~TransportSwitchGadget() override = default;
};

} // namespace Quillmark::AppUI::Gadgets
