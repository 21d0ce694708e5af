#pragma once
// Owned callables of the newer core: an abstract call operation behind one owning pointer,
// so that set-up functions, tear-down functions and thread bodies can be stored and replaced.

#include <memory>
#include <utility>

namespace Quillmark::Core::Detail {

template <class Signature>
class UniqueFunctionImpl;

template <class R, class... Args>
class UniqueFunctionImpl<R(Args...)>
{
public:
	virtual R call(Args... args) = 0;
	virtual ~UniqueFunctionImpl() = default;
};

template <class Callable, class R, class... Args>
class UniqueFunctionHolder : public UniqueFunctionImpl<R(Args...)>
{
public:
	explicit UniqueFunctionHolder(Callable&& callable) : callable(std::move(callable)) {}
	R call(Args... args) override { return callable(std::forward<Args>(args)...); }

private:
	Callable callable;
};

// Wraps any callable into an owned UniqueFunctionImpl of the given signature.
template <class Signature, class Callable>
std::unique_ptr<UniqueFunctionImpl<Signature>> makeUniqueFunction(Callable callable);

template <class R, class... Args, class Callable>
std::unique_ptr<UniqueFunctionImpl<R(Args...)>> makeUniqueFunctionOf(Callable callable, R (*)(Args...))
{
	return std::make_unique<UniqueFunctionHolder<Callable, R, Args...>>(std::move(callable));
}

template <class Signature, class Callable>
std::unique_ptr<UniqueFunctionImpl<Signature>> makeUniqueFunction(Callable callable)
{
	return makeUniqueFunctionOf(std::move(callable), static_cast<Signature*>(nullptr));
}

} // namespace Quillmark::Core::Detail
