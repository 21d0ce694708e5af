#include "gui/appui/core/ProductImpl.h"

#include "base/values/Value.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/Scene.h"
#include "gui/appui/colors/SceneUpdates.h"
#include "gui/appui/core/BuilderBase.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/LegacyPosture.h"
#include "gui/appui/core/Posture.h"
#include "gui/appui/core/Properties.h"
#include "gui/appui/layouts/LayoutNull.h"
#include "gui/appui/renderers/RendererGroup.h"
#include "gui/skin/FViewNode.h"
#include "gui/view/UView.h"
#include "gui/view/ViewFilters.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <vector>

namespace Quillmark::AppUI {

namespace ProductDetail {

// Set while the collection lives; `ended` once it was destroyed at exit.
ProductCollection* gCollection = nullptr;
bool gCollectionEnded = false;

void setBits(uint32& word, uint32 mask, bool on)
{
	word = on ? word | mask : word & ~mask;
}

} // namespace ProductDetail

ProductImpl::ProductImpl()
{
	if(ProductCollection* collection = ProductCollection::instance())
		collection->add(this);
}

ProductImpl::~ProductImpl()
{
	if(ProductCollection* collection = ProductDetail::gCollection)
		collection->remove(this);
	if(rendererRoot)
		rendererRoot->release();
	if(layout)
		layout->release();
	setProperties(nullptr);
}

UViewCore* ProductImpl::getViewCore()
{
	UView* view = getView();
	return view ? view->getCore() : nullptr;
}

Rect ProductImpl::getRect()
{
	UView* view = getView();
	return view ? view->getFrameRect() : Rect();
}

Point ProductImpl::getSize()
{
	UView* view = getView();
	return view ? view->getFrameSize() : Point();
}

void ProductImpl::setTitle(const char16* text)
{
	if(UView* view = getView())
		view->setName(text);
}

void ProductImpl::getPartRect(uint8 part, Rect& rect)
{
	if(part == Renderers::kLayoutChosenPart && layout)
		part = layout->getPrimaryPart();
	if(!rendererRoot || !rendererRoot->getRect(part, rect))
		rect = Rect();
}

void ProductImpl::getToastUnitSize(double& width, double& height)
{
	width = 0;
	height = 0;
}

void ProductImpl::createDefaults()
{
	Layouts::ILayout* empty = new Layouts::LayoutNull;
	setLayout(empty);
	empty->release();
	if(rendererRoot)
		rendererRoot->release();
	rendererRoot = new Renderers::RendererRoot;
	addDirtyFlags(kDirtySetup);
	setStateDirect(kStateBuilding, true);
}

void ProductImpl::setLayout(Layouts::ILayout* newLayout)
{
	if(!newLayout)
		return;
	if(newLayout != layout)
	{
		newLayout->retain();
		if(layout)
			layout->release();
		layout = newLayout;
	}
	layout->attach(this);
}

void ProductImpl::addRenderer(Renderers::IRenderer* renderer)
{
	if(rendererRoot && renderer)
		rendererRoot->addRenderer(Renderers::RendererPtr(renderer));
}

void ProductImpl::setStateDirect(uint32 mask, bool on)
{
	ProductDetail::setBits(state, mask, on);
}

void ProductImpl::setState(uint32 mask, bool on)
{
	ProductDetail::setBits(forcedOn, mask, on);
	updateState();
}

void ProductImpl::setClearedState(uint32 mask, bool on)
{
	ProductDetail::setBits(forcedOff, mask, on);
	updateState();
}

uint32 ProductImpl::computeState()
{
	UView* view = getView();
	if(!view)
		return 0;
	uint32 bits = 0;
	if(view->isVisible())
		bits |= kStateVisible;
	if(view->isOpen())
		bits |= kStateOpen;
	if(view->hasFlag(UView::kMouseInside))
		bits |= view->hasFlag(UView::kMarked) ? kStateMouseInside | kStatePressed : kStateMouseInside;
	if(Binding::Value* value = getValue())
	{
		const int32 current = value->getValue();
		if(value->isEnabled())
			bits |= kStateEnabled;
		if(current != 0)
			bits |= kStateValueOn;
		if(current == value->getMin())
			bits |= kStateAtMinimum;
		if(current == value->getMax())
			bits |= kStateAtMaximum;
	}
	return bits;
}

void ProductImpl::updateState()
{
	// The building bit is set and cleared directly, never through the masks: a state bit forced
	// while a builder runs must not end the building phase.
	state = ((computeState() & ~forcedOff) | forcedOn) | (state & kStateBuilding);
}

void ProductImpl::updatePosture()
{
	if(!layout || !(layout->getDirtyMask() & kDirtyPosture) || hasState(kStateSkinPosture))
		return;
	UView* view = getView();
	if(!view)
		return;
	const uint16 legacy = Postures::Legacy::computePosture(view);
	if(legacy != posture)
	{
		posture = legacy;
		addDirtyFlags(kDirtyPosture);
	}
}

void ProductImpl::setProperties(IProperties* bag)
{
	if(bag == properties)
		return;
	if(bag)
		bag->retain();
	if(properties)
		properties->release();
	properties = bag;
}

void ProductImpl::setup(const CreatorParams& params)
{
	typeName = params.getTypeName();
	if(layout)
		layout->setup(params);
	if(rendererRoot)
		rendererRoot->setup(this, params);
	FTagNode* node = params.getNode();
	UView* view = getView();
	if(!hasAutoSize() || !node || !node->isKind(kSkinView) || !view || !layout)
		return;
	Point natural;
	if(!layout->getWishSize(natural))
		return;
	auto* viewNode = static_cast<FViewNode*>(node);
	int32 minimum[2] = {0, 0};
	int32 maximum[2] = {0, 0};
	const bool hasMinimum = viewNode->getMinSize(minimum);
	const bool hasMaximum = viewNode->getMaxSize(maximum);
	Rect rect = view->getFrameRect();
	const int32 wanted[2] = {natural.x, natural.y};
	for(int i = 0; i < 2; ++i)
	{
		if((hasMinimum && wanted[i] < minimum[i]) || (hasMaximum && wanted[i] > maximum[i]))
			continue;
		const int64 edge = int64(i == 0 ? rect.left : rect.top) + wanted[i];
		const int32 clamped = int32(std::clamp<int64>(edge, INT32_MIN, INT32_MAX));
		(i == 0 ? rect.right : rect.bottom) = clamped;
	}
	viewNode->setRect(rect);
	view->setRect(rect, false);
}

void ProductImpl::addDirtyFlags(uint16 bits)
{
	if(dirty == 0 || quietColors)
		if(UView* view = getView())
			view->invalidFrame();
	quietColors = false;
	dirty |= bits;
}

void ProductImpl::setPartRect(uint8 part, const Rect& rect)
{
	if(rendererRoot)
		rendererRoot->setRect(part, rect);
}

void ProductImpl::draw(GTK::ViewDrawPort& port)
{
	if(dirty != 0)
		bringUpToDate();
	if(rendererRoot)
		rendererRoot->draw(port);
}

void ProductImpl::bringUpToDate()
{
	if(hasState(kStateBuilding) || dirty == 0)
		return;
	updateState();
	const uint16 rendererMask = rendererRoot ? Renderers::collectUpdateMask(*rendererRoot) : 0;
	const uint16 layoutMask = layout ? layout->getDirtyMask() : 0;
	Colors::IAlgorithm* algorithm = nullptr;
	if(dirty & rendererMask)
	{
		algorithm = getColorAlgorithm();
		if(algorithm)
			rendererRoot->updateColors(this, algorithm);
	}
	if(dirty & layoutMask)
		layout->layout();
	if(dirty & rendererMask)
	{
		rendererRoot->updateLayout(this);
		if(dirty & rendererMask)
		{
			if(!algorithm)
				algorithm = getColorAlgorithm();
			rendererRoot->updateState(this, algorithm);
		}
	}
	dirty = 0;
	quietColors = false;
}

Colors::IAlgorithm* ProductImpl::getColorAlgorithm()
{
	Colors::Scene* scene = Colors::findSceneForView(getView());
	if(!scene)
		return nullptr;
	return hasState(kStateAlternativeColors) ? scene->getAppAlgorithm() : scene->getAlgorithm();
}

uint32 ProductImpl::getColor(uint16 id)
{
	// Marked without a redraw: the next change after it must still schedule one.
	if(dirty == 0)
		quietColors = true;
	dirty |= kDirtyColors;
	Colors::IAlgorithm* algorithm = getColorAlgorithm();
	return algorithm ? algorithm->getColor(id) : 0;
}

void ProductImpl::onAttached()
{
	dirty |= kDirtyAttached;
	UView* view = getView();
	if(!view)
		return;
	if(UWindow* window = view->getWindow(); window && (window->getStyle() & UWindow::kStyleClientMovable))
		view->setFlag(UView::kWantsRightMouse, false);
	void* face = nullptr;
	if(view->queryInterface(Colors::IActor::iid, &face) == ResultOk && face)
	{
		auto* actor = static_cast<Colors::IActor*>(face);
		actor->attachScene();
		actor->release();
	}
	if(rendererRoot)
		rendererRoot->attached(this);
	const ViewFilters::Filter scrollable = ViewFilters::isScrollable();
	for(UView* ancestor = view->getParent(); ancestor; ancestor = ancestor->getParent())
		if(scrollable(ancestor))
		{
			setState(kStateInScrollView, true);
			break;
		}
	applyAutoPosture();
}

void ProductImpl::onRemoved()
{
	if(rendererRoot)
		rendererRoot->removed(this);
	UView* view = getView();
	void* face = nullptr;
	if(view && view->queryInterface(Colors::IActor::iid, &face) == ResultOk && face)
	{
		auto* actor = static_cast<Colors::IActor*>(face);
		actor->detachScene();
		actor->release();
	}
}

void ProductImpl::onHidden()
{
	if(UView* view = getView())
		view->setMouseInside(false);
	addDirtyFlags(kDirtyVisibility);
}

void ProductImpl::onMoved()
{
	if(UView* view = getView(); view && view->isWindowLive())
		view->invalid();
}

void ProductImpl::fitToLayout()
{
	UView* view = getView();
	Point natural;
	if(!hasAutoSize() || !layout || !view || !layout->getWishSize(natural))
		return;
	UI::SizeLimits spec = view->getLayoutSpec();
	bool changed = false;
	auto follow = [&changed](double wanted, double& preferred, double least, double most) {
		if(wanted != preferred && wanted >= least && wanted <= most)
		{
			preferred = wanted;
			changed = true;
		}
	};
	if(hasState(kStateAutoWidth))
		follow(natural.x, spec.size.width, spec.minSize.width, spec.maxSize.width);
	if(hasState(kStateAutoHeight))
		follow(natural.y, spec.size.height, spec.minSize.height, spec.maxSize.height);
	if(changed)
		view->setLayoutSpec(spec);
}

void ProductImpl::applyAutoPosture()
{
	UView* view = getView();
	if(!(posture & kPostureAuto) || !(posture & (kPostureRow | kPostureColumn)) || !view || !view->getParent())
		return;
	UView* parent = view->getParent();
	const bool first = parent->getFirstChild() == view;
	const bool last = parent->getLastChild() == view;
	if(!first && !last)
		return;
	if(posture & kPostureRow)
	{
		if(first && last)
			posture &= ~kPostureRow;
		else
			posture |= first ? kPostureLeft : kPostureRight;
	}
	else
	{
		if(first && last)
			posture &= ~kPostureColumn;
		else
			posture |= first ? kPostureTop : kPostureBottom;
	}
	posture &= ~kPostureAuto;
	addDirtyFlags(kDirtyPosture);
}

// ---- the builder's side ----

void BuilderBase::attach(UView* view)
{
	void* face = nullptr;
	if(!view || view->queryInterface(IProduct::iid, &face) != ResultOk || !face)
		return;
	product = static_cast<IProduct*>(face);
	product->createDefaults();
	product->release();
}

void BuilderBase::setBehavior(Controls::Behaviors::IBehavior* behavior)
{
	if(product && behavior)
		product->setBehavior(behavior);
}

void BuilderBase::setLayout(Layouts::ILayout* layout)
{
	if(product && layout)
		product->setLayout(layout);
}

void BuilderBase::addRenderer(Renderers::IRenderer* renderer)
{
	if(product && renderer)
		product->addRenderer(renderer);
}

void BuilderBase::setState(uint32 mask, bool on)
{
	if(product)
		product->setState(mask, on);
}

void BuilderBase::setClearedState(uint32 mask, bool on)
{
	if(product)
		product->setClearedState(mask, on);
}

BuilderBase::~BuilderBase()
{
	if(product)
		product->setStateDirect(kStateBuilding, false);
}

// ---- the collection ----

ProductCollection* ProductCollection::instance()
{
	if(ProductDetail::gCollectionEnded)
		return nullptr;
	static ProductCollection collection;
	return &collection;
}

ProductCollection::ProductCollection()
{
	products.max_load_factor(1.0f);
	ProductDetail::gCollection = this;
	Colors::SceneUpdates::addUpdater([] {
		if(ProductCollection* collection = ProductDetail::gCollection)
			collection->colorsChanged();
	});
}

ProductCollection::~ProductCollection()
{
	ProductDetail::gCollection = nullptr;
	ProductDetail::gCollectionEnded = true;
}

void ProductCollection::add(ProductImpl* product)
{
	products[product] = nextSerial++;
}

void ProductCollection::remove(ProductImpl* product)
{
	products.erase(product);
}

void ProductCollection::colorsChanged()
{
	std::vector<std::pair<ProductImpl*, uint64>> snapshot(products.begin(), products.end());
	for(const auto& [product, serial] : snapshot)
	{
		auto found = products.find(product);
		if(found != products.end() && found->second == serial)
			product->addDirtyFlags(kDirtyColors | kDirtySetup);
	}
}

} // namespace Quillmark::AppUI
