/*
 * Shapes and colours the bodies of on-off controls. SwitchGadget's setup reads the skin's colour
 * list; a colour pass then copies the family's cached set, may replace its on fill by the colour
 * of the control's value, makes a style from the product's state and passes it to finishColors,
 * which also colours the children. The variants change single steps of this path, such as the set,
 * the stroke or the outline. Zone and navigation tabs use no set and ask the algorithm for their
 * colours directly.
 */
#include "gui/appui/gadgets/SwitchGadget.h"

#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/gadgets/GadgetColorSet.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/view/UView.h"
#include "gui/values/ValueProxy.h"

namespace Quillmark::AppUI::Gadgets {

namespace SwitchGadgetDetail {

// The value itself when it is a colour value; through a proxy its final target.
Binding::Value* colorValueOf(Binding::Value* value, bool throughProxy)
{
	if(!value)
		return nullptr;
	if(throughProxy)
		if(auto* proxy = castTo<Binding::ValueProxy>(value))
		{
			// A proxy is judged by its target alone: if that is missing or no colour value, the
			// answer is null.
			Binding::Value* target = proxy->getFinalTarget();
			return target && target->isTypeOf("UColorValue", false) ? target : nullptr;
		}
	return value->isTypeOf("UColorValue", false) ? value : nullptr;
}

constexpr uint16 kTopTabIds[5] = {127, 130, 128, 131, 129};
constexpr uint16 kSideTabIds[5] = {122, 125, 123, 126, 124};

} // namespace SwitchGadgetDetail

using namespace SwitchGadgetDetail;

void SwitchGadget::setup(IProduct* product, const CreatorParams& params)
{
	stateColors.setup(*product, params.getAttribute("gadget-color"), kColorSelectorKey, StateColors::kWatchOwnValue);
	// Only a list of exactly one entry that is 0 suppresses the on state; a 0 within a longer list
	// does not.
	if(stateColors.getCount() == 1 && stateColors.getColorAt(0) == 0)
		product->setClearedState(kStateValueOn, true);
	ShapeGadgetBase::setup(product, params);
}

uint32 SwitchGadget::getValueColor(IProduct& product) const
{
	Binding::Value* value = product.getValue();
	const bool hasAuxValues = Values::isAuxValueProxy(value);
	if(hasAuxValues)
	{
		IPtr<Binding::Value> aux = Values::findAuxValue(value, "auxValue1");
		// Returns even a colour of 0, which ends the search; applyValueColor then leaves the
		// family's on fill in place.
		if(Binding::Value* color = colorValueOf(aux.get(), true))
			return uint32(color->getValue());
	}
	if(const uint32 color = stateColors.getStateColor())
		return color;
	if(hasAuxValues)
	{
		IPtr<Binding::Value> aux = Values::getAuxValue(value, 1);
		// No proxy is followed here: the aux value has to be a colour value itself.
		if(Binding::Value* color = colorValueOf(aux.get(), false))
			return uint32(color->getValue());
	}
	return 0;
}

void SwitchGadget::applyValueColor(IProduct& product, GadgetColorSet& set) const
{
	if(!stateColors.hasColors())
		return;
	if(const uint32 color = getValueColor(product))
		set.onFill = color;
}

void SwitchGadget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	GadgetColorSet set = GadgetColorSetProvider::instance().switchSets.get(*algorithm);
	// Has to precede makeSwitchStyle, which copies the on fill into the style's fill, stroke and
	// content colours.
	applyValueColor(*product, set);
	finishColors(product, algorithm, makeSwitchStyle(*product, *algorithm, set));
}

void SwitchGadget::finishSymbolColors(IProduct* product, Colors::IAlgorithm* algorithm, const GadgetColorSet& set)
{
	ShapeStyle next = makeSwitchStyle(*product, *algorithm, set);
	// The content colour is left as it was, so the symbol is still coloured against the body that
	// is not shown.
	if(stateColors.hasColors() && !product->hasState(kStateMouseInside))
		next.strokeColor = next.fillColor = 0;
	finishColors(product, algorithm, next);
}

void SymbolSwitchGadget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	finishSymbolColors(product, algorithm, GadgetColorSetProvider::instance().symbolSwitchSets.get(*algorithm));
}

void ZoneTabGadget::updateLayout(IProduct* product)
{
	Rect area = rect;
	area.inset(1);
	updateOutline(product, area, rounding);
}

void ZoneTabGadget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	ShapeStyle next;
	// The draw mode below has no stroke, so the old stroke colour is merely carried along.
	next.strokeColor = style.strokeColor;
	next.fillColor = next.contentColor = algorithm->getColor(product->hasState(kStateValueOn) ? 11 : 12);
	next.drawMode = Graphics::kDrawFill;
	finishColors(product, algorithm, next);
}

void SymbolTileGadget::updateLayout(IProduct* product)
{
	// A local rounding: the member keeps what setup chose, and getRounding goes on reporting that.
	Rounding tile{kRoundingPercent, {}};
	tile.value.percent = 12;
	updateOutline(product, rect, tile);
}

void SymbolTileGadget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	finishSymbolColors(product, algorithm, GadgetColorSetProvider::instance().switchSets.get(*algorithm));
}

void DragStarterGadget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	GadgetColorSet set = GadgetColorSetProvider::instance().switchSets.get(*algorithm);
	applyValueColor(*product, set);
	// Only the off fills change; the on fill, perhaps just taken from the value, stays.
	set.normalFill = algorithm->getColor(66);
	set.hoverFill = algorithm->getColor(67);
	finishColors(product, algorithm, makeSwitchStyle(*product, *algorithm, set));
}

void DialogButtonGadget::setup(IProduct* product, const CreatorParams& params)
{
	// Goes past the setup of SwitchGadget and ShapeGadgetBase, which would bring in the colour
	// list and the locale's rounding.
	RendererGroup::setup(product, params);
	if(UView* view = product->getView())
		view->setInt("can-default", 1);
}

void DialogButtonGadget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	const GadgetColorSet set = GadgetColorSetProvider::instance().dialogButtonSets.get(*algorithm);
	ShapeStyle next = makeSwitchStyle(*product, *algorithm, set);
	// Applied after the style is made, so it also replaces the disabled stroke.
	if(product->hasState(kStateForced1))
		next.strokeColor = set.onFill;
	finishColors(product, algorithm, next);
}

void NavTabGadget::updateLayout(IProduct* product) { updateOutline(product, rect, defaultRounding()); }

void NavTabGadget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	const uint32 state = product->getState();
	const bool on = (state & kStateValueOn) != 0, active = (state & (kStatePressed | kStateMouseInside)) != 0;
	uint32 color = 0;
	if(state & kStateEnabled)
		color = algorithm->getColor(ids[on ? (active ? 1 : 0) : (active ? 3 : 2)]);
	else if(on)
		color = algorithm->getColor(ids[4]);
	ShapeStyle next;
	next.strokeColor = next.fillColor = next.contentColor = color;
	next.drawMode = Graphics::kDrawFillAndStroke;
	finishColors(product, algorithm, next);
}

NavTabTopGadget::NavTabTopGadget() : NavTabGadget(kTopTabIds) {}
NavTabSideGadget::NavTabSideGadget() : NavTabGadget(kSideTabIds) {}

void TransportSwitchGadget::updateLayout(IProduct* product)
{
	RendererGroup::updateLayout(product);
	// Set before isShapeCurrent, which compares it, so that a new width leads to a new outline. A
	// height of 60 gives 3.4, cut to 3; heights below 25 give 1.
	style.lineWidth = double(int32(product->getSize().y / 25.0 + 1.0));
	if(!isShapeCurrent(product))
		rebuildShape(product);
}

void TransportSwitchGadget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	GadgetColorSet set = GadgetColorSetProvider::instance().transportSets.get(*algorithm);
	applyValueColor(*product, set);
	ShapeStyle next = makeSwitchStyle(*product, *algorithm, set);
	// Overrides the on, custom and disabled strokes that makeSwitchStyle may have picked.
	next.strokeColor = set.stroke;
	finishColors(product, algorithm, next);
}

} // namespace Quillmark::AppUI::Gadgets
