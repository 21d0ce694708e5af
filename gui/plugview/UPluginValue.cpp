/*
 * Presents one plug-in parameter as a bound value of the skin. connect takes a reference and picks
 * both the face to talk through, IValue where offered and otherwise IParameter, and the source of
 * change news, a listener on the parameter or the UpdateHandler. A change comes back through
 * valueChanged or update, and both announce it to the bindings. disconnect undoes what connect
 * did, so the two must change together.
 */
#include "gui/plugview/UPluginValue.h"

#include "base/UpdateHandler.h"
#include "gui/plugview/IPlugControllerFaces.h"
#include "gui/plugview/PluginBoundary.h"

#include <cmath>
#include <vector>

namespace Quillmark {

UPluginValue::UPluginValue(FUnknown* parameterObject, const char8* valueName)
: name(valueName ? valueName : ""), parameter(parameterObject)
{
	connect();
}

// The copy does not take over valueFace or the registration; connect sets up its own, so either
// value can go first.
UPluginValue::UPluginValue(const UPluginValue& other)
: Binding::Value(other), IPlugController(other), name(other.name), parameter(other.parameter)
{
	connect();
}

UPluginValue::~UPluginValue()
{
	disconnect();
}

void UPluginValue::connect()
{
	flags |= kImmediate;
	if(!parameter)
		return;
	parameter->addRef();
	// Neither face is referenced: both live as long as the parameter, which the value holds.
	if(IPtr<IValue> face = PluginBoundary::faceOf<IValue>(parameter))
		valueFace = face.get();
	if(IPtr<IParameterListeners> listeners = PluginBoundary::faceOf<IParameterListeners>(parameter))
	{
		IPlugController* self = asPlugController();
		PluginBoundary::run([&] { listeners->addListener(self); });
		// Records which of the two sources took the registration, so that disconnect undoes the
		// same one.
		listening = true;
	}
	else if(UpdateHandler* handler = UpdateHandler::instance())
		handler->addDependent(parameter, asDependent());
}

void UPluginValue::disconnect()
{
	if(!parameter)
		return;
	if(listening)
	{
		if(IPtr<IParameterListeners> listeners = PluginBoundary::faceOf<IParameterListeners>(parameter))
		{
			IPlugController* self = asPlugController();
			PluginBoundary::run([&] { listeners->removeListener(self); });
		}
	}
	else if(UpdateHandler* handler = UpdateHandler::instance(false))
		handler->removeDependent(parameter, asDependent());
	// valueFace holds no reference and would dangle after the release, so it is cleared first;
	// with parameter null a second disconnect does nothing. The release comes last because both
	// removals above need the parameter.
	valueFace = nullptr;
	FUnknown* old = parameter;
	parameter = nullptr;
	PluginBoundary::run([&] { old->release(); });
}

IParameter* UPluginValue::parameterFace()
{
	if(valueFace)
		return valueFace;
	IPtr<IParameter> face = PluginBoundary::faceOf<IParameter>(parameter);
	return face.get();
}

tresult UPluginValue::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	// The object inherits several interfaces; the FUnknown query goes through one fixed base so
	// that two callers comparing pointers see one identity.
	if(iid == FUnknown::iid || iid == FObject::getFUnknownID() || iid == IDependent::iid)
	{
		addRef();
		*obj = asDependent();
		return ResultOk;
	}
	SW_QUERY_INTERFACE(iid, obj, IPlugController)
	*obj = nullptr;
	return ResultNoInterface;
}

void UPluginValue::update(FUnknown*, int32 message)
{
	announceNow(message);
}

// ---- reads ----

int32 UPluginValue::getValue()
{
	IParameter* face = parameterFace();
	return face ? PluginBoundary::guarded<int32>(0, [&] { return face->getIntValue(); }) : 0;
}

int32 UPluginValue::getMin()
{
	IParameter* face = parameterFace();
	return face ? PluginBoundary::guarded<int32>(0, [&] { return face->getIntMin(); }) : 0;
}

int32 UPluginValue::getMax()
{
	IParameter* face = parameterFace();
	return face ? PluginBoundary::guarded<int32>(0, [&] { return face->getIntMax(); }) : 0;
}

float UPluginValue::getNormalized()
{
	if(!valueFace)
		return Binding::Value::getNormalized();
	float normalized = PluginBoundary::guarded<float>(0.f, [&] { return valueFace->getNormalized(); });
	// The plug-in's answer: NaN reads as 0 and the rest stays inside the unit range.
	if(std::isnan(normalized))
		return 0.f;
	return normalized < 0.f ? 0.f : (normalized > 1.f ? 1.f : normalized);
}

bool UPluginValue::isEditing()
{
	if(!valueFace)
		return Binding::Value::isEditing();
	return PluginBoundary::guarded<bool>(false, [&] { return valueFace->inEdit(); });
}

void UPluginValue::toString(String& text)
{
	text.assign("");
	if(valueFace)
	{
		// Two calls: the first, without a buffer, asks for the length, the second fills the text.
		// A length of 5 gives 6 units and a capacity of 6. The cap comes before the allocation, so
		// a huge answer cannot ask for a huge buffer.
		int32 length = 0;
		if(!PluginBoundary::run([&] { valueFace->getTextBuffer(nullptr, &length); }) || length <= 0)
			return;
		if(length > kMaxTextLength)
			length = kMaxTextLength;
		std::vector<char16> buffer(static_cast<size_t>(length) + 1, 0);
		int32 capacity = length + 1;
		if(!PluginBoundary::run([&] { valueFace->getTextBuffer(buffer.data(), &capacity); }))
			return;
		buffer[static_cast<size_t>(length)] = 0;
		text.assign(buffer.data());
		return;
	}
	IParameter* face = parameterFace();
	if(!face)
		return;
	std::vector<char16> buffer(kParameterTextUnits, 0);
	if(!PluginBoundary::run([&] { face->getText128(buffer.data()); }))
		return;
	buffer[kParameterTextUnits - 1] = 0;
	text.assign(buffer.data());
}

// ---- edits ----

void UPluginValue::setValue(int32 value)
{
	value = constrain(value);
	IParameter* face = parameterFace();
	// Compared after constraining, so a request that constrains to the current value sends nothing
	// to the plug-in.
	if(!face || value == getValue())
		return;
	if(valueFace)
		PluginBoundary::run([&] { valueFace->setIntValue(value, false); });
	else
		PluginBoundary::run([&] { face->performEdit(value); });
}

void UPluginValue::performEdit(int32 value)
{
	// Here the value goes out as given and even when unchanged, and the flag is true where
	// setValue passes false.
	if(valueFace)
		PluginBoundary::run([&] { valueFace->setIntValue(value, true); });
	else if(IParameter* face = parameterFace())
		PluginBoundary::run([&] { face->performEdit(value); });
}

void UPluginValue::setIntValue(int32 value, bool)
{
	performEdit(value);
}

void UPluginValue::setFloatValue(float value, bool)
{
	performEdit(Binding::truncateToInt32(value));
}

void UPluginValue::setNormalizedValue(float normalized, bool)
{
	setNormalized(normalized);
}

// Without IValue there is no call here that could change the range, so the request has no effect;
// setMax does the same.
void UPluginValue::setMin(int32 minimum)
{
	if(valueFace)
		PluginBoundary::run([&] { valueFace->setIntMin(minimum); });
}

void UPluginValue::setMax(int32 maximum)
{
	if(valueFace)
		PluginBoundary::run([&] { valueFace->setIntMax(maximum); });
}

void UPluginValue::setNormalized(float normalized)
{
	if(!valueFace)
	{
		Binding::Value::setNormalized(normalized);
		return;
	}
	PluginBoundary::run([&] { valueFace->setNormalizedValue(normalized, false); });
}

void UPluginValue::beginEdit()
{
	// The plug-in is told before the base class, in endEdit too, where confirmed reaches only the
	// base class.
	if(valueFace)
		PluginBoundary::run([&] { valueFace->beginOrEndEdit(true); });
	Binding::Value::beginEdit();
}

void UPluginValue::endEdit(bool confirmed)
{
	if(valueFace)
		PluginBoundary::run([&] { valueFace->beginOrEndEdit(false); });
	Binding::Value::endEdit(confirmed);
}

void UPluginValue::setNotify(bool on)
{
	Binding::Value::setNotify(on);
	if(valueFace)
		PluginBoundary::run([&] { valueFace->enableNotify(on); });
	if(IPtr<IParameterStateSink> sink = PluginBoundary::faceOf<IParameterStateSink>(parameter))
		PluginBoundary::run([&] { sink->setState(1, on); });
}

// ---- IPlugController ----

tresult UPluginValue::getParameter(const char8* parameterName, FUnknown** object)
{
	// This object acts as a controller of one parameter: only its own name is known, and the
	// pointer goes out without a new reference.
	bool known = parameterName && name == parameterName;
	if(object)
		*object = known ? parameter : nullptr;
	return known ? ResultOk : ResultFalse;
}

// Both arguments are ignored: whatever changed, the bindings hear kChanged, while update passes
// its message on.
tresult UPluginValue::valueChanged(IValue2*, int32)
{
	announceNow(kChanged);
	return ResultOk;
}

} // namespace Quillmark
