// The update pass and drawing of 500 unified controls, each with a title, a value text and an
// icon-font symbol, after every value changed, against drawing the same 1,000 texts and 500
// glyphs with the port device directly into the same offscreen ("vs_plain": ours over the
// plain time; goal: at most 3).

#include "base/values/IntValue.h"
#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "graphics/IconFonts.h"
#include "graphics/gtk/Font.h"
#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/strings/TitleBase.h"
#include "gui/appui/strings/ValueBase.h"
#include "gui/appui/symbols/Symbol.h"
#include "gui/view/URenderWindow.h"
#include "gui/view/UScheme.h"

#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::AppUI;

namespace {

constexpr int32 kControls = 500;
// Each control: a title of 60 × 16 above a value of 40 × 16 beside a 16 × 16 symbol.
constexpr int32 kWidth = 60;
constexpr int32 kHeight = 32;

Rect frameOf(int32 i) { return Rect((i % 20) * kWidth, (i / 20) * kHeight, (i % 20 + 1) * kWidth, (i / 20 + 1) * kHeight); }

void BM_UnifiedControlTexts(benchmark::State& state)
{
	if(!Bench::loadGraphicsOnce())
		return state.SkipWithError("no graphics library");
	GTK::registerFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
	IconFonts::registerIconFont("bench-symbols", GTK::Font(u"DejaVu Sans", 0, 0, 12, 1.0f), {{"star", "*"}});

	// 20 columns of 25 controls in a 1200 × 800 window.
	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, 20 * kWidth, 25 * kHeight), 0, nullptr));
	window->setBackgroundBrush(GTK::Brush(GTK::Color(0xFFFFFFFFu)));
	std::vector<IPtr<Binding::IntValue>> values;
	Strings::TextRenderer* firstTitle = nullptr;
	Strings::TextRenderer* firstValue = nullptr;
	Strings::TextStyle style;
	style.colorId = 30;
	style.colorId2 = 31;
	for(int32 i = 0; i < kControls; i++)
	{
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1000));
		value->setImmediateUpdate(true);
		auto* control = new Controls::UniControl(value);
		control->setRect(frameOf(i), false);
		control->setName(u"Volume");
		control->createDefaults();
		auto* title = new Strings::Title(style);
		auto* text = new Strings::Value(style);
		auto* symbol = new Symbols::Symbol(Symbols::createSymbolDataFromText("star", Symbols::SymbolColorIds{}));
		for(Renderers::IRenderer* renderer : std::initializer_list<Renderers::IRenderer*>{title, text, symbol})
		{
			control->addRenderer(renderer);
			renderer->release();
		}
		control->setPartRect(Renderers::kTitlePart, Rect(0, 0, kWidth, 16));
		control->setPartRect(Renderers::kValuePart, Rect(0, 16, 40, 32));
		control->setPartRect(Renderers::kSymbolPart, Rect(40, 16, 56, 32));
		control->setStateDirect(kStateBuilding, false);
		title->updateText(control);
		window->addView(control);
		values.push_back(value);
		if(!firstTitle)
		{
			firstTitle = title;
			firstValue = text;
		}
	}
	window->open();
	GTK::Bitmap canvas(20 * kWidth, 25 * kHeight, 0, 1.0);
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
	DirtyRectList all;
	all.add({{0, 0}, {20 * kWidth, 25 * kHeight}});
	window->drawWindow(*device, all);

	// The plain drawing: the same fonts, texts, rectangles and glyph.
	UScheme* scheme = UScheme::getCurrent(UScheme::getDefault());
	GTK::Font titleFont(scheme->getFont(1)), valueFont(scheme->getFont(1));
	titleFont.setSize(firstTitle->getFontSize());
	valueFont.setSize(firstValue->getFontSize());
	titleFont.setColor(GTK::Color(0xFF202020u));
	valueFont.setColor(GTK::Color(0xFF202020u));
	std::unique_ptr<IconFonts::Icon> icon(IconFonts::findGlyphProvider("star"));
	if(!icon)
		return state.SkipWithError("no icon");
	icon->setSize(16 * 0.68f);

	double ours = 0, plain = 0;
	int32 step = 0;
	for(auto _ : state)
	{
		step = (step + 1) % 1000;
		ours += Bench::secondsOf([&] {
			for(auto& value : values)
				value->setValue(step);
			window->drawWindow(*device, all);
		});
		plain += Bench::secondsOf([&] {
			// The window's draw leaves the device clipped to a view: the plain side draws the
			// whole window, as ours does.
			device->setClipRect(Rect(0, 0, 20 * kWidth, 25 * kHeight));
			device->setBrush(GTK::Brush(GTK::Color(0xFFFFFFFFu)));
			device->fillRect(Rect(0, 0, 20 * kWidth, 25 * kHeight));
			const std::u16string number = [&] {
				std::string digits = std::to_string(step);
				return std::u16string(digits.begin(), digits.end());
			}();
			for(int32 i = 0; i < kControls; i++)
			{
				const Rect frame = frameOf(i);
				device->setFont(titleFont);
				device->drawStringInRect(u"Volume", Rect(frame.left, frame.top, frame.right, frame.top + 16),
				                         GTK::IDevice::kCenterH | GTK::IDevice::kCenterV, 0);
				device->setFont(valueFont);
				device->drawStringInRect(number.c_str(), Rect(frame.left, frame.top + 16, frame.left + 40, frame.bottom),
				                         GTK::IDevice::kCenterH | GTK::IDevice::kCenterV, 0);
				IconFonts::drawIconGlyph(*device, icon.get(), Rect(frame.left + 40, frame.top + 16, frame.left + 56, frame.bottom));
			}
		});
	}
	window->close();
	IconFonts::unregisterIconFont("bench-symbols");
	state.SetItemsProcessed(int64(state.iterations()) * kControls);
	Bench::reportAgainst(state, "ours", ours, "plain", plain);
}
BENCHMARK(BM_UnifiedControlTexts)->Unit(benchmark::kMillisecond);

} // namespace
