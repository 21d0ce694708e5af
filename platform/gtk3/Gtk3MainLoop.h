#pragma once
// One loop serves both: GLib's default context takes part in every round of the main run loop
// (prepared and queried before the wait, checked and dispatched after it), so that top-level,
// modal and tracking loops all serve GTK and GTK never runs a loop of its own. Inside another
// GTK program (the hosted mode) it is the other way round: the main run loop is a source of the
// host's context and runs one round whenever it has something to do.

#include "platform/host/RunLoop.h"

#include <vector>

typedef struct _GSource GSource;
typedef struct _GPollFD GPollFD;

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3MainLoop : public Host::RunLoop::PollPartner
{
public:
	// Joins the main run loop (standalone) or the host's GLib context (hosted).
	explicit Gtk3MainLoop(bool hosted);
	~Gtk3MainLoop() override;
	Gtk3MainLoop(const Gtk3MainLoop&) = delete;
	Gtk3MainLoop& operator=(const Gtk3MainLoop&) = delete;

	bool isHosted() const { return hostSource != nullptr; }
	// Rounds that have taken part in so far (for checking that loops do not spin).
	uint64 getRoundCount() const { return rounds; }
	// Waits at most that long for something to do, without doing it.
	bool hasPendingWork(int timeoutMs);

	void prepare(Host::RunLoop::PollRound& round) override;
	void dispatch(Host::RunLoop::PollRound& round) override;

private:
	static int dispatchHosted(GSource* source, void* callback, void* data);

	std::vector<GPollFD>* descriptors = nullptr;
	size_t firstIndex = 0;
	uint64 rounds = 0;
	GSource* hostSource = nullptr;
	// The main run loop's depth at which the host's context runs our round: that round leaves
	// GLib to the host, the loops nested in it serve GLib themselves.
	int32 hostRoundDepth = -1;
};

} // namespace Quillmark::UI::Platform::Gtk3
