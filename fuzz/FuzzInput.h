#pragma once
// The fuzz input read a byte at a time; past its end every byte reads 0, so a decoder never
// needs to check the length before it reads.

#include <cstddef>
#include <cstdint>

namespace Quillmark {

class FuzzInput
{
public:
	FuzzInput(const uint8_t* data, size_t size) : data(data), size(size) {}
	bool empty() const { return size == 0; }
	uint8_t byte()
	{
		if(size == 0)
			return 0;
		size--;
		return *data++;
	}

private:
	const uint8_t* data;
	size_t size;
};

} // namespace Quillmark
