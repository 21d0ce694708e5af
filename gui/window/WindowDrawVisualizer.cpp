#include "gui/window/WindowDrawVisualizer.h"

#include <atomic>

namespace Quillmark {

namespace WindowDrawVisualizerDetail {
std::atomic<bool> gEnabled{false};
} // namespace WindowDrawVisualizerDetail

bool WindowDrawVisualizer::isEnabled()
{
	return WindowDrawVisualizerDetail::gEnabled.load();
}

void WindowDrawVisualizer::setEnabled(bool on)
{
	WindowDrawVisualizerDetail::gEnabled.store(on);
}

} // namespace Quillmark
