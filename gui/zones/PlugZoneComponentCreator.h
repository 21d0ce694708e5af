#pragma once
// Plug-in views as zone components: the creator that the registry keeps for a provider turns
// each component the provider makes into a view (the component itself when it is one, else a
// host-view or plug-view adapter) and tells the provider to release the component when that
// view goes away.

#include "base/CmObject.h"
#include "gui/view/UView.h"
#include "gui/zones/IZoneComponentsProviderRegistry.h"
#include "ui/context/ViewListeners.h"

#include <atomic>
#include <string>
#include <vector>

namespace Quillmark {

class IHostViewClient;
class IPlugView;

namespace ZoneComponents {

class PlugZoneComponentCreator : public Core::ReferenceImpl<ICreator, std::atomic<int>>,
                                 public UI::ViewAdapter<UI::IViewListener>
{
public:
	// One view made by the creator.
	class PlugZoneObserverInfo : public CmObject
	{
	public:
		std::string pathText;
		UView* view = nullptr; // not counted
		FUnknown* component = nullptr;
		IZoneComponentContext* context = nullptr;
		uint64 viewId = 0;
	};

	// The provider is not counted: it stays while it is registered.
	explicit PlugZoneComponentCreator(IZoneComponentProvider* provider) : provider(provider) {}
	PlugZoneComponentCreator(const PlugZoneComponentCreator&) = delete;
	PlugZoneComponentCreator& operator=(const PlugZoneComponentCreator&) = delete;

	UView* createView(const IdPath& idPath, IZoneComponentContext* context) override;
	void reserved1() override {}
	void reserved2() override {}

	void viewDestroyed(const UI::ViewEvent& event) override;

	int32 countObservers() const { return static_cast<int32>(observers.size()); }

protected:
	// Unregistered while zones still show its views: it stops listening to them and has the
	// provider release each component, so that no later notice reaches a freed creator.
	~PlugZoneComponentCreator() override;

private:
	IZoneComponentProvider* provider;
	std::vector<IPtr<PlugZoneObserverInfo>> observers;
};

// Shows a host-view client through a host view made on every attach.
class PlugZoneComponentIHostView : public UView
{
public:
	SW_OBJECT_CLASS(PlugZoneComponentIHostView, UView)

	// Takes a reference of its own on the client.
	explicit PlugZoneComponentIHostView(IHostViewClient* client);
	~PlugZoneComponentIHostView() override;

	CmObject* clone() const override { return nullptr; }
	bool attached(UView* parent) override;
	bool removed(UView* parent) override;

private:
	IPtr<IHostViewClient> client;
	IPtr<UView> hostView;
};

// Shows a plug view through a platform plug view made on every attach.
class PlugZoneComponentIPlugView : public UView
{
public:
	SW_OBJECT_CLASS(PlugZoneComponentIPlugView, UView)

	// Takes a reference of its own on the plug view.
	explicit PlugZoneComponentIPlugView(IPlugView* plugView);
	~PlugZoneComponentIPlugView() override;

	CmObject* clone() const override { return nullptr; }
	bool attached(UView* parent) override;
	bool removed(UView* parent) override;

	// The AppUI colour that plug views get as background.
	static constexpr uint16 kBackgroundColorId = 147;

private:
	IPtr<IPlugView> plugView;
	IPtr<UView> child;
};

} // namespace ZoneComponents
} // namespace Quillmark
