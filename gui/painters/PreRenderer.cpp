/*
 * Collects image sizes per window and painter and renders them when the window announces its
 * pre-render step. The table maps a window to its pre-renderers and each of those to a set of
 * sizes. A window's first request subscribes to its events; the pre-render step, the closing of
 * the window or the removal of its last pre-renderer takes the entry out and unsubscribes.
 * Requests therefore serve one step, and a later one starts a new subscription.
 */
#include "gui/painters/PreRenderer.h"

#include "base/FObject.h"
#include "core/JobQueue.h"
#include "gui/window/UWindow.h"
#include "platform/host/RunLoop.h"
#include "ui/context/IParallelJobQueue.h"
#include "ui/context/UIEvents.h"

#include <algorithm>
#include <random>
#include <vector>

namespace Quillmark::Painters {

namespace PreRendererDetail {

// A job keeps its pre-renderer alive while it waits, when the pre-renderer is counted (painters
// are). Painters are destroyed on the GUI thread only, so a job that ends elsewhere hands its
// reference back to the main run loop.
class HeldPreRenderer
{
public:
	// The cast looks across to the counted interface and gives null for a pre-renderer without
	// one. Nothing is retained then, and its owner must keep it alive until the job has run.
	explicit HeldPreRenderer(IPreRenderer* preRenderer)
	: preRenderer(preRenderer), counted(dynamic_cast<Core::IReference*>(preRenderer))
	{
		if(counted)
			counted->retain();
	}
	// Goes through the main constructor so that every copy, such as the one inside a job, retains
	// a reference of its own.
	HeldPreRenderer(const HeldPreRenderer& other) : HeldPreRenderer(other.preRenderer) {}
	HeldPreRenderer& operator=(const HeldPreRenderer&) = delete;
	~HeldPreRenderer()
	{
		if(!counted)
			return;
		if(Host::RunLoop::main().isLoopThread())
			counted->release();
		else
		{
			// A plain pointer is captured, so this object's reference itself travels with the job
			// and is released there once.
			Core::IReference* handedBack = counted;
			Model::JobPtr job = Model::makeJob([handedBack] { handedBack->release(); });
			Threading::getJobQueue().post(job);
		}
	}

	IPreRenderer* preRenderer;
	Core::IReference* counted;
};

struct Install
{
	Install() { setPreRenderRequests(&PreRenderer::instance()); }
} install;

} // namespace PreRendererDetail

size_t PreRenderer::SizeHash::operator()(const Geometry::IntSize& size) const
{
	// width + height × 0x3FFFFFFF in 32 bits, sign-extended.
	uint32 wrapped = uint32(size.width) + uint32(size.height) * 0x3FFFFFFFu;
	return static_cast<size_t>(static_cast<int64>(static_cast<int32>(wrapped)));
}

PreRenderer& PreRenderer::instance()
{
	static PreRenderer preRenderer;
	return preRenderer;
}

PreRenderer::PreRenderer()
{
	table.max_load_factor(1.0f);
}

PreRenderer::~PreRenderer()
{
	// Clears the registration only while it still points here, so that another object registered
	// since is left in place.
	if(getPreRenderRequests() == this)
		setPreRenderRequests(nullptr);
}

void PreRenderer::addRequest(IPreRenderer* preRenderer, const Geometry::IntSize& size, UWindow* window)
{
	if(size.width == 0 || size.height == 0 || !preRenderer || !window)
		return;
	auto found = table.find(window);
	if(found == table.end())
	{
		found = table.emplace(window, RendererTable()).first;
		found->second.max_load_factor(1.0f);
		UWindow::addPreRenderListener(window, this);
		window->addCloseNotification(this);
	}
	auto [sizes, made] = found->second.try_emplace(preRenderer);
	if(made)
		sizes->second.max_load_factor(1.0f);
	// A set, so asking for the same size twice before the step renders it once.
	sizes->second.insert(size);
}

void PreRenderer::unsubscribe(UWindow* window)
{
	UWindow::removePreRenderListener(window, this);
	window->removeCloseNotification(this);
}

void PreRenderer::windowPreRender(const UI::PreRenderEvent& event)
{
	auto* window = static_cast<UWindow*>(objectCast(event.window, "UWindow"));
	if(!window)
		return;
	if(auto found = table.find(window); found != table.end())
	{
		std::vector<std::pair<IPreRenderer*, Geometry::IntSize>> pairs;
		for(const auto& [preRenderer, sizes] : found->second)
			for(const Geometry::IntSize& size : sizes)
				pairs.emplace_back(preRenderer, size);
		if(pairs.size() >= 2)
		{
			std::random_device device;
			std::mt19937 random(device());
			std::shuffle(pairs.begin(), pairs.end(), random);
		}
		// The table entry goes before anything runs: a job may release the last reference to a
		// painter, whose destruction walks the table.
		table.erase(found);
		for(const auto& [preRenderer, size] : pairs)
		{
			// An int32 product, wrapping as the 32-bit multiplication does.
			auto pixels = static_cast<int32>(static_cast<uint32>(size.width) * static_cast<uint32>(size.height));
			// 10 by 10 is 100 pixels and runs here; 11 by 10 is 110 and becomes a job. Without a
			// job queue everything runs here.
			if(pixels <= kInlinePixels || !event.jobs)
				preRenderer->preRender(size);
			else
			{
				PreRendererDetail::HeldPreRenderer held(preRenderer);
				event.jobs->addJob([held, size = size] { held.preRenderer->preRender(size); });
			}
		}
	}
	unsubscribe(window);
}

void PreRenderer::windowClosed(FUnknown* unknown)
{
	auto* window = static_cast<UWindow*>(objectCast(unknown, "UWindow"));
	if(!window)
		return;
	// Unsubscribes only when an entry was there, as a window without one has no subscription left
	// to remove.
	if(table.erase(window))
		unsubscribe(window);
}

void PreRenderer::removePreRenderer(IPreRenderer* preRenderer)
{
	// Erasing a window's entry invalidates the iterator, so the search starts again after each
	// one. A painter that was alone in two windows takes three passes, the last finding nothing
	// empty.
	for(bool emptied = true; emptied;)
	{
		emptied = false;
		for(auto entry = table.begin(); entry != table.end(); ++entry)
		{
			entry->second.erase(preRenderer);
			if(entry->second.empty())
			{
				UWindow* window = entry->first;
				unsubscribe(window);
				table.erase(entry);
				emptied = true;
				break;
			}
		}
	}
}

} // namespace Quillmark::Painters
