#pragma once
// What outside code sees of the zone components: the registry that takes contributions by ID
// path, the record that describes one, the provider that makes its component objects, and the
// listener, creator and parameter-source faces that the registry and the zones share.

#include "base/FUnknown.h"
#include "base/Types.h"
#include "core/IReference.h"

#include <string>
#include <vector>

namespace Quillmark {

class UView;

namespace ZoneComponents {

using IdPath = std::vector<std::string>;

// Answered by the owner of a custom-settings controller; the registry only hands it on and
// compares it for identity.
class IZoneComponentContext : public FUnknown
{
public:
	SW_INTERFACE_IID(0xC6983871, 0xFC3441D0, 0x8DAC1BCE, 0xD86FF3F6)

protected:
	~IZoneComponentContext() = default;
};

// Defined with the registry's identifiers; nothing asks for them.
constexpr FUID kZoneComponentReservedId1{0x39A444A2, 0x4C9E4FF4, 0xB2C4819B, 0x7107B93F};
constexpr FUID kZoneComponentReservedId2{0xA88BF15C, 0xD1B341FA, 0xBE5FEC2E, 0xD16615F1};
constexpr FUID kZoneComponentReservedId3{0xE03E3D82, 0x432842DD, 0xB04FF4E2, 0xC019B79A};

// The caller owns the record and its texts; null texts read as empty.
struct ZoneComponentInfo
{
	const char8* id = nullptr;
	const char16* title = nullptr;
	const char16* tip = nullptr;
	const char16* description = nullptr;
	int32 componentType = 0;
	const char8* symbol = nullptr;
	int32 priority = 0;
	int32 itemNumber = 0;
	FUnknown* strategist = nullptr; // the entry takes a reference of its own
};

class IZoneComponentProvider : public FUnknown
{
public:
	// 0 and one reference on the component for the caller on success.
	virtual tresult createComponent(const char8* pathText, IZoneComponentContext* context, FUnknown** component) = 0;
	// The view made from the component went away.
	virtual void releaseComponent(const char8* pathText, IZoneComponentContext* context, FUnknown* component) = 0;

protected:
	~IZoneComponentProvider() = default;
};

class IWidgetChangeListener
{
public:
	virtual void widgetChanged(const IdPath& idPath, IZoneComponentContext* context) = 0;

protected:
	~IWidgetChangeListener() = default;
};

class IProviderRegistryListener : public IWidgetChangeListener
{
public:
	virtual void providerAdded(const IdPath& idPath) = 0;
	virtual void providerRemoved(const IdPath& idPath) = 0;
	virtual void providerChanged(const IdPath& idPath) = 0;
	virtual void providerInvalidated(const IdPath& idPath) = 0;

protected:
	~IProviderRegistryListener() = default;
};

// Empty notifications, for listeners that override only some.
class ProviderRegistryListener : public IProviderRegistryListener
{
public:
	void widgetChanged(const IdPath&, IZoneComponentContext*) override {}
	void providerAdded(const IdPath&) override {}
	void providerRemoved(const IdPath&) override {}
	void providerChanged(const IdPath&) override {}
	void providerInvalidated(const IdPath&) override {}

protected:
	~ProviderRegistryListener() = default;
};

// Makes the view of a registered component.
class ICreator : public Core::IReference
{
public:
	// One reference for the caller, or null.
	virtual UView* createView(const IdPath& idPath, IZoneComponentContext* context) = 0;
	virtual void reserved1() = 0;
	virtual void reserved2() = 0;
};

// The parameters that a component offers beside its own item.
class IParameterList : public Core::IReference
{
public:
	virtual int32 count(const IdPath& idPath) = 0;
	// The three kind codes of parameter i: its type, its side and its form.
	virtual int32 getType(int32 index) = 0;
	virtual int32 getSecondKind(int32 index) = 0;
	virtual int32 getThirdKind(int32 index) = 0;
	virtual std::u16string getTitle(int32 index) = 0;
	virtual std::u16string getTooltip(int32 index) = 0;
	virtual std::string getSymbol(int32 index) = 0;
	// Borrowed; a Binding::Value when the parameter is bound.
	virtual FUnknown* getValue(int32 index) = 0;
};

// A component's parameter source.
class IWidget : public Core::IReference
{
public:
	// Null when the component offers no parameters there.
	virtual Core::ReferencePtr<IParameterList> getParameters(const IdPath& idPath, IZoneComponentContext* context) = 0;
	virtual void addListener(IWidgetChangeListener* listener) = 0;
	virtual void removeListener(IWidgetChangeListener* listener) = 0;
};

// Told when items move between the entries of the registry.
class IMoveObserver : public Core::IReference
{
public:
	virtual void itemMoved(const IdPath& from, const IdPath& to, IZoneComponentContext* context) = 0;
};

} // namespace ZoneComponents

// Also the class identifier of the process's registry.
class IZoneComponentsProviderRegistry : public FUnknown
{
public:
	SW_INTERFACE_IID(0xD04F5298, 0x700843CF, 0x8A85DD41, 0xF0894A30)

	// Each answers 0 on success and 1 on failure.
	virtual tresult registerComponent(const char8* idPathText, const ZoneComponents::ZoneComponentInfo* info,
	                                  ZoneComponents::IZoneComponentProvider* provider) = 0;
	virtual tresult updateComponentInfo(const char8* idPathText, const ZoneComponents::ZoneComponentInfo* info) = 0;
	virtual tresult unregisterComponent(const char8* idPathText) = 0;
	virtual tresult invalidateComponent(const char8* idPathText) = 0;

protected:
	~IZoneComponentsProviderRegistry() = default;
};

} // namespace Quillmark
