#pragma once
// A small window holding a string list, made through the class registry by its interface id.

#include "base/CmObject.h"
#include "gui/controls/UStringList.h"
#include "gui/window/UDocWindow.h"

namespace Quillmark {

class IStringListPanel : public FUnknown
{
public:
	// Also the class id under which the panel is registered.
	SW_INTERFACE_IID(0xF4AD4D6B, 0x9AB04736, 0x86BE9F4A, 0x58A7AA79)

	// Results: 0 done, 1 not done, 5 no window or list yet.
	enum Result : tresult
	{
		kDone = 0,
		kNotDone = 1,
		kNotOpen = 5
	};

	// Makes the window (not shown yet); kNotDone when there is one already.
	virtual tresult open(const char16* title) = 0;
	virtual tresult setVisible(bool visible) = 0;
	virtual tresult addString(const char16* text) = 0;
	virtual tresult removeAll() = 0;
	// 0 without a list.
	virtual int32 getCount() = 0;

protected:
	~IStringListPanel() = default;
};

class UStringListPanel : public CmObject, public IStringListPanel
{
public:
	SW_OBJECT_CLASS(UStringListPanel, CmObject)

	// The window's size and style.
	static constexpr int32 kWindowSize = 500;
	static constexpr uint32 kWindowStyle = 208;

	UStringListPanel() = default;
	UStringListPanel(const UStringListPanel&) = delete;
	// A window never opened goes with the panel; an open one stays until it is closed.
	~UStringListPanel() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	tresult open(const char16* title) override;
	tresult setVisible(bool visible) override;
	tresult addString(const char16* text) override;
	tresult removeAll() override;
	int32 getCount() override;

	UStringList* getList() const { return list.get(); }
	UWindow* getWindow() const { return window.get(); }

private:
	IPtr<UWindow> window;
	IPtr<UStringList> list;
};

} // namespace Quillmark
