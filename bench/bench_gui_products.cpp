// A thousand products, each with a layout and three renderers, brought up to date after a size
// change, against a plain loop that makes the same virtual renderer calls on the same objects
// (ratio_to_plain; goal: at most 2). The product's share is what it adds around the renderers:
// its state from view and value, the tree mask, the scene's algorithm, the group's forwarding
// and the layout handing each part rectangle through the product.

#include "SmokeSize.h"

#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/Scene.h"
#include "gui/appui/core/ControlProduct.h"
#include "gui/appui/core/Posture.h"
#include "gui/appui/layouts/ILayout.h"
#include "gui/appui/renderers/RendererGroup.h"
#include "gui/controls/UControl.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::AppUI;

namespace {

constexpr uint8 kParts[3] = {Renderers::kTitlePart, Renderers::kGadgetPart, Renderers::kValuePart};

// A renderer with a gadget's ordinary work: two colours by id, the posture-shaped rounded
// rectangle of its part, and a look chosen by the state.
class WorkingRenderer : public Renderers::RendererBase
{
public:
	explicit WorkingRenderer(uint8 part) : part(part) {}
	uint16 getUpdateMask() const override { return 0x241; }
	uint8 getPart() const override { return part; }
	void draw(GTK::ViewDrawPort&) override {}
	void updateColors(IProduct*, Colors::IAlgorithm* algorithm) override
	{
		fill = algorithm->getColor(uint16(20 + part));
		frame = algorithm->getColor(uint16(40 + part));
	}
	void updateLayout(IProduct* product) override
	{
		RoundingValue radius;
		radius.pixels = 4;
		shape = makePostureRoundRect(rect, product->getPosture(), kRoundingPixels, radius, 1.0);
	}
	void updateState(IProduct* product, Colors::IAlgorithm*) override
	{
		shown = product->hasState(kStateEnabled) ? fill : frame;
	}

	uint32 fill = 0, frame = 0, shown = 0;
	GTK::RoundRect shape;

private:
	uint8 part;
};

// Title, gadget and value side by side in the control's size.
Rect partRect(int32 index, const Point& size)
{
	const int32 third = size.x / 3;
	return Rect(index * third, 0, index == 2 ? size.x : (index + 1) * third, size.y);
}

class ThreePartLayout : public Core::ReferenceImpl<Layouts::ILayout, std::atomic<int>>
{
public:
	void layout() override
	{
		const Point size = product->getSize();
		for(int32 index = 0; index < 3; ++index)
			product->setPartRect(kParts[index], partRect(index, size));
	}
	uint8 getPrimaryPart() override { return Renderers::kGadgetPart; }
	uint16 getDirtyMask() override { return 0x200; }
	bool getWishSize(Point&) override { return false; }
	void attach(IProduct* given) override { product = given; }
	void setup(const CreatorParams&) override {}

private:
	IProduct* product = nullptr;
};

class BenchControl : public UControl, public Controls::ControlProduct
{
public:
	explicit BenchControl(const Rect& rect) : UControl(rect, u"bench", nullptr, 0) {}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == IProduct::iid || iid == IConnect::iid)
		{
			addRef();
			*obj = static_cast<IProduct*>(this);
			return ResultOk;
		}
		return UControl::queryInterface(iid, obj);
	}
	uint32 addRef() override { return UControl::addRef(); }
	uint32 release() override { return UControl::release(); }
	UView* getView() override { return this; }
	Binding::Value* getValue() override { return UControl::getValue(); }
};

template <class Function>
double seconds(Function&& function)
{
	auto start = std::chrono::steady_clock::now();
	function();
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ProductsBroughtUpToDateAfterASizeChange(benchmark::State& state)
{
	const int32 count = Bench::smokeSize(1000, 50);
	IPtr<UView> parent = owned(new UView(Rect(0, 0, 400, 25 * count), u"column"));
	std::vector<BenchControl*> controls;
	std::vector<std::vector<WorkingRenderer*>> renderers(count);
	for(int32 i = 0; i < count; ++i)
	{
		auto* control = new BenchControl(Rect(0, 25 * i, 150, 25 * i + 25));
		control->createDefaults();
		auto layout = Core::ReferencePtr<ThreePartLayout>::adopt(new ThreePartLayout);
		control->setLayout(layout.get());
		for(uint8 part : kParts)
		{
			auto renderer = Core::ReferencePtr<WorkingRenderer>::adopt(new WorkingRenderer(part));
			control->addRenderer(renderer.get());
			renderers[i].push_back(renderer.get());
		}
		control->setPosture(kPostureRow | kPostureLeft);
		control->setStateDirect(kStateBuilding, false);
		parent->addView(control);
		controls.push_back(control);
	}
	Colors::IAlgorithm* algorithm = Colors::getViewAlgorithm(parent.get());

	double productTime = 0, plainTime = 0;
	uint64 sum = 0;
	auto productPass = [&] {
		for(BenchControl* control : controls)
		{
			control->addDirtyFlags(kDirtySize);
			control->bringUpToDate();
		}
	};
	auto plainPass = [&] {
		for(int32 i = 0; i < count; ++i)
		{
			IProduct* product = controls[i];
			const Point size = controls[i]->getFrameSize();
			for(int32 index = 0; index < 3; ++index)
			{
				Renderers::IRenderer* renderer = renderers[i][index];
				renderer->updateColors(product, algorithm);
				renderer->setRect(kParts[index], partRect(index, size));
				renderer->updateLayout(product);
				renderer->updateState(product, algorithm);
			}
		}
	};
	int64 round = 0;
	for(auto _ : state)
	{
		// Each goes first in every other round, so that neither always finds the objects in a
		// cache the other warmed.
		if(round++ % 2 == 0)
		{
			productTime += seconds(productPass);
			plainTime += seconds(plainPass);
		}
		else
		{
			plainTime += seconds(plainPass);
			productTime += seconds(productPass);
		}
		for(const auto& three : renderers)
			sum += three[0]->shown + uint32(three[2]->shape.width);
	}
	benchmark::DoNotOptimize(sum);
	state.counters["ratio_to_plain"] = plainTime > 0 ? productTime / plainTime : 0;
	state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(BM_ProductsBroughtUpToDateAfterASizeChange)->Unit(benchmark::kMillisecond)->Iterations(20);
