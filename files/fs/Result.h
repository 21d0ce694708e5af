#pragma once
// Outcome of an operation of the URI-addressed file layer: a value or the error that kept the
// operation from producing one. Nothing in the layer throws for a file-system failure.

#include "core/String.h"
#include "core/StringView.h"

#include <system_error>
#include <utility>

namespace Quillmark::FS {

struct Error
{
	// A success is code 0 of the system category with an empty message.
	std::error_code code{0, std::system_category()};
	Core::String message;

	bool operator==(const Error& other) const { return code == other.code && message == other.message; }
	bool operator!=(const Error& other) const { return !(*this == other); }
};

// The layer's own failures: generic category, 1 (no handler, no archive, not implemented, no
// monitor, unable to open), 2 (the classic layer failed) or 3 (read-only file system).
Error genericError(int value, Core::StringView message);
// A platform failure: the platform's code in the system category.
Error systemError(int value, Core::StringView message = Core::StringView());
// The calling thread's errno in the system category, with an empty message.
Error errnoError();

// The texts of the layer's own failures.
namespace ErrorText {
	inline constexpr const char8* noFilesystem = "no filesystem registered to handle URI";
	inline constexpr const char8* noArchive = "no archive registered for this uri";
	inline constexpr const char8* notImplemented = "not implemented";
	inline constexpr const char8* noMonitor = "no monitor available";
	inline constexpr const char8* unableToOpen = "unable to open file";
	inline constexpr const char8* internalFailure = "internal filesystem returned error";
	inline constexpr const char8* readOnly = "filesystem is readonly";
	// A wildcard pattern or regular expression that does not compile (generic EINVAL).
	inline constexpr const char8* invalidPattern = "invalid pattern";
	// A two-location operation whose locations lie on different file systems.
	inline constexpr const char8* crossFilesystem = "locations are on different filesystems";
} // namespace ErrorText

// Either a value or an error. The value is default-constructed in an error result, so reading it
// is always safe (T must be default-constructible, as every value of the layer is).
template <class T>
class Result
{
public:
	Result() = default;
	Result(const T& value) : val(value) {}
	Result(T&& value) : val(std::move(value)) {}
	Result(const Error& error) : err(error), failed(true) {}
	Result(Error&& error) : err(std::move(error)), failed(true) {}

	bool hasValue() const { return !failed; }
	bool hasError() const { return failed; }
	explicit operator bool() const { return !failed; }

	const T& value() const& { return val; }
	T& value() & { return val; }
	T&& value() && { return std::move(val); }
	const T& operator*() const { return val; }
	T& operator*() { return val; }
	const T* operator->() const { return &val; }
	T* operator->() { return &val; }

	// The error; a success reads as code 0 of the system category with an empty message.
	const Error& error() const { return err; }

private:
	T val{};
	Error err;
	bool failed = false;
};

// The result of an operation without a value: success (the default) or an error.
template <>
class Result<void>
{
public:
	Result() = default;
	Result(const Error& error) : err(error), failed(true) {}
	Result(Error&& error) : err(std::move(error)), failed(true) {}

	bool hasValue() const { return !failed; }
	bool hasError() const { return failed; }
	explicit operator bool() const { return !failed; }

	const Error& error() const { return err; }

private:
	Error err;
	bool failed = false;
};

using VoidResult = Result<void>;

} // namespace Quillmark::FS
