#pragma once
// One attribute of a start tag as the framework's tokenizer hands it on.

#include "base/CmObject.h"
#include "base/String.h"

namespace Quillmark {

class FXmlAttribute : public CmObject
{
public:
	SW_OBJECT_CLASS(FXmlAttribute, CmObject)

	FXmlAttribute() = default;
	FXmlAttribute(const FXmlAttribute& other) : CmObject(other), name(other.name), value(other.value) {}

	CmObject* clone() const override { return new FXmlAttribute(*this); }

	String name;
	String value;
};

} // namespace Quillmark
