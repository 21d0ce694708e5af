#pragma once
// The process-wide lists of singleton objects that the application terminates in order when
// it shuts down.

#include <memory>

namespace Quillmark::Core {

class ISingleton
{
public:
	// Answers false when the object cannot end yet; nothing of its list is deleted then.
	virtual bool terminate() = 0;
	virtual ~ISingleton() = default;
};

// Inserts at the front: the last registered is terminated and deleted first.
void registerSingleton(std::unique_ptr<ISingleton> object);
// Appends at the back of the second list.
void appendLateSingleton(std::unique_ptr<ISingleton> object);
// All or nothing: asks every object of the list to terminate, front to back; at the first
// refusal answers false and keeps everything; otherwise deletes all and empties the list.
bool terminateSingletons();
bool terminateLateSingletons();
// Deletes every object of both lists without asking.
void destroyAllSingletons();

} // namespace Quillmark::Core
