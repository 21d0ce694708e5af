/*
 * Holds one process-wide atomic flag; relaxed loads and stores keep each access whole but order no
 * other memory.
 */
#include "graphics/gtk/DefaultAntialias.h"

#include <atomic>

namespace Quillmark::GTK {

namespace DefaultAntialiasDetail {
std::atomic<bool> setting{false};
}

bool getDefaultAntialias()
{
	return DefaultAntialiasDetail::setting.load(std::memory_order_relaxed);
}

void setDefaultAntialias(bool on)
{
	DefaultAntialiasDetail::setting.store(on, std::memory_order_relaxed);
}

} // namespace Quillmark::GTK
