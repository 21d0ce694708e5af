#pragma once
// The process-wide dispatcher that runs work on worker threads. The program installs none;
// whoever installs one (tests do) decides how the work spreads over threads.

#include "base/Types.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace Quillmark {

class Dispatcher
{
public:
	enum class QoS : int32
	{
		kDefault = 0,
		kUserInitiated = 1,
		kUtility = 2,
		kBackground = 3
	};

	virtual ~Dispatcher() = default;

	// Runs the function once for every index from 0 to count - 1, possibly on several threads
	// at once, and returns when all have run.
	virtual void apply(QoS qos, size_t count, const std::function<void(size_t)>& function) = 0;

	// The installed dispatcher, or null; safe on any thread.
	static std::shared_ptr<Dispatcher> getInstance();
	static void setInstance(std::shared_ptr<Dispatcher> dispatcher);
};

} // namespace Quillmark
