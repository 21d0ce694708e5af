#include "app/ModalSessionAndWindow.h"

#include "ui/platform/IFactory.h"

#include <algorithm>

namespace Quillmark::WQD {

// The platform learns only that a native modal phase begins or ends, not of which window: the
// handler is asked afresh each time, so a platform installed in between is the one told.
ModalSessionAndWindow::ModalSessionAndWindow(const void* window, const void* session) : window(window), session(session)
{
	if(isActive())
		UI::Platform::announceModalPhase(true);
}

ModalSessionAndWindow::~ModalSessionAndWindow()
{
	if(isActive())
		UI::Platform::announceModalPhase(false);
}

ModalSessions::~ModalSessions()
{
	while(!records.empty())
		records.pop_back();
}

void ModalSessions::begin(const void* window, const void* session)
{
	records.push_back(std::make_unique<ModalSessionAndWindow>(window, session));
}

void ModalSessions::endWindow(const void* window)
{
	auto match = std::find_if(records.begin(), records.end(), [window](const auto& record) {
		return record->getWindow() == window && !record->getSession();
	});
	if(match != records.end())
		records.erase(match);
}

void ModalSessions::endSession(const void* session)
{
	if(!session)
		return;
	auto match = std::find_if(records.begin(), records.end(), [session](const auto& record) { return record->getSession() == session; });
	if(match != records.end())
		records.erase(match);
}

} // namespace Quillmark::WQD
