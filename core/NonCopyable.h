#pragma once
// Base of the newer core's classes whose objects must never be copied or assigned.

namespace Quillmark::Core {

class NonCopyable
{
public:
	NonCopyable(const NonCopyable&) = delete;
	NonCopyable& operator=(const NonCopyable&) = delete;

protected:
	NonCopyable() = default;
	~NonCopyable() = default;
};

} // namespace Quillmark::Core
