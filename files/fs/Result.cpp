/*
 * Builds the layer's error values from a code, a category and a message copied into the error.
 */
#include "files/fs/Result.h"

#include <cerrno>

namespace Quillmark::FS {

Error genericError(int value, Core::StringView message)
{
	return Error{std::error_code(value, std::generic_category()), Core::String(message.view())};
}

Error systemError(int value, Core::StringView message)
{
	return Error{std::error_code(value, std::system_category()), Core::String(message.view())};
}

Error errnoError()
{
	// Taken first, as later calls can change errno.
	int code = errno;
	return Error{std::error_code(code, std::system_category()), Core::String()};
}

} // namespace Quillmark::FS
