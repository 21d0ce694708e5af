#pragma once
// A filter made of filters: it accepts an object only when every one of them does, asking them
// in the order they were added (an empty group accepts everything).

#include <functional>
#include <utility>
#include <vector>

namespace Quillmark::FFilters {

template <class T>
class Group
{
public:
	using Filter = std::function<bool(const T*)>;

	// An empty filter stands for "accept all" and is left out.
	Group& add(Filter filter)
	{
		if(filter)
			filters.push_back(std::move(filter));
		return *this;
	}
	bool test(const T* object) const
	{
		for(const Filter& filter : filters)
			if(!filter(object))
				return false;
		return true;
	}
	bool operator()(const T* object) const { return test(object); }
	bool isEmpty() const { return filters.empty(); }

private:
	std::vector<Filter> filters;
};

} // namespace Quillmark::FFilters
