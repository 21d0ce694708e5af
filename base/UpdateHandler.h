#pragma once
// The process's register of dependents and its queue of deferred change messages.

#include "base/DependentTable.h"
#include "base/FLock.h"
#include "base/FObject.h"
#include "base/IUpdateHandler.h"
#include "platform/host/RunLoop.h"

#include <deque>
#include <vector>

namespace Quillmark {

class UpdateHandler : public FObject, public IUpdateHandler, public IUpdateManager
{
public:
	SW_OBJECT_CLASS(UpdateHandler, FObject)

	UpdateHandler();
	~UpdateHandler() override;

	static UpdateHandler* instance(bool create = true);

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	using FObject::addDependent;
	using FObject::removeDependent;
	virtual tresult addDependent(FUnknown* subject, IDependent* dependent) override;
	virtual tresult removeDependent(FUnknown* subject, IDependent* dependent) override;
	virtual tresult triggerUpdates(FUnknown* subject, int32 message) override;
	virtual tresult deferUpdates(FUnknown* subject, int32 message) override;
	virtual tresult cancelUpdates(FUnknown* subject) override;
	virtual tresult triggerDeferredUpdates(FUnknown* subject = nullptr) override;

	// At most this many dependents of one subject are told of one change.
	static constexpr int32 kMaxDependents = 10240;

private:
	struct Change
	{
		FUnknown* key;
		int32 message;
	};
	struct Delivery
	{
		FUnknown* key;
		IDependent** dependents;
		int32 count;
	};
	using DependentList = DependentTable::List;

	Base::Thread::FLock lock{"FLock"};
	DependentTable dependents;
	std::deque<Change> deferred;
	std::vector<Delivery> deliveries;
	// The installed handler's place in the main loop's idle work.
	Host::RunLoop::Id idleHandler = 0;

	// The key object of a subject (with the query's reference); `isObject` tells whether the
	// key is an FObject.
	static IPtr<FUnknown> keyOf(FUnknown* subject, bool* isObject = nullptr);
	DependentList* dependentsOf(FUnknown* key);
	bool isDelivering(FUnknown* key) const;
	void removeQueued(FUnknown* key);
	static void tellDone(FUnknown* key, bool isObject, int32 message);

	static std::atomic<UpdateHandler*> gInstance;
};

} // namespace Quillmark
