// Reads outside text as an attribute document into a value container with one value of every
// kind: the document's own attributes as an attribute list, its "Group" and "Values" as a
// settings group. Whatever it holds, every value then reads inside its range and no float is NaN.
#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "components/FDefaults.h"
#include "files/FMemoryStream.h"
#include "gui/controls/UValueContainer.h"
#include "gui/values/FloatValue.h"
#include "gui/values/StringListValue.h"
#include "gui/values/ValueProxy.h"

#include <cmath>
#include <cstdint>

using namespace Quillmark;

namespace {

void checkValues(UValueContainer& container)
{
	for(int32 i = 0; i < container.getValueCount(); i++)
	{
		Binding::Value* value = container.getValueAt(i);
		if(value->isTypeOf(Binding::ValueProxy::kClassName, true))
			continue;
		if(auto* number = castTo<Binding::FloatValue>(value))
		{
			float current = number->getFloat();
			if(std::isnan(current) || current < number->getFloatMin() || current > number->getFloatMax())
				__builtin_trap();
			continue;
		}
		if(value->isTypeOf(Binding::StringValue::kClassName, true))
			continue;
		int32 current = value->getValue();
		if(current < value->getMin() || current > value->getMax())
			__builtin_trap();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	IPtr<UValueContainer> container = owned(new UValueContainer);
	container->addValue(nullptr, 1, "on");
	container->addIntValue(-10, 10, nullptr, 2, "int");
	container->addIntDefValue(0, 100, 50, nullptr, 3, "intdef");
	container->addFloatValue(nullptr, 4, "float", -1.f, 1.f);
	container->addFloatDefValue(nullptr, 5, "floatdef", 0.f, 1000.f, 10.f);
	container->addStringValue(nullptr, 6, "text");
	const char16* items[] = {u"a", u"b", u"c", nullptr};
	container->insertValue(new Binding::StringListValue(items), nullptr, 7, "list");
	container->addValueProxy(nullptr, 8, "proxy");
	container->addAliasValue(nullptr, 9, "alias");

	FMemoryStream stream(const_cast<uint8_t*>(data), static_cast<int64>(size));
	FXmlArchive archive(&stream, FAttributeArchiveBase::kRead);
	IPtr<FAttributes> tree = owned(new FAttributes);
	archive.readAttributes("Doc", *tree);

	container->loadAttributes(*tree);
	checkValues(*container);

	IPtr<FDefaults> group = owned(new FDefaults);
	group->readAttributes(*tree);
	container->loadDefaults(*group);
	checkValues(*container);

	// What was loaded saves and loads again.
	IPtr<FDefaults> saved = owned(new FDefaults("Saved"));
	container->saveDefaults(*saved);
	container->loadDefaults(*saved);
	checkValues(*container);
	return 0;
}
