#pragma once
// Inputs read as newline-ended parts and single bytes (past the end every part is empty and
// every byte 0), and the check that stops a run where an invariant breaks.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Quillmark::FuzzLines {

inline void check(bool condition, int line = __builtin_LINE())
{
	if(!condition)
	{
		fprintf(stderr, "check failed at %d\n", line);
		std::abort();
	}
}

inline std::string nextPart(const uint8_t*& data, size_t& size)
{
	std::string part;
	while(size > 0)
	{
		const char c = char(*data++);
		size--;
		if(c == '\n')
			break;
		part += c;
	}
	return part;
}

inline int32_t nextByte(const uint8_t*& data, size_t& size)
{
	if(size == 0)
		return 0;
	size--;
	return *data++;
}

} // namespace Quillmark::FuzzLines
