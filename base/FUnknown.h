#pragma once
// The root interface of every shared object, its 16-byte ids and the counted holder.

#include "base/Types.h"

namespace Quillmark {

// A 16-byte class or interface id, stored in the byte order of its textual UUID.
class FUID
{
public:
	constexpr FUID() : data{} {}
	constexpr FUID(uint32 l1, uint32 l2, uint32 l3, uint32 l4) : data{} { fromInt32s(l1, l2, l3, l4); }
	constexpr FUID(const FUID& other) = default;
	constexpr FUID& operator=(const FUID& other) = default;
	// Plain 16 bytes, so that ids can be compile-time constants.
	~FUID() = default;

	bool generate();
	constexpr bool isValid() const
	{
		for(uint8 b : data)
			if(b)
				return true;
		return false;
	}

	constexpr void fromInt32s(uint32 l1, uint32 l2, uint32 l3, uint32 l4)
	{
		const uint32 words[4] = {l1, l2, l3, l4};
		for(int i = 0; i < 4; i++)
			for(int b = 0; b < 4; b++)
				data[i * 4 + b] = static_cast<uint8>(words[i] >> (24 - 8 * b));
	}
	constexpr void toInt32s(uint32& l1, uint32& l2, uint32& l3, uint32& l4) const
	{
		l1 = getLong(0);
		l2 = getLong(1);
		l3 = getLong(2);
		l4 = getLong(3);
	}
	constexpr uint32 getLong1() const { return getLong(0); }
	constexpr uint32 getLong2() const { return getLong(1); }
	constexpr uint32 getLong3() const { return getLong(2); }
	constexpr uint32 getLong4() const { return getLong(3); }

	// 32 upper-case hex digits and a terminator: the buffer needs 33 characters.
	void toString(char8* buffer) const;
	bool fromString(const char8* text);
	// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}": the buffer needs 39 characters.
	void toRegistryString(char8* buffer) const;
	bool fromRegistryString(const char8* text);
	void print(int32 style, char8* buffer = nullptr, int32 size = 0) const;

	constexpr const uint8* bytes() const { return data; }
	constexpr uint8* bytes() { return data; }

	constexpr bool operator==(const FUID& other) const
	{
		for(int i = 0; i < 16; i++)
			if(data[i] != other.data[i])
				return false;
		return true;
	}
	constexpr bool operator!=(const FUID& other) const { return !(*this == other); }
	constexpr bool operator<(const FUID& other) const
	{
		for(int i = 0; i < 16; i++)
			if(data[i] != other.data[i])
				return data[i] < other.data[i];
		return false;
	}

private:
	constexpr uint32 getLong(int i) const
	{
		return (uint32(data[i * 4]) << 24) | (uint32(data[i * 4 + 1]) << 16) | (uint32(data[i * 4 + 2]) << 8) |
		       uint32(data[i * 4 + 3]);
	}

	uint8 data[16];
};

// Declares the interface id of an interface inside its body.
#define SW_INTERFACE_IID(w1, w2, w3, w4) static constexpr ::Quillmark::FUID iid{w1, w2, w3, w4};

class FUnknown
{
public:
	SW_INTERFACE_IID(0x00000000, 0x00000000, 0xC0000000, 0x00000046)

	virtual tresult queryInterface(const FUID& iid, void** obj) = 0;
	virtual uint32 addRef() = 0;
	virtual uint32 release() = 0;

protected:
	~FUnknown() = default;
};

class IDependent : public FUnknown
{
public:
	SW_INTERFACE_IID(0xF52B7AAE, 0xDE72416D, 0x8AF18ACE, 0x9DD7BD5E)

	virtual void update(FUnknown* changedUnknown, int32 message) = 0;

protected:
	~IDependent() = default;
};

// Holds one counted reference on an FUnknown-derived object.
template <class T>
class IPtr
{
public:
	IPtr() = default;
	IPtr(T* object) : ptr(object)
	{
		if(ptr)
			ptr->addRef();
	}
	// Takes over a reference that the caller already holds.
	IPtr(T* object, bool addRef) : ptr(object)
	{
		if(ptr && addRef)
			ptr->addRef();
	}
	IPtr(const IPtr& other) : IPtr(other.ptr) {}
	IPtr(IPtr&& other) noexcept : ptr(other.ptr) { other.ptr = nullptr; }
	~IPtr() { reset(); }

	IPtr& operator=(T* object)
	{
		if(object != ptr)
		{
			if(ptr)
				ptr->release();
			ptr = object;
			if(ptr)
				ptr->addRef();
		}
		return *this;
	}
	IPtr& operator=(const IPtr& other) { return *this = other.ptr; }
	IPtr& operator=(IPtr&& other) noexcept
	{
		if(this != &other)
		{
			reset();
			ptr = other.ptr;
			other.ptr = nullptr;
		}
		return *this;
	}

	void reset()
	{
		if(ptr)
		{
			T* old = ptr;
			ptr = nullptr;
			old->release();
		}
	}
	// Hands the held reference to the caller.
	T* detach()
	{
		T* result = ptr;
		ptr = nullptr;
		return result;
	}

	T* get() const { return ptr; }
	T* operator->() const { return ptr; }
	T& operator*() const { return *ptr; }
	operator T*() const { return ptr; }
	explicit operator bool() const { return ptr != nullptr; }

private:
	T* ptr = nullptr;
};

// Makes an IPtr from a pointer whose reference the caller already owns.
template <class T>
IPtr<T> owned(T* object)
{
	return IPtr<T>(object, false);
}

} // namespace Quillmark
