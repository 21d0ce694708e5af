#pragma once
// A visitor over objects of one type, and one that hands each object to a stored function.

#include <functional>
#include <utility>

namespace Quillmark::Core {

template <class T>
class ITVisitor
{
public:
	virtual ~ITVisitor() = default;
	virtual void visit(T& object) = 0;
};

template <class T>
class TVisitor : public ITVisitor<T>
{
public:
	explicit TVisitor(std::function<void(T&)> function) : function(std::move(function)) {}
	// An empty function is the caller's error, as with any empty standard function.
	void visit(T& object) override { function(object); }

private:
	std::function<void(T&)> function;
};

} // namespace Quillmark::Core
