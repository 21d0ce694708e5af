/*
 * Joins GLib's default main context with the program's own run loop, in one of two directions.
 * Standalone, the run loop calls prepare before it polls and dispatch after it, and GLib's
 * descriptors travel in the shared round between the two. Hosted, a GSource attached to the
 * default context watches the run loop's descriptor and timers and runs one round from
 * dispatchHosted. The context acquired in prepare is released in dispatch, so a round that took
 * part must reach dispatch.
 */
#include "platform/gtk3/Gtk3MainLoop.h"

#include <glib-unix.h>
#include <glib.h>
#include <poll.h>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3MainLoopDetail {

struct HostedSource
{
	// Must stay the first member: GLib allocates the whole struct and hands back its GSource,
	// which is cast to HostedSource.
	GSource source;
	Gtk3MainLoop* loop;
	void* tag;
};

gboolean prepareHosted(GSource*, gint* timeout)
{
	*timeout = Host::RunLoop::main().getNextTimerDelay();
	// A delay of 0 means a timer is due, so the source is ready without polling; another value
	// becomes GLib's poll timeout.
	return *timeout == 0;
}

gboolean checkHosted(GSource* source)
{
	auto* own = reinterpret_cast<HostedSource*>(source);
	return (g_source_query_unix_fd(source, own->tag) & G_IO_IN) != 0 || Host::RunLoop::main().getNextTimerDelay() == 0;
}

} // namespace Gtk3MainLoopDetail

Gtk3MainLoop::Gtk3MainLoop(bool hosted) : descriptors(new std::vector<GPollFD>)
{
	Host::RunLoop& loop = Host::RunLoop::main();
	if(!hosted)
	{
		loop.setPollPartner(this);
		return;
	}
	static GSourceFuncs functions = {&Gtk3MainLoopDetail::prepareHosted, &Gtk3MainLoopDetail::checkHosted,
	                                 reinterpret_cast<gboolean (*)(GSource*, GSourceFunc, gpointer)>(&Gtk3MainLoop::dispatchHosted),
	                                 nullptr, nullptr, nullptr};
	hostSource = g_source_new(&functions, sizeof(Gtk3MainLoopDetail::HostedSource));
	auto* own = reinterpret_cast<Gtk3MainLoopDetail::HostedSource*>(hostSource);
	own->loop = this;
	own->tag = g_source_add_unix_fd(hostSource, loop.getPollDescriptor(), G_IO_IN);
	g_source_set_name(hostSource, "Shelfwright main run loop");
	g_source_attach(hostSource, nullptr);
	// Loops nested in our rounds serve the host's context themselves.
	loop.setPollPartner(this);
}

Gtk3MainLoop::~Gtk3MainLoop()
{
	Host::RunLoop& loop = Host::RunLoop::main();
	if(loop.getPollPartner() == this)
		loop.setPollPartner(nullptr);
	if(hostSource)
	{
		// Destroying takes the source out of the context; the unref drops the reference from
		// g_source_new.
		g_source_destroy(hostSource);
		g_source_unref(hostSource);
	}
	delete descriptors;
}

int Gtk3MainLoop::dispatchHosted(GSource* source, void*, void*)
{
	Gtk3MainLoop* self = reinterpret_cast<Gtk3MainLoopDetail::HostedSource*>(source)->loop;
	Host::RunLoop& loop = Host::RunLoop::main();
	const int32 previous = self->hostRoundDepth;
	// Dispatched at depth 0, this sets 1: prepare stands aside at depth 1 and takes part again
	// from depth 2. The old value comes back afterwards, as rounds can nest.
	self->hostRoundDepth = loop.depth() + 1;
	loop.runOnce(std::chrono::milliseconds(0));
	self->hostRoundDepth = previous;
	return G_SOURCE_CONTINUE;
}

void Gtk3MainLoop::prepare(Host::RunLoop::PollRound& round)
{
	if(hostSource && Host::RunLoop::main().depth() <= hostRoundDepth)
		return;
	GMainContext* context = g_main_context_default();
	if(!g_main_context_acquire(context))
		return;
	gint priority = 0;
	g_main_context_prepare(context, &priority);
	gint timeout = -1;
	if(descriptors->size() < 8)
		descriptors->resize(8);
	gint count = g_main_context_query(context, priority, &timeout, descriptors->data(), gint(descriptors->size()));
	if(size_t(count) > descriptors->size())
	{
		// The query returns how many descriptors it needs. With 11 and room for 8 it answers 11,
		// and the second call fills all 11.
		descriptors->resize(size_t(count));
		count = g_main_context_query(context, priority, &timeout, descriptors->data(), count);
	}
	// If the round already holds 2 descriptors and GLib adds 3, firstIndex is 2 and dispatch
	// copies results 2 to 4 back into 0 to 2. Nothing else may be appended behind them.
	firstIndex = round.descriptors->size();
	for(gint i = 0; i < count; i++)
		round.descriptors->push_back({(*descriptors)[size_t(i)].fd, short((*descriptors)[size_t(i)].events), 0});
	if(timeout >= 0 && (round.timeoutMs < 0 || timeout < round.timeoutMs))
		round.timeoutMs = timeout;
	round.priority = priority;
	round.takesPart = true;
	rounds++;
}

void Gtk3MainLoop::dispatch(Host::RunLoop::PollRound& round)
{
	GMainContext* context = g_main_context_default();
	const size_t count = round.descriptors->size() - firstIndex;
	for(size_t i = 0; i < count; i++)
		(*descriptors)[i].revents = gushort((*round.descriptors)[firstIndex + i].revents);
	if(g_main_context_check(context, round.priority, descriptors->data(), gint(count)))
		g_main_context_dispatch(context);
	g_main_context_release(context);
}

bool Gtk3MainLoop::hasPendingWork(int timeoutMs)
{
	if(g_main_context_pending(nullptr))
		return true;
	pollfd own{Host::RunLoop::main().getPollDescriptor(), POLLIN, 0};
	if(::poll(&own, 1, 0) > 0)
		return true;
	// GLib's descriptors (the display connection among them) for the rest of the time.
	GMainContext* context = g_main_context_default();
	if(!g_main_context_acquire(context))
		return false;
	gint priority = 0;
	g_main_context_prepare(context, &priority);
	gint timeout = -1;
	std::vector<GPollFD> glibDescriptors(8);
	gint count = g_main_context_query(context, priority, &timeout, glibDescriptors.data(), 8);
	if(count > 8)
	{
		glibDescriptors.resize(size_t(count));
		count = g_main_context_query(context, priority, &timeout, glibDescriptors.data(), count);
	}
	std::vector<pollfd> all{own};
	for(gint i = 0; i < count; i++)
		all.push_back({glibDescriptors[size_t(i)].fd, short(glibDescriptors[size_t(i)].events), 0});
	const bool ready = ::poll(all.data(), nfds_t(all.size()), timeoutMs) > 0;
	// Entry 0 is the run loop's own descriptor, so GLib's results start at 1.
	for(gint i = 0; i < count; i++)
		glibDescriptors[size_t(i)].revents = gushort(all[size_t(i) + 1].revents);
	const bool glibReady = g_main_context_check(context, priority, glibDescriptors.data(), count);
	g_main_context_release(context);
	return ready || glibReady;
}

} // namespace Quillmark::UI::Platform::Gtk3
