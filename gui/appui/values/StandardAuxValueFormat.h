#pragma once
// The text format of an aux-value proxy made from a skin pattern: a pattern of text conversions
// followed by '|'-separated references to the values that fill it ("#0" the main value, "#n" aux
// value n - 1). The pattern is outside data: only "%s" (flags, width and precision kept) and "%%"
// are served, by a formatter of our own, at most four of them; any other pattern shows "%Err".

#include "base/FUnknown.h"
#include "base/String.h"
#include "gui/appui/values/IAuxValueFormat.h"

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmark {

namespace Binding {
class Value;
}

namespace AppUI::Values {

class StandardAuxValueFormat : public Core::ReferenceImpl<IAuxValueFormat, std::atomic<int>>
{
public:
	// The most references and conversions a pattern may have, and the longest entered text and
	// scanned word, in bytes of UTF-8.
	static constexpr size_t kMaxTexts = 4;
	static constexpr size_t kMaxEnteredBytes = 254;

	explicit StandardAuxValueFormat(std::string_view text);

	void fromString(IAuxValueProxyAccessor& accessor, const String& text) override;
	void toString(IAuxValueProxyAccessor& accessor, String& text) override;

	// False for a pattern with a conversion other than "%s" and "%%", or more than four.
	bool isServable() const { return servable; }

private:
	struct Piece
	{
		enum Kind
		{
			kLiteral,
			kText,
			kPercent
		};
		Kind kind = kLiteral;
		std::u16string literal;
		std::string literal8;
		bool leftAlign = false;
		int32 width = 0;
		// -1 when not given.
		int32 precision = -1;
	};

	bool parsePattern();
	std::u16string format(const std::vector<std::u16string>& texts) const;
	// The number of words taken, -1 when the text ended before the first.
	int32 scan(std::string_view text, std::vector<std::string>& words) const;

	String pattern;
	std::vector<int32> references;
	// Filled by the first toString and kept, nulls included.
	std::vector<IPtr<Binding::Value>> valueCache;
	std::vector<Piece> pieces;
	bool servable = false;
};

using AuxValueFormatFactory = std::function<Core::ReferencePtr<IAuxValueFormat>()>;

struct AuxValueFormatFactoryEntry
{
	std::string name;
	AuxValueFormatFactory factory;
};

// Process-wide, made on first use.
std::vector<AuxValueFormatFactoryEntry>& getAuxValueFormatFactories();
// A standard format when the text has a '%' before any '|'; else the first factory of exactly
// that name; else null.
Core::ReferencePtr<IAuxValueFormat> createAuxValueFormat(std::string_view text);

} // namespace AppUI::Values
} // namespace Quillmark
