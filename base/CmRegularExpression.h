#pragma once
// An archivable wildcard pattern: "*" any run of characters, "?" at most one character, "\"
// makes the next character literal; a pattern with a double star is compared as plain text.

#include "base/CmObject.h"
#include "base/FString.h"

namespace Quillmark {

class CmRegularExpression : public CmObject
{
public:
	SW_OBJECT_CLASS(CmRegularExpression, CmObject)
	SW_CLASS_RECORD

	CmRegularExpression() = default;
	CmRegularExpression(const char16* expression, bool caseSensitive);
	CmRegularExpression(const CmRegularExpression& other);
	~CmRegularExpression() override = default;

	bool matches(const char16* text) const;
	// False when the pattern holds a double star that is not escaped.
	static bool usesWildcards(const char16* expression);

	const FString& getExpression() const { return expression; }
	void setExpression(const char16* text) { expression.assign(text ? text : u""); }
	bool isCaseSensitive() const { return caseSensitive; }
	void setCaseSensitive(bool state) { caseSensitive = state; }

	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	// "Expression" (UTF-16 text) and "CaseSensitive" (1 or 0).
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	CmObject* clone() const override { return new CmRegularExpression(*this); }

private:
	FString expression{u""};
	bool caseSensitive = true;
};

} // namespace Quillmark
