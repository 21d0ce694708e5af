#pragma once
// A test over objects of one type, for searches that hand the choice to their caller. The
// filter object belongs to whoever made it.

namespace Quillmark::Core {

template <class T>
class ITFilter
{
public:
	virtual ~ITFilter() = default;
	virtual bool test(const T* object) const = 0;
};

} // namespace Quillmark::Core
