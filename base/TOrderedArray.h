#pragma once
// An array kept in ascending order of the element type's `<`; equal elements stay in the
// order in which they were added.

#include "base/TArray.h"

namespace Quillmark {

template <class T>
class TOrderedArray : public TArrayBase<T>
{
public:
	using TArrayBase<T>::TArrayBase;

	TContainer<T>* newInstance() const override { return new TOrderedArray<T>; }

	int32 insertPosition(const T& element) override
	{
		const int32 count = this->count;
		const T* data = this->data;
		if(count == 0 || element < data[0])
			return 0;
		if(!(element < data[count - 1]))
			return count;

		int32 low = 0;
		int32 high = count - 1;
		int32 probe = 0;
		while(low <= high)
		{
			probe = low + (high - low) / 2;
			if(element < data[probe])
				high = probe - 1;
			else if(data[probe] < element)
				low = probe + 1;
			else
				break;
		}
		// Behind every element that is not greater, so equal ones keep their order.
		while(probe < count && !(element < data[probe]))
			probe++;
		return probe;
	}

	int32 indexOf(const T& element) override
	{
		const int32 count = this->count;
		const T* data = this->data;
		if(count <= 3)
		{
			for(int32 i = 0; i < count; i++)
				if(data[i] == element)
					return i;
			return -1;
		}

		int32 low = 0;
		int32 high = count - 1;
		while(low <= high)
		{
			int32 probe = low + (high - low) / 2;
			if(data[probe] == element)
			{
				while(probe > 0 && data[probe - 1] == element)
					probe--;
				return probe;
			}
			if(element < data[probe])
				high = probe - 1;
			else
				low = probe + 1;
		}
		return -1;
	}
};

} // namespace Quillmark
