#pragma once
// Calls into plug-in objects: a plug-in is outside code, so an exception that leaves one of its
// operations stops at the boundary and counts as the call's failure.

#include "base/FUnknown.h"

#include <utility>

namespace Quillmark::PluginBoundary {

// The result of the call, or the failure value when the call throws.
template <class Result, class Call>
Result guarded(Result failure, Call&& call) noexcept
{
	try
	{
		return std::forward<Call>(call)();
	}
	catch(...)
	{
		return failure;
	}
}

// False when the call throws.
template <class Call>
bool run(Call&& call) noexcept
{
	try
	{
		std::forward<Call>(call)();
		return true;
	}
	catch(...)
	{
		return false;
	}
}

// The object's face with one reference, empty when it has none or the question throws.
template <class I>
IPtr<I> faceOf(FUnknown* object) noexcept
{
	void* face = nullptr;
	if(!object)
		return {};
	tresult result = guarded<tresult>(ResultFalse, [&] { return object->queryInterface(I::iid, &face); });
	if(result != ResultOk || !face)
		return {};
	return IPtr<I>(static_cast<I*>(face), false);
}

} // namespace Quillmark::PluginBoundary
