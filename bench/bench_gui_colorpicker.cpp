// Refilling the saturation/value field of a 256 × 256 colour picker for each of 360 hues, as the
// field does when the model's hue changes, against a plain loop that makes the same colours
// with the same HSV conversion into a std::vector<uint32> ("vs_plain"; goal: at most 2).

#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "bench/SmokeSize.h"
#include "gui/appui/colors/ColorPickerPopup.h"
#include "gui/appui/colors/pickers/ColorSatValControl.h"
#include "gui/appui/colors/pickers/HSVModel.h"
#include "gui/appui/colors/pickers/Model.h"
#include "gui/skin/IController.h"
#include "gui/values/UColorValue.h"

#include <vector>

using namespace Quillmark;
using namespace Quillmark::AppUI::Colors::Pickers;

namespace {

// Times two ways of filling a square field of colours for the same run of hues. One side sets the
// model's hue value and then passes the change to the control by calling its update directly; the
// other converts every pixel in nested loops into a vector allocated beforehand. The model's
// values have to be created before the hue value is fetched from it, and they are removed once the
// timing is over.
constexpr int32 kFieldSize = 256;

template <class Work>
double pickerSecondsOf(Work work)
{
	auto start = std::chrono::steady_clock::now();
	work();
	return Bench::secondsSince(start);
}

void BM_SatValFieldForEveryHue(benchmark::State& state)
{
	if(!Bench::loadGraphicsOnce())
	{
		state.SkipWithError("the graphics library does not load");
		return;
	}
	const int32 hues = Bench::smokeSize(360, 4);
	Params params;
	params.setValue(owned(new UColorValue));
	IPtr<IModel> model(new HSVModel(params), false);
	IPtr<FController> owner = owned(new FController);
	model->createValues(owner);
	model->readSource();
	IPtr<ColorSatValControl> field = owned(new ColorSatValControl(Rect(0, 0, kFieldSize, kFieldSize), model));
	Binding::Value* hue = model->getValue(IModel::kHue);
	std::vector<uint32> plainPixels(size_t(kFieldSize) * kFieldSize);

	double ours = 0, plain = 0;
	for(auto _ : state)
	{
		ours += pickerSecondsOf([&] {
			for(int32 h = 0; h < hues; h++)
			{
				hue->setValue(h);
				field->update(model->getObject(), FObject::kChanged);
			}
		});
		plain += pickerSecondsOf([&] {
			GTK::Color color;
			for(int32 h = 0; h < hues; h++)
				for(int32 row = 0; row < kFieldSize; row++)
				{
					// Brightness falls from the top row down and is cut to a whole percent: row 0
					// gives 100, row 128 gives 50 and row 255 gives 0. It depends on the row
					// alone, so it is worked out outside the column loop.
					const int32 value = int32((1.f - float(row) / float(kFieldSize)) * 100.f);
					uint32* pixel = plainPixels.data() + size_t(row) * kFieldSize;
					for(int32 column = 0; column < kFieldSize; column++)
					{
						// Saturation runs from 0 at the left to 99 in column 255, since 255 / 256
						// never reaches 100 percent.
						color.setHSV(h, int32(float(column) / float(kFieldSize) * 100.f), value);
						// The mask drops the colour's own alpha and the OR makes each pixel
						// opaque.
						pixel[column] = 0xFF000000u | (color.toARGB() & 0xFFFFFFu);
					}
				}
			benchmark::DoNotOptimize(plainPixels.data());
		});
	}
	benchmark::DoNotOptimize(field->getField());
	state.counters["vs_plain"] = plain > 0 ? ours / plain : 0;
	state.SetItemsProcessed(state.iterations() * hues * kFieldSize * kFieldSize);
	static_cast<Model*>(model->getObject())->removeValues();
}

} // namespace

BENCHMARK(BM_SatValFieldForEveryHue)->Unit(benchmark::kMillisecond)->Iterations(3);
