// A picture's cost: whatever a document asks for, the generator's verdict keeps its drawing within
// the bound (at the sizes where the bound matters), and a picture it lets draw as a small one
// takes no more time and memory than it counted, by a wide margin. A document the verdict
// undercounts (a filter step, reference or embedded image the count does not see) draws slower
// or larger than it may and stops the run; what the verdict counts too dear is only judged, so
// that every input stays quick.

#include "platform/flatcanvas/FlatCanvasLoader.h"
#include "platform/flatcanvas/IPlatformBitmap.h"
#include "platform/picturemill/PictureCost.h"
#include "platform/picturemill/PictureMill.h"
#include "platform/picturemill/tests/support/BytesFile.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SW_FUZZ_COST_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SW_FUZZ_COST_HEAP 1
#endif
#ifdef SW_FUZZ_COST_HEAP
#include <sanitizer/allocator_interface.h>
#endif

namespace Quillmark::FuzzPictureCost {

// A picture the verdict lets draw within this many passes is drawn for real, at this size.
constexpr double kDrawnPasses = double(1 << 22);
constexpr double kDrawnSurfacePixels = double(1 << 20);
constexpr int32 kWidth = 48;
constexpr int32 kHeight = 40;
// The drawing may take this much longer and larger than counted (a pass is some two nanoseconds,
// a pixel four bytes) before it counts as undercounted; the floors hold librsvg's reading of the
// document and what a sanitizer adds.
constexpr double kTimeMargin = 32;
constexpr double kSecondsFloor = 0.5;
constexpr double kMemoryMargin = 16;
constexpr double kBytesFloor = 64.0 * 1024 * 1024;

// The heap's peak while a drawing runs, where a sanitizer's allocator reports it.
std::atomic<int64_t> heapNow{0};
std::atomic<int64_t> heapPeak{0};

#ifdef SW_FUZZ_COST_HEAP
void onMalloc(const volatile void*, size_t size)
{
	const int64_t now = heapNow += int64_t(size);
	for(int64_t peak = heapPeak; now > peak && !heapPeak.compare_exchange_weak(peak, now);)
	{
	}
}
void onFree(const volatile void* pointer)
{
	heapNow -= int64_t(__sanitizer_get_allocated_size(const_cast<const void*>(pointer)));
}
#endif

double processSeconds()
{
	timespec now{};
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
	return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void fail(const char* what, double measured, double allowed, const PictureMill::PictureVerdict& verdict)
{
	std::fprintf(stderr, "picture cost: the drawing took %.3g %s where %.3g were allowed (counted %.3g passes, %.3g pixels of surfaces, at scale %g)\n",
	             measured, what, allowed, verdict.passes, verdict.surfacePixels, verdict.scale);
	std::abort();
}

void checkVerdict(const PictureMill::PictureVerdict& verdict)
{
	if(!(verdict.scale >= 0 && verdict.scale <= 1))
		std::abort();
	if(verdict.scale > 0 && !(verdict.passes <= PictureMill::kMostPicturePasses &&
	                          verdict.surfacePixels <= PictureMill::kMostSurfacePixels && verdict.refusal.empty()))
		std::abort();
	if(verdict.scale == 0 && verdict.refusal.empty())
		std::abort();
}

} // namespace Quillmark::FuzzPictureCost

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	using namespace Quillmark;
	using namespace Quillmark::FuzzPictureCost;
	static IPtr<Graphics::IFactory> factory = [] {
		setenv("XDG_CACHE_HOME", "/tmp", 0);
#ifdef SW_FUZZ_COST_HEAP
		__sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
#endif
		return Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
	}();
	static IPtr<PictureMill::IGenerator> generator = owned(PictureMill::createGenerator(factory));
	if(!factory)
		return 0;

	const std::string bytes(reinterpret_cast<const char*>(data), size);
	for(int32 side : {2048, 4096})
		checkVerdict(PictureMill::judgePicture(bytes, side, side / 2));
	const PictureMill::PictureVerdict verdict = PictureMill::judgePicture(bytes, kWidth, kHeight);
	checkVerdict(verdict);
	if(!(verdict.scale > 0 && verdict.passes <= kDrawnPasses && verdict.surfacePixels <= kDrawnSurfacePixels))
		return 0;

	PictureMill::BytesFile file(data, size);
	IPtr<PictureMill::IDocument> document = owned(generator->loadDocument(&file, "cost.svg"));
	if(!document)
		return 0;
	heapPeak = heapNow.load();
	const int64_t heapBefore = heapNow;
	const double start = processSeconds();
	IPtr<Graphics::IPlatformBitmap> bitmap = owned(document->renderDocument(kWidth, kHeight));
	const double seconds = processSeconds() - start;
	const double allowedSeconds = kSecondsFloor + kTimeMargin * verdict.passes * 2e-9;
	if(seconds > allowedSeconds)
		fail("seconds", seconds, allowedSeconds, verdict);
#ifdef SW_FUZZ_COST_HEAP
	const double grown = double(heapPeak - heapBefore);
	const double allowedBytes = kBytesFloor + kMemoryMargin * 4 * (verdict.surfacePixels + double(size));
	if(grown > allowedBytes)
		fail("bytes", grown, allowedBytes, verdict);
#endif
	return 0;
}
