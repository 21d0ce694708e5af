// 10,000 moves of a cross-hair drawn with direct lines over a 512 × 512 view of a render window:
// each move invalidates where the two lines stood and go, and the window redraws those areas
// (the view's fill and the lines' stretched tiles); against Cairo filling the same areas with the
// background and the same line rectangles with the line colour. "vs_cairo" is ours over Cairo's.

#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "bench/SmokeSize.h"
#include "core/ComponentContext.h"
#include "core/ComponentRegistry.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/view/URenderWindow.h"
#include "gui/views/CrossHairPreference.h"
#include "gui/views/NoOverlayLine.h"
#include "gui/views/UCrossHairCursor.h"

#include <cairo.h>

using namespace Quillmark;

namespace {

// The one run under the sanitizers takes the same paths with fewer moves.
constexpr int32 kMoves = Bench::smokeSize(10000, 500);
constexpr int32 kSide = 512;
constexpr uint32 kBackground = 0xFF202040;

// Mouse-like steps: a few pixels on both axes each time, wrapping inside the view.
Point movePoint(int32 index)
{
	return Point(10 + index * 3 % 490, 10 + index * 2 % 490);
}

// Fills its client with the background and lets the cross-hair paint over it.
class CrossHairView : public UView
{
public:
	explicit CrossHairView(const Rect& frame) : UView(frame, nullptr) {}
	int32 draw(const Rect& updateRect) override
	{
		GTK::PortDevice port(this);
		port.setBrush(GTK::Brush(GTK::Color(kBackground)));
		port.fillRect(getClientBounds());
		// The view lies at the window's origin: its coordinates are the window's.
		if(crossHair)
			crossHair->draw(updateRect);
		return UView::draw(updateRect);
	}
	UCrossHairCursor* crossHair = nullptr;
};

void fill(cairo_t* cairo, const Rect& rect, uint32 argb)
{
	cairo_set_source_rgba(cairo, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
	                      (argb >> 24) / 255.0);
	cairo_rectangle(cairo, rect.left, rect.top, rect.getWidth(), rect.getHeight());
	cairo_fill(cairo);
}

Rect unite(const Rect& a, const Rect& b)
{
	return Rect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom));
}

void BM_CrossHairMoves(benchmark::State& state)
{
	if(!Bench::loadGraphicsOnce())
		return state.SkipWithError("the graphics library did not load");
	// Both lines, one pixel wide, through the global preference.
	auto* manager = new Preferences::Manager;
	Preferences::setManager(manager);
	Preferences::Path path;
	path.setCategory(std::u16string_view(u"Editing")).setPage(std::u16string_view(u"Cross Hair"));
	UCrossHairCursor::makePreference(path);
	UCrossHairCursor::setHorizontalLineShown(true);
	NoOverlayLineFactory direct;
	Core::IComponentRegistry& registry = Core::getAppContext()->registry();
	registry.set(Core::makeBorrowedRecord<ICursorLineFactory>(&direct));
	getCursorLineFactory(true);

	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, kSide, kSide), 0, nullptr));
	auto* view = new CrossHairView(Rect(0, 0, kSide, kSide));
	window->addView(static_cast<UView*>(view));
	window->open();
	auto crossHair = owned(new UCrossHairCursor(*view, 0));
	crossHair->applyPreferences();
	view->crossHair = crossHair.get();
	const uint32 lineColor = UCrossHairCursor::getLineColor();

	GTK::Bitmap canvas(kSide, kSide, 0, 1.0);
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
	cairo_t* cairo = cairo_create(surface);
	cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);

	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		crossHair->hide();
		crossHair->moveTo(movePoint(0));
		crossHair->show();
		window->clearDirtyRects();
		ours += Bench::secondsOf([&] {
			for(int32 i = 1; i <= kMoves; i++)
			{
				crossHair->moveTo(movePoint(i));
				window->drawWindow(*device, window->getDirtyRects());
				window->clearDirtyRects();
			}
		});
		theirs += Bench::secondsOf([&] {
			Point last = movePoint(0);
			for(int32 i = 1; i <= kMoves; i++)
			{
				const Point now = movePoint(i);
				const Rect oldColumn(last.x, 0, last.x + 1, kSide), newColumn(now.x, 0, now.x + 1, kSide);
				const Rect oldRow(0, last.y, kSide, last.y + 1), newRow(0, now.y, kSide, now.y + 1);
				fill(cairo, unite(oldRow, newRow), kBackground);
				fill(cairo, unite(oldColumn, newColumn), kBackground);
				fill(cairo, newRow, lineColor);
				fill(cairo, newColumn, lineColor);
				cairo_surface_flush(surface);
				last = now;
			}
		});
	}
	state.SetItemsProcessed(int64(state.iterations()) * kMoves);
	Bench::reportAgainst(state, "ours", ours, "cairo", theirs);

	cairo_destroy(cairo);
	cairo_surface_destroy(surface);
	view->crossHair = nullptr;
	crossHair.reset();
	window->close();
	window.reset();
	registry.remove(ICursorLineFactory::interfaceName);
	getCursorLineFactory(true);
	UCrossHairCursor::releasePreference();
	Preferences::setManager(nullptr);
	manager->release();
}
BENCHMARK(BM_CrossHairMoves)->Unit(benchmark::kMillisecond);

} // namespace
