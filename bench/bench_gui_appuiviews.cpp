// 1,000 "caption" views built from a skin, brought up to date and drawn into an offscreen after
// one scene change has made every one of them pending, against drawing the same 1,000 bold
// texts and divider lines with the device directly into the same offscreen ("vs_plain": ours
// over the plain time; goal: at most 2).

#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "bench/SmokeSize.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/Font.h"
#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/Scene.h"
#include "gui/appui/colors/SceneUpdates.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/renderers/IRenderer.h"
#include "gui/appui/renderers/ITextAccessor.h"
#include "gui/appui/views/ComposedViewCreators.h"
#include "gui/appui/views/UniView.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/URenderWindow.h"
#include "gui/view/UScheme.h"

#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::AppUI;

namespace {

const int32 kViews = Bench::smokeSize(1000, 40);
constexpr int32 kColumns = 10, kWidth = 200, kHeight = 20;

Rect placeOf(int32 index)
{
	const int32 left = (index % kColumns) * kWidth, top = (index / kColumns) * kHeight;
	return Rect(left, top, left + kWidth, top + kHeight);
}

std::u16string titleOf(int32 index)
{
	const std::string text = "Group " + std::to_string(index);
	return std::u16string(text.begin(), text.end());
}

Rect offsetBy(const Rect& rect, const Rect& frame)
{
	return Rect(rect.left + frame.left, rect.top + frame.top, rect.right + frame.left, rect.bottom + frame.top);
}

void BM_CaptionViewsAfterASceneChange(benchmark::State& state)
{
	if(!Bench::loadGraphicsOnce())
		return state.SkipWithError("no graphics library");
	GTK::registerFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
	GTK::registerFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
	registerAppView("caption", &Views::createCaption, [] { return static_cast<FTagNode*>(new AppViewNode); });
	const int32 width = kColumns * kWidth, height = ((kViews + kColumns - 1) / kColumns) * kHeight;
	std::string skin = "<skin><templates><template name='captions' size='0,0," + std::to_string(width) + "," +
	                   std::to_string(height) + "'>";
	for(int32 i = 0; i < kViews; i++)
	{
		const Rect place = placeOf(i);
		const std::u16string title = titleOf(i);
		skin += "<caption title='" + std::string(title.begin(), title.end()) + "' rect='" + std::to_string(place.left) +
		        "," + std::to_string(place.top) + "," + std::to_string(kWidth) + "," + std::to_string(kHeight) + "'/>";
	}
	skin += "</template></templates></skin>";
	UIWizard* wizard = UIWizard::getInstance();
	if(!wizard->parseDescription(skin.c_str()))
		return state.SkipWithError("the skin did not parse");

	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, width, height), 0, nullptr));
	window->setBackgroundBrush(GTK::Brush(GTK::Color(0xFFFFFFFFu)));
	IPtr<UView> panel = owned(wizard->createView("captions", nullptr, nullptr));
	if(!panel || panel->getChildCount() != kViews)
		return state.SkipWithError("the template did not build every caption");
	window->addView(panel);
	window->open();
	GTK::Bitmap canvas(width, height, 0, 1.0);
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
	DirtyRectList all;
	all.add({{0, 0}, {double(width), double(height)}});
	window->drawWindow(*device, all);

	// The plain side draws what the first pass laid out: each title and rule where the caption's
	// layout put them, in the font and colours the caption's renderers took.
	std::vector<Rect> titles, rules;
	float fontSize = 0;
	for(int32 i = 0; i < kViews; i++)
	{
		auto* view = dynamic_cast<Views::UniView*>(panel->getChild(i));
		if(!view)
			return state.SkipWithError("a caption is not a unified view");
		Rect title, rule;
		view->getPartRect(Renderers::kTitlePart, title);
		view->getPartRect(Renderers::kGadgetPart, rule);
		titles.push_back(offsetBy(title, view->getFrameRect()));
		rules.push_back(offsetBy(rule, view->getFrameRect()));
		if(ITextAccessor* text = view->getTitleAccessor())
			fontSize = text->getFontSize();
	}
	Colors::IAlgorithm* algorithm = Colors::getViewAlgorithm(panel.get());
	UScheme* scheme = UScheme::getCurrent(UScheme::getDefault());
	GTK::Font font(scheme->getFont(1));
	font.setSize(fontSize);
	font.setStyle(1);
	font.setColor(GTK::Color(algorithm->getColor(30)));
	const GTK::Brush ruleBrush(GTK::Color(algorithm->getColor(182)));
	std::vector<std::u16string> texts;
	for(int32 i = 0; i < kViews; i++)
		texts.push_back(titleOf(i));

	// One scene change reaches every caption.
	Colors::SceneUpdates::requestUpdate();
	Colors::SceneUpdates::runPendingUpdates();
	for(int32 i = 0; i < kViews; i++)
		if(!static_cast<Views::UniView*>(panel->getChild(i))->isDirty(kDirtyColors))
			return state.SkipWithError("a caption missed the scene change");
	window->drawWindow(*device, all);

	double ours = 0, plain = 0;
	for(auto _ : state)
	{
		ours += Bench::secondsOf([&] {
			Colors::SceneUpdates::requestUpdate();
			Colors::SceneUpdates::runPendingUpdates();
			window->drawWindow(*device, all);
		});
		plain += Bench::secondsOf([&] {
			// The window's pass leaves the device clipped to a view: the plain side clears the
			// whole window, as the pass does.
			device->setClipRect(Rect(0, 0, width, height));
			device->setBrush(GTK::Brush(GTK::Color(0xFFFFFFFFu)));
			device->fillRect(Rect(0, 0, width, height));
			device->setFont(font);
			for(int32 i = 0; i < kViews; i++)
			{
				device->drawStringInRect(texts[size_t(i)].c_str(), titles[size_t(i)], GTK::IDevice::kCenterV, 0);
				device->setBrush(ruleBrush);
				device->fillRect(rules[size_t(i)]);
			}
		});
	}
	window->close();
	state.SetItemsProcessed(int64(state.iterations()) * kViews);
	Bench::reportAgainst(state, "ours", ours, "plain", plain);
}
BENCHMARK(BM_CaptionViewsAfterASceneChange)->Unit(benchmark::kMillisecond);

} // namespace
