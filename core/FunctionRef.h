#pragma once
// A borrowed callable of a given signature: two pointers, no allocation. It refers to the
// callable it was made from, which must outlive every call through it.

#include <type_traits>
#include <utility>

namespace Quillmark::Core {

template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)>
{
public:
	template <class Callable>
		requires(!std::is_same_v<std::remove_cvref_t<Callable>, FunctionRef> && std::is_invocable_r_v<R, Callable&, Args...>)
	FunctionRef(Callable&& callable)
	: object(const_cast<void*>(static_cast<const void*>(&callable))), call([](void* o, Args... args) -> R {
		  return (*static_cast<std::remove_reference_t<Callable>*>(o))(std::forward<Args>(args)...);
	  })
	{
	}

	R operator()(Args... args) const { return call(object, std::forward<Args>(args)...); }

private:
	void* object;
	R (*call)(void*, Args...);
};

} // namespace Quillmark::Core
