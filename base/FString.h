#pragma once
// The string class the framework passes around.

#include "base/String.h"

namespace Quillmark {

class FString : public String
{
public:
	using String::String;
	FString() = default;
	FString(const FString& other) : String(other) {}
	FString(FString&& other) noexcept : String(std::move(other)) {}
	FString(const String& other) : String(other) {}
	~FString() override = default;

	FString& operator=(const FString& other)
	{
		assign(other);
		return *this;
	}
	FString& operator=(FString&& other) noexcept
	{
		if(this != &other)
			take(other);
		return *this;
	}
	using String::operator=;

	// The program-wide empty text.
	static const FString& getEmpty();
};

} // namespace Quillmark
