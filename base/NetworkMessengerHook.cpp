#include "base/NetworkMessengerHook.h"

#include <atomic>

namespace Quillmark {

namespace NetworkMessengerHookDetail {

std::atomic<NetworkMessengerHook::StopFunction> gStop{nullptr};

} // namespace NetworkMessengerHookDetail

void NetworkMessengerHook::install(StopFunction stop)
{
	NetworkMessengerHookDetail::gStop.store(stop);
}

void NetworkMessengerHook::remove(StopFunction stop)
{
	StopFunction expected = stop;
	NetworkMessengerHookDetail::gStop.compare_exchange_strong(expected, nullptr);
}

bool NetworkMessengerHook::isInstalled()
{
	return NetworkMessengerHookDetail::gStop.load() != nullptr;
}

bool NetworkMessengerHook::stopRunning()
{
	StopFunction stop = NetworkMessengerHookDetail::gStop.exchange(nullptr);
	if(!stop)
		return false;
	stop();
	return true;
}

} // namespace Quillmark
