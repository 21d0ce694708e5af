#pragma once
// How a plug-in takes part in window layouts: it hands the host a factory of its own windows
// through IWindowManager, and the host wraps it in a UPlugWindowFactory that the window manager
// registers like any other factory.

#include "base/FUnknown.h"
#include "gui/workspace/UWindowFactory.h"

#include <string>

namespace Quillmark {

class IWindow;

// The plug-in's side of a window factory.
class IPlugWindowFactory : public FUnknown
{
public:
	SW_INTERFACE_IID(0x6A0E4C21, 0x7F3B4D92, 0x8C15E7A0, 0x4B9D3F62)

	// The identifier of the plug-in's windows (valid while the factory lives).
	virtual const char8* getFactoryId() = 0;
	// ResultOk when layouts may reuse, close and store the window.
	virtual tresult acceptWindow(IWindow* window) = 0;
	// A new window object (one reference for the caller), or null.
	virtual FUnknown* createWindow() = 0;
};

class IWindowManager : public FUnknown
{
public:
	SW_INTERFACE_IID(0x23F569F3, 0x6EBE44D6, 0x9C0364CE, 0x6908C3E8)

	virtual tresult registerFactory(IPlugWindowFactory* plugFactory) = 0;
	// ResultOk when a factory of the plug factory's identifier was found and removed, else
	// ResultFalse.
	virtual tresult unregisterFactory(IPlugWindowFactory* plugFactory) = 0;
};

class UPlugWindowFactory : public UWindowFactory
{
public:
	SW_OBJECT_CLASS(UPlugWindowFactory, UWindowFactory)
	SW_CLASS_RECORD

	// Retains the plug factory.
	explicit UPlugWindowFactory(IPlugWindowFactory* plugFactory);
	UPlugWindowFactory(const UPlugWindowFactory& other);

	CmObject* clone() const override { return new UPlugWindowFactory(*this); }

	const char8* getFactoryId() const override;
	// The window's type name equals the identifier.
	bool isFactoryOf(UWindow* window) override;
	bool acceptsWindow(UWindow* window, CmObject* context) override;
	UWindow* createWindow(CmObject* context) override;

	IPlugWindowFactory* getPlugFactory() const { return plugFactory.get(); }

private:
	IPtr<IPlugWindowFactory> plugFactory;
};

// Made by class identifier (IWindowManager's) for plug-ins that ask the host for it.
class UPlugWindowManager : public CmObject, public IWindowManager
{
public:
	SW_OBJECT_CLASS(UPlugWindowManager, CmObject)
	SW_CLASS_RECORD

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	tresult registerFactory(IPlugWindowFactory* plugFactory) override;
	tresult unregisterFactory(IPlugWindowFactory* plugFactory) override;
};

} // namespace Quillmark
